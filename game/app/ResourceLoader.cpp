#include "game/app/ResourceLoader.h"

#include "engine/assets/AssetLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/app/ResourceManager.h"

namespace heist {

const FieldList& ResourceLoader::Fields() {
  static const FieldList fields(&ResourceLoader::queue_load_info);
  return fields;
}

// The completion callback points at this loader; it must never run after it.
ResourceLoader::~ResourceLoader() {
  if (request_) request_->Cancel();
}

ResourceManager* ResourceLoader::manager() const {
  ResourceManager* m = GetComponent<ResourceManager>();
  if (!m) Log::Error("ResourceLoader: no ResourceManager on '{}'", gameObject()->name());
  return m;
}

void ResourceLoader::AddResource(const std::string& path, const std::string& access_key, const std::string& group) {
  ResourceManager* table = manager();
  if (!table) return;
  const std::string& key = access_key.empty() ? path : access_key;
  RESOURCE* entry = table->AddEntry(key, group);
  if (!entry) return;
  LOAD_INFO info;
  info.path = path;
  info.access_key = key;
  info.group = group;
  info.entry_id = entry->entry_id;
  queue_load_info.push_back(std::move(info));
}

void ResourceLoader::Update() {
  if (current_load_info) return;
  // The frame a load completes in belongs to it; the next starts after.
  if (engine().time().frameCount <= completed_frame_) return;
  if (queue_load_info.empty()) return;
  ResourceManager* table = GetComponent<ResourceManager>();
  if (!table) {
    // The table went away with its entries: the queued loads have no home.
    Log::Error("ResourceLoader: no ResourceManager on '{}'; dropping {} queued loads", gameObject()->name(),
               queue_load_info.size());
    queue_load_info.clear();
    return;
  }
  while (!queue_load_info.empty()) {
    LOAD_INFO info = std::move(queue_load_info.front());
    queue_load_info.pop_front();
    RESOURCE* entry = table->GetResource(info.access_key, info.group);
    // Removed (or removed and registered again) before its turn: nobody
    // waits for this load any more.
    if (!entry || entry->entry_id != info.entry_id) continue;
    entry->state = RESOURCE::STATE::READING;
    current_load_info = std::move(info);
    request_ = AssetLoader::Of(engine()).LoadAsync(current_load_info->path,
                                                   [this](const AssetPtr& asset) { Loaded(asset); });
    return;
  }
}

void ResourceLoader::Loaded(const AssetPtr& asset) {
  request_.reset();
  completed_frame_ = engine().time().frameCount;
  if (!current_load_info) return;
  LOAD_INFO info = std::move(*current_load_info);
  current_load_info.reset();
  ResourceManager* table = GetComponent<ResourceManager>();
  RESOURCE* entry = table ? table->GetResource(info.access_key, info.group) : nullptr;
  // An entry removed while its load ran has no home for the result; one
  // registered again under the key waits for its own load.
  if (!entry || entry->entry_id != info.entry_id) return;
  entry->asset = asset;
  entry->state = RESOURCE::STATE::SUCCESS;
}

void ResourceLoader::OnDestroy() {
  if (request_) request_->Cancel();
  request_.reset();
}

}  // namespace heist
