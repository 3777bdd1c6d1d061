#pragma once
// The engine's loader of packaged assets, one per Engine as a service:
//   AssetLoader::Of(engine).LoadAsync("mapparts/wall_01", [](const AssetPtr& a) { ... });
// A path is relative to the engine's asset root and has no extension; the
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
// Frame sync (on by default): a load completes in the first frame dispatch
// after the one it was asked in, the main thread waiting there for the
// worker if it is not done yet, so loads complete on the same frames
// whatever the thread timing and headless replays and tests repeat
// exactly. Off, a load completes in the first dispatch after its worker is
// done and a frame never waits on file reads.
#include "engine/assets/Asset.h"
#include "engine/assets/AssetKindRegistry.h"
#include "engine/assets/AssetRequest.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <future>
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
  // The asset of the kind named `kind` ("texture", "audio_clip",
  // "animator_controller") at `path`, trying only that kind's extensions,
  // decoded on the calling thread and shared through AssetCache: the same
  // asset while anyone holds it and its file is unchanged. Kinds with a
  // build step make per-engine objects and are not shared. One error line
  // on failure: a refused path, "<file>: cannot read: no such file", or
  // "<file>: <fault>"; an unchanged file that failed fails silently.
  static AssetPtr LoadShared(const std::string& asset_root, std::string_view path, std::string_view kind);
  // LoadShared of a ValueAsset<T>: its value, which keeps the asset alive.
  template <typename T>
  static std::shared_ptr<T> LoadSharedValue(const std::string& asset_root, std::string_view path,
                                            std::string_view kind) {
    AssetPtr asset = LoadShared(asset_root, path, kind);
    auto* v = asset ? asset->As<ValueAsset<T>>() : nullptr;
    if (!v || !v->value) return nullptr;
    return std::shared_ptr<T>(asset, v->value.get());
  }
  // Loads asked for and not yet completed.
  int pending() const { return pending_->load(); }

  void SetFrameSync(bool on) { frame_sync_ = on; }
  bool frameSync() const { return frame_sync_; }
  // Blocks until the workers have handed every load asked so far to the
  // main thread (they complete in the next frame's dispatch).
  void WaitForWorkers();

  // Relative, no "." or ".." parts, no "\" or NUL, no empty parts: a path
  // that cannot leave the asset root. `why` says what was wrong.
  static bool IsSafePath(std::string_view path, std::string* why = nullptr);

 private:
  struct Job;
  struct Outcome;

  static std::shared_ptr<Outcome> Decode(const std::string& root, const std::string& path);
  // The file of the first of `kinds` that exists for `base` (a full path
  // without extension), or "" with `kind` untouched.
  static std::string FindFile(const std::string& base, const std::vector<AssetKind>& kinds, AssetKind& kind);
  static AssetPtr Finish(Engine& engine, Outcome& outcome);
  static void Deliver(Engine* engine, std::shared_ptr<Job> job);
  void WorkerLoop();

  Engine& engine_;
  std::shared_ptr<std::atomic<int>> pending_ = std::make_shared<std::atomic<int>>(0);
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable settled_;
  std::deque<std::shared_ptr<Job>> jobs_;
  int in_worker_ = 0;  // queued or being decoded
  bool stopping_ = false;
  bool frame_sync_ = true;
  std::vector<std::thread> workers_;
};

}  // namespace heist
