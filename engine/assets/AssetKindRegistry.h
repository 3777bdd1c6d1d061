#pragma once
// The kinds of packaged asset by file extension. A resource path has no
// extension; the loader tries "<path><extension>" for each registered kind
// in this order and loads the first file that exists:
//   ".prefab.json", ".anim.json", ".wav", ".ogg", ".json", ".png",
// then extensions not in that list, in registration order. The template,
// text and texture kinds are built in; other engine layers register theirs
// from their registration function, which start-up calls before any load:
//   AssetKindRegistry::Register({".anim.json", "animator_controller",
//       [](const std::string& file, std::string& error) -> AssetPtr { ... }});
// Registering an extension again replaces its kind. Thread-safe.
#include "engine/assets/Asset.h"

#include <functional>
#include <string>
#include <vector>

namespace heist {

class Engine;

struct AssetKind {
  std::string extension;  // with the dot: ".anim.json"
  std::string name;       // becomes Asset::kind
  // Runs on a worker thread: reads and decodes `file` (a full path).
  // Returns the asset, or none with `error` set to what was wrong; it must
  // not log, the loader writes the one line. It must not create scene
  // objects or touch engine state.
  std::function<AssetPtr(const std::string& file, std::string& error)> decode;
  // Optional, runs later on the main thread with the decoded value: the
  // place for object creation. Returns the final asset, or none with
  // `error` set.
  std::function<AssetPtr(Engine& engine, AssetPtr decoded, std::string& error)> build;
};

class AssetKindRegistry {
 public:
  static bool Register(AssetKind kind);
  static bool Has(const std::string& extension);
  // Every kind in the order the loader tries them.
  static std::vector<AssetKind> Kinds();
};

}  // namespace heist
