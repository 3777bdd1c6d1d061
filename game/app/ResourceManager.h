#pragma once
// The table of loaded game assets by group and access key, on the
// "SystemCore" object beside ResourceLoader, which fills it. Readers look an
// entry up and use its asset once its state is SUCCESS.
#include "engine/core/Component.h"
#include "game/app/RESOURCE.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace heist {

class GameObject;

class ResourceManager : public ComponentOf<ResourceManager> {
 public:
  static constexpr const char* kTypeName = "ResourceManager";

  using GROUP = std::map<std::string, RESOURCE, std::less<>>;

  // The entry, or none when the group or the key is absent.
  RESOURCE* GetResource(std::string_view access_key, std::string_view group);
  // Removes the entry if there is one; the asset lives on in whoever holds it.
  void RemoveResource(std::string_view access_key, std::string_view group);

  // Shortcuts for readers: the template root or the text of an entry that
  // has loaded, or none (absent, still loading, nothing found, other kind).
  // The pointers are the table's: valid until the entry is removed.
  GameObject* GetTemplate(std::string_view access_key, std::string_view group);
  const std::string* GetText(std::string_view access_key, std::string_view group);
  // The same, sharing ownership of the asset: a caller that keeps a template
  // across a remove-and-register of its entry (the stage layout is replaced
  // so for every stage) still holds a live tree.
  std::shared_ptr<GameObject> HoldTemplate(std::string_view access_key, std::string_view group);

  // Loader side: a new NONE entry, or none when (group, key) exists.
  RESOURCE* AddEntry(const std::string& access_key, const std::string& group);

  std::map<std::string, GROUP, std::less<>> resource_map;

 private:
  uint64_t next_entry_id_ = 1;
};

}  // namespace heist
