/*
 * Holds the table of loaded assets, grouped first by group name and then by access key. AddEntry
 * creates an entry, ResourceLoader later fills in its asset and state, and the typed getters
 * answer null until that has succeeded.
 */
#include "game/app/ResourceManager.h"

#include "engine/assets/TemplateAsset.h"
#include "engine/assets/TextAsset.h"

namespace heist {

RESOURCE* ResourceManager::GetResource(std::string_view access_key, std::string_view group) {
  auto g = resource_map.find(group);
  if (g == resource_map.end()) return nullptr;
  auto e = g->second.find(access_key);
  return e == g->second.end() ? nullptr : &e->second;
}

// Removing an absent entry does nothing, and a group that becomes empty stays in the map.
void ResourceManager::RemoveResource(std::string_view access_key, std::string_view group) {
  auto g = resource_map.find(group);
  if (g == resource_map.end()) return;
  if (auto e = g->second.find(access_key); e != g->second.end()) g->second.erase(e);
}

GameObject* ResourceManager::GetTemplate(std::string_view access_key, std::string_view group) {
  RESOURCE* r = GetResource(access_key, group);
  if (!r || r->state != RESOURCE::STATE::SUCCESS || !r->asset) return nullptr;
  // An asset of another kind gives null, so callers need only one check.
  auto* t = r->asset->As<TemplateAsset>();
  return t ? t->gameObject() : nullptr;
}

// Unlike GetTemplate, the result keeps the asset alive even after its entry is removed.
std::shared_ptr<GameObject> ResourceManager::HoldTemplate(std::string_view access_key, std::string_view group) {
  RESOURCE* r = GetResource(access_key, group);
  if (!r || r->state != RESOURCE::STATE::SUCCESS || !r->asset) return nullptr;
  auto* t = r->asset->As<TemplateAsset>();
  if (!t || !t->gameObject()) return nullptr;
  // Aliasing: the tree stays owned by its asset, and the asset by every holder.
  return std::shared_ptr<GameObject>(r->asset, t->gameObject());
}

const std::string* ResourceManager::GetText(std::string_view access_key, std::string_view group) {
  RESOURCE* r = GetResource(access_key, group);
  if (!r || r->state != RESOURCE::STATE::SUCCESS || !r->asset) return nullptr;
  auto* t = r->asset->As<TextAsset>();
  // Points into the asset, so the text lasts only as long as the asset does.
  return t ? &t->text : nullptr;
}

RESOURCE* ResourceManager::AddEntry(const std::string& access_key, const std::string& group) {
  GROUP& g = resource_map[group];
  // An existing entry is left untouched, and the null result keeps ResourceLoader from queuing a
  // second load.
  auto [it, added] = g.try_emplace(access_key);
  if (!added) return nullptr;
  // Removing a key and adding it again yields a new id, by which the loader recognises results
  // meant for the old entry.
  it->second.entry_id = next_entry_id_++;
  return &it->second;
}

}  // namespace heist
