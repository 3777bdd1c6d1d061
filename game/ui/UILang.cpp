/*
 * Hides the objects of a UI subtree whose names mark them as the other language's variant, judged
 * by the system language at wake-up.
 */
#include "game/ui/UILang.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/app/NodeChecker.h"

namespace heist {

// Every language but Japanese keeps the "-EN" variants.
std::string_view UILang::HiddenSuffix(SystemLanguage lang) { return lang == SystemLanguage::Japanese ? "-EN" : "-JP"; }

void UILang::Apply(Transform* root, SystemLanguage lang) {
  const std::string_view suffix = HiddenSuffix(lang);
  NodeChecker::run(root, -1, [suffix](Transform* node, Transform*, int) {
    const std::string& name = node->gameObject().name();
    // The length test must come first, or the subtraction would wrap around for short names.
    // "Logo-JP" has 7 characters, so the comparison starts at 4.
    if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
      node->gameObject().SetActive(false);
    return true;
  });
}

void UILang::Awake() { Apply(transform(), engine().application().systemLanguage()); }

}  // namespace heist
