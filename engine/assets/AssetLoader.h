#pragma once
// The engine's loader of packaged assets, one per Engine as a service:
//   AssetLoader::Of(engine).LoadAsync("mapparts/wall_01", [](const AssetPtr& a) { ... });
// A path is relative to Application::assetRoot() and has no extension; the
// kinds of AssetKindRegistry decide which file it names. Files are read and
// decoded on a small worker pool; the result is handed to the main thread
// through the engine's dispatcher, where objects are created and the
// request completes, always on a later frame than the one that asked.
// Outcomes, each with at most one log line:
//   - a path that could leave the asset root (absolute, "..", "\", empty
//     parts) is refused: no asset, one error line;
//   - a path that names no file: no asset, one warning line;
//   - a file that cannot be read or decoded: no asset, one error line
//     "<file>: <fault>".
#include "engine/assets/Asset.h"
#include "engine/assets/AssetRequest.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace heist {

class Engine;

class AssetLoader {
 public:
  // The engine's loader; created and set as its service on first use.
  static AssetLoader& Of(Engine& engine);

  explicit AssetLoader(Engine& engine, int workers = 2);
  ~AssetLoader();
  AssetLoader(const AssetLoader&) = delete;
  AssetLoader& operator=(const AssetLoader&) = delete;

  // Starts a load; `done` runs on the main thread when it completes.
  std::shared_ptr<AssetRequest> LoadAsync(const std::string& path, AssetRequest::Callback done = {});
  // Loads on the calling thread (the main thread: templates create
  // objects), with the same outcomes and log lines.
  AssetPtr LoadNow(const std::string& path);
  // Loads asked for and not yet completed.
  int pending() const { return pending_->load(); }

  // Relative, no "." or ".." parts, no "\" or NUL, no empty parts: a path
  // that cannot leave the asset root. `why` says what was wrong.
  static bool IsSafePath(std::string_view path, std::string* why = nullptr);

 private:
  struct Job;
  struct Outcome;

  static std::shared_ptr<Outcome> Decode(const std::string& root, const std::string& path);
  static AssetPtr Finish(Engine& engine, Outcome& outcome);
  static void Deliver(Engine* engine, std::shared_ptr<Job> job, std::shared_ptr<Outcome> outcome);
  void WorkerLoop();

  Engine& engine_;
  std::shared_ptr<std::atomic<int>> pending_ = std::make_shared<std::atomic<int>>(0);
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<Job>> jobs_;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace heist
