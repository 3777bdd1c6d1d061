/*
 * Turns extensionless resource paths into assets by three routes that share the path check and the
 * file search. LoadAsync queues a Job, a worker runs Decode and fulfils the job's promise, then
 * Deliver, run from the dispatcher, takes the Outcome, lets Finish build and log, and completes
 * the request. LoadNow runs Decode and Finish back to back on the calling thread. LoadShared uses
 * neither and goes through AssetCache instead. The mutex guards the queue, the worker count and
 * the stop flag, while the promise carries each result between threads.
 */
#include "engine/assets/AssetLoader.h"

#include "engine/assets/AssetCache.h"
#include "engine/assets/AssetKindRegistry.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <filesystem>
#include <system_error>

namespace heist {

// What a worker found for one path; logged and finished on the main thread
// so the line carries the frame the caller sees the result in.
struct AssetLoader::Outcome {
  std::string file;  // full path of the file found, "" when none
  AssetKind kind;
  AssetPtr decoded;
  LogLevel level = LogLevel::Info;
  std::string message;  // the one log line, "" when all went well
};

struct AssetLoader::Job {
  std::shared_ptr<AssetRequest> request;
  // Shared with the loader, because a posted Deliver can run after the loader is gone and still
  // counts down.
  std::shared_ptr<std::atomic<int>> pending;
  std::string root;
  long asked_frame = 0;
  bool frame_sync = true;  // its completion was posted when it was asked
  std::promise<std::shared_ptr<Outcome>> promise;
  // Initialised from `promise`, so it must stay declared after it.
  std::shared_future<std::shared_ptr<Outcome>> outcome = promise.get_future().share();
};

AssetLoader& AssetLoader::Of(Engine& engine) {
  if (auto* loader = engine.Service<AssetLoader>()) return *loader;
  auto loader = std::make_shared<AssetLoader>(engine);
  engine.SetService<AssetLoader>(loader);
  return *loader;
}

AssetLoader::AssetLoader(Engine& engine, int workers) : engine_(engine) {
  // With no worker, a frame-synced Deliver would block forever on a promise nobody fulfils.
  if (workers < 1) workers = 1;
  for (int i = 0; i < workers; ++i) workers_.emplace_back([this] { WorkerLoop(); });
}

AssetLoader::~AssetLoader() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    // Loads never started end with nothing, so no dispatch waits for them.
    for (auto& job : jobs_) job->promise.set_value(nullptr);
    jobs_.clear();
  }
  wake_.notify_all();
  // A worker in the middle of a decode finishes it and fulfils its promise before it sees the stop
  // flag, so joining can take as long as one file.
  for (auto& t : workers_) t.join();
}

bool AssetLoader::IsSafePath(std::string_view path, std::string* why) {
  auto fail = [&](const char* reason) {
    if (why) *why = reason;
    return false;
  };
  if (path.empty()) return fail("empty path");
  if (path.front() == '/') return fail("absolute path");
  if (path.find('\\') != std::string_view::npos) return fail("backslash in path");
  if (path.find('\0') != std::string_view::npos) return fail("NUL in path");
  size_t start = 0;
  // `<=` lets a trailing slash be caught: for "a/" the second round starts at 2, the size, and
  // finds an empty part. Parts are compared whole, so "a..b" passes.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    if (part.empty()) return fail("empty path component");
    if (part == "." || part == "..") return fail("'.' or '..' component");
    start = end + 1;
  }
  return true;
}

std::shared_ptr<AssetLoader::Outcome> AssetLoader::Decode(const std::string& root, const std::string& path) {
  auto out = std::make_shared<Outcome>();
  std::string why;
  if (!IsSafePath(path, &why)) {
    out->level = LogLevel::Error;
    out->message = fmt::format("asset: refused path '{}': {}", path, why);
    return out;
  }
  // The check must come first: joining an absolute path with `/` would drop the root altogether.
  const std::string base = (std::filesystem::path(root) / path).string();
  AssetKind kind;
  std::string file = FindFile(base, AssetKindRegistry::Kinds(), kind);
  if (!file.empty()) {
    out->file = file;
    std::string error;
    if (kind.decode) out->decoded = kind.decode(file, error);
    if (!out->decoded) {
      out->level = LogLevel::Error;
      out->message = fmt::format("{}: {}", file, error.empty() ? "cannot decode" : error);
    } else {
      out->decoded->path = path;
      out->decoded->kind = kind.name;
    }
    // Moved only now, since the lines above still need the kind's decode and name. Finish later
    // uses its build step.
    out->kind = std::move(kind);
    return out;
  }
  out->level = LogLevel::Warning;
  out->message = fmt::format("asset: no file for '{}' under {}", path, root);
  return out;
}

std::string AssetLoader::FindFile(const std::string& base, const std::vector<AssetKind>& kinds, AssetKind& kind) {
  for (const AssetKind& k : kinds) {
    std::string file = base + k.extension;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) continue;
    kind = k;
    return file;
  }
  return "";
}

AssetPtr AssetLoader::LoadShared(const std::string& asset_root, std::string_view path, std::string_view kind_name) {
  if (std::string why; !IsSafePath(path, &why)) {
    Log::Error("asset: refused path '{}': {}", path, why);
    return nullptr;
  }
  std::vector<AssetKind> kinds;
  // Kinds() returns a copy, so moving out of it leaves the registry intact. The try order is kept.
  for (auto& k : AssetKindRegistry::Kinds())
    if (k.name == kind_name && !k.build) kinds.push_back(std::move(k));
  if (kinds.empty()) {
    Log::Error("asset '{}': no shared kind named '{}'", path, kind_name);
    return nullptr;
  }
  const std::string base = (std::filesystem::path(asset_root) / std::string(path)).string();
  AssetKind kind;
  std::string file = FindFile(base, kinds, kind);
  if (file.empty()) {
    // Remembered under the first extension, so a file that appears later loads.
    std::string others;
    // With kinds ".wav" and ".ogg" the line ends "no such file (nor .ogg)"; with a single kind
    // nothing is added.
    for (size_t i = 1; i < kinds.size(); ++i) others += (i == 1 ? " (nor " : ", ") + kinds[i].extension;
    if (!others.empty()) others += ")";
    return AssetCache::Shared().GetOrLoad(base + kinds.front().extension, [&]() -> AssetPtr {
      Log::Error("{}{}: cannot read: no such file{}", base, kinds.front().extension, others);
      return nullptr;
    });
  }
  // The lambda may capture locals by reference because GetOrLoad runs it before returning. Errors
  // are logged inside it, so a remembered failure stays silent.
  return AssetCache::Shared().GetOrLoad(file, [&]() -> AssetPtr {
    std::string error;
    AssetPtr asset = kind.decode(file, error);
    if (!asset) {
      Log::Error("{}: {}", file, error.empty() ? "cannot decode" : error);
      return nullptr;
    }
    asset->path = std::string(path);
    asset->kind = kind.name;
    return asset;
  });
}

AssetPtr AssetLoader::Finish(Engine& engine, Outcome& outcome) {
  AssetPtr asset = std::move(outcome.decoded);
  if (asset && outcome.kind.build) {
    std::string error;
    // Copied first, as the asset is moved into the build step, which may return a different object
    // that needs its path and kind set again.
    const std::string path = asset->path;
    asset = outcome.kind.build(engine, std::move(asset), error);
    if (asset) {
      asset->path = path;
      asset->kind = outcome.kind.name;
    } else {
      outcome.level = LogLevel::Error;
      outcome.message = fmt::format("{}: {}", outcome.file, error.empty() ? "cannot build" : error);
    }
  }
  if (!outcome.message.empty()) Log::Write(outcome.level, outcome.message);
  return asset;
}

void AssetLoader::Deliver(Engine* engine, std::shared_ptr<Job> job) {
  // A load asked before this frame's dispatch (from a scene load) waits
  // one more frame, so a caller never sees it complete in the frame it asked.
  if (engine->time().frameCount == job->asked_frame) {
    engine->dispatcher().Post([engine, job] { Deliver(engine, job); });
    return;
  }
  // Blocks until the worker is done when the delivery was posted at the time of asking. A null
  // outcome comes from the loader's destructor and completes the request with no asset and no log
  // line.
  std::shared_ptr<Outcome> outcome = job->outcome.get();
  AssetPtr asset = outcome ? Finish(*engine, *outcome) : nullptr;
  // Counted down before completing, so the callback sees a pending count without this load.
  job->pending->fetch_sub(1);
  job->request->Complete(std::move(asset));
}

std::shared_ptr<AssetRequest> AssetLoader::LoadAsync(const std::string& path, AssetRequest::Callback done) {
  auto job = std::make_shared<Job>();
  job->request = std::make_shared<AssetRequest>(path, std::move(done));
  job->pending = pending_;
  job->root = engine_.application().assetRoot();
  job->asked_frame = engine_.time().frameCount;
  job->frame_sync = frame_sync_;
  pending_->fetch_add(1);
  if (frame_sync_) {
    // Captures the engine and the job but not `this`, so the posted call does not depend on the
    // loader's lifetime.
    Engine* engine = &engine_;
    engine_.dispatcher().Post([engine, job] { Deliver(engine, job); });
  }
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(job);
    ++in_worker_;
  }
  wake_.notify_one();
  return job->request;
}

void AssetLoader::WaitForWorkers() {
  std::unique_lock lock(mutex_);
  settled_.wait(lock, [&] { return in_worker_ == 0 || stopping_; });
}

// Bypasses the queue, the cache and the pending count, so each call decodes the file again.
AssetPtr AssetLoader::LoadNow(const std::string& path) {
  auto outcome = Decode(engine_.application().assetRoot(), path);
  return Finish(engine_, *outcome);
}

void AssetLoader::WorkerLoop() {
  for (;;) {
    std::shared_ptr<Job> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
      // Tested before the queue, so stopping wins over any waiting job.
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    const bool posted = job->frame_sync;
    // Must precede the count going down below: WaitForWorkers promises that the results are ready
    // once the count reaches zero.
    job->promise.set_value(Decode(job->root, job->request->path()));
    // The dispatcher outlives this loader: it belongs to the engine, whose
    // services go first when it is destroyed.
    if (!posted) {
      // Posted only after the promise is fulfilled, so this Deliver never waits on the file.
      Engine* engine = &engine_;
      engine_.dispatcher().Post([engine, job] { Deliver(engine, job); });
    }
    {
      // Lowered under the mutex so that a waiter cannot miss the change between testing its
      // condition and going to sleep.
      std::lock_guard lock(mutex_);
      --in_worker_;
    }
    settled_.notify_all();
  }
}

}  // namespace heist
