// Prefab and scene files: JSON text through the node parse, as the asset
// loader and the scene manager read them.
#include "FuzzSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"
#include "engine/core/PrefabLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace heist;
  Engine& engine = fuzz::TheEngine();
  std::string error;
  std::vector<std::string> warnings;
  auto doc = ParseJson(fuzz::Text(data, size), &error, &warnings);
  if (!doc) {
    fuzz::Require(!error.empty(), "text that is not JSON gives a reason");
    return 0;
  }
  error.clear();
  auto node = PrefabLoader::ParseNode(engine, *doc, error, &warnings);
  fuzz::Require(node || !error.empty(), "a refused node gives a reason");
  error.clear();
  auto roots = PrefabLoader::ParseScene(engine, *doc, error, &warnings);
  fuzz::Require(roots || !error.empty(), "a refused scene gives a reason");
  return 0;
}
