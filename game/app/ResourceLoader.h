#pragma once
// Loads game assets from the packaged resources one at a time, in the order
// they were registered, into the ResourceManager on the same object
// ("SystemCore"). A registered (group, key) is loaded once; a load runs
// from one frame, completes on a later one, and the next queued load
// starts on the frame after that.
#include "engine/assets/AssetRequest.h"
#include "engine/core/Component.h"
#include "game/app/LOAD_INFO.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>

namespace heist {

class ResourceManager;

class ResourceLoader : public ComponentOf<ResourceLoader> {
 public:
  static constexpr const char* kTypeName = "ResourceLoader";

  ResourceLoader() = default;
  // A copy takes the queue, not the load in flight: that one reports to
  // the original.
  static const FieldList& Fields();
  ~ResourceLoader() override;

  // Registers `path` under (group, key), the path itself being the key when
  // `access_key` is empty, and queues its load; nothing when the entry
  // already exists, whatever its state.
  void AddResource(const std::string& path, const std::string& access_key = "", const std::string& group = "");
  // Loads are queued or one is running.
  bool IsLoading() const { return !queue_load_info.empty() || current_load_info.has_value(); }

  void Update() override;
  void OnDestroy() override;

  std::deque<LOAD_INFO> queue_load_info;
  std::optional<LOAD_INFO> current_load_info;

 private:
  ResourceManager* manager() const;
  void Loaded(const AssetPtr& asset);

  std::shared_ptr<AssetRequest> request_;
  long completed_frame_ = -1;
};

}  // namespace heist
