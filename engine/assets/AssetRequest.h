#pragma once
// One asynchronous load as the caller sees it. The loader completes it on
// the main thread, on a frame after the one that asked: `isDone()` turns
// true, `asset()` holds the result (none when the path named nothing or
// the file was bad) and the completion callback, if any, runs once.
// Cancel() drops the callback (its owner is going away); the load itself
// still finishes and is discarded.
#include "engine/assets/Asset.h"

#include <functional>
#include <string>

namespace heist {

class AssetRequest {
 public:
  using Callback = std::function<void(const AssetPtr& asset)>;

  AssetRequest(std::string path, Callback done) : path_(std::move(path)), done_(std::move(done)) {}

  const std::string& path() const { return path_; }
  bool isDone() const { return is_done_; }
  const AssetPtr& asset() const { return asset_; }
  bool cancelled() const { return cancelled_; }
  void Cancel() {
    cancelled_ = true;
    done_ = nullptr;
  }

  // Loader side, main thread.
  void Complete(AssetPtr asset) {
    asset_ = std::move(asset);
    is_done_ = true;
    if (auto done = std::move(done_)) {
      done_ = nullptr;
      done(asset_);
    }
  }

 private:
  std::string path_;
  Callback done_;
  AssetPtr asset_;
  bool is_done_ = false;
  bool cancelled_ = false;
};

}  // namespace heist
