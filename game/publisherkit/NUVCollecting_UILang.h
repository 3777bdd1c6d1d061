#pragma once
// Picks the language variants of a UI subtree once, before its first
// frame: on a Japanese device objects named "...-EN" are switched off and
// "...-JP" on; on any other device the reverse. Other objects are left
// alone. Unlike the game's UILang it also switches the wanted variant on.
#include "engine/core/Application.h"
#include "engine/core/Component.h"

#include <string_view>

namespace heist {

class Transform;

class NUVCollecting_UILang : public ComponentOf<NUVCollecting_UILang> {
 public:
  static constexpr const char* kTypeName = "NUVCollecting_UILang";

  // The device language as the kit sees it.
  static SystemLanguage CurrentSystemLanguage(const Engine& engine);
  // The variants of `lang` on, the other language's off, under `root`
  // (root included).
  static void Apply(Transform* root, SystemLanguage lang);

  void Awake() override;
};

}  // namespace heist
