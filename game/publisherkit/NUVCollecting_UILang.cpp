/*
 * On Awake, walks its own object and everything below it and switches nodes by name suffix to suit
 * the device language. Nodes with neither suffix are left alone.
 */
#include "game/publisherkit/NUVCollecting_UILang.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/publisherkit/NUVCollecting_NodeChecker.h"

#include <string>

namespace heist {

namespace {
bool EndsWith(const std::string& name, std::string_view suffix) {
  // The size test comes first because the subtraction would wrap for a shorter name.
  return name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}
}  // namespace

SystemLanguage NUVCollecting_UILang::CurrentSystemLanguage(const Engine& engine) {
  return engine.application().systemLanguage();
}

// For English, "Title-EN" is switched on and "Title-JP" off; every language but Japanese counts as
// English.
void NUVCollecting_UILang::Apply(Transform* root, SystemLanguage lang) {
  const bool ja = lang == SystemLanguage::Japanese;
  const std::string_view hide = ja ? "-EN" : "-JP";
  const std::string_view show = ja ? "-JP" : "-EN";
  NUVCollecting_NodeChecker::run(root, -1, [hide, show](Transform* node, Transform*, int) {
    GameObject& obj = node->gameObject();
    if (EndsWith(obj.name(), hide)) obj.SetActive(false);
    else if (EndsWith(obj.name(), show)) obj.SetActive(true);
    // Going on after a match lets the walk reach the remaining nodes.
    return true;
  });
}

void NUVCollecting_UILang::Awake() { Apply(transform(), CurrentSystemLanguage(engine())); }

}  // namespace heist
