#pragma once
// Picks the language variants of a UI subtree once, when it wakes: objects
// whose names end in "-EN" are hidden on a Japanese device, those ending in
// "-JP" on any other. Objects with neither suffix are left alone, and a
// variant is never switched on here (the prefab shows both by default).
#include "engine/core/Application.h"
#include "engine/core/Component.h"

#include <string_view>

namespace heist {

class Transform;

class UILang : public ComponentOf<UILang> {
 public:
  static constexpr const char* kTypeName = "UILang";

  // The name suffix of the variants that `lang` hides.
  static std::string_view HiddenSuffix(SystemLanguage lang);
  // Hides the other language's variants under `root` (root included).
  static void Apply(Transform* root, SystemLanguage lang);

  void Awake() override;
};

}  // namespace heist
