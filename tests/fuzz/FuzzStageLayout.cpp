// Stage layouts: a layout template placed under the stage's layout node and
// walked to depth two, as the stage controller reads it.
#include "FuzzSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"
#include "engine/core/PrefabLoader.h"
#include "engine/core/Transform.h"
#include "game/app/StageInfo.h"

#include <glm/gtc/quaternion.hpp>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace heist;
  Engine& engine = fuzz::TheEngine();
  static StageInfo* info = engine.CreateGameObject("StageInfo")->AddComponent<StageInfo>();
  std::string text = fuzz::Text(data, size);
  // The identifier check guards an asset path: feed it the same bytes.
  (void)StageInfo::IsValidStageId(text);
  std::string error;
  auto doc = ParseJson(text, &error);
  if (!doc) return 0;
  auto layout = PrefabLoader::ParseNode(engine, *doc, error);
  if (!layout) return 0;
  engine.Instantiate(*layout, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), info->transform());
  size_t reported = 0;
  info->NodeCheck([&](Transform* node, const std::string& name, const std::string& parent) {
    fuzz::Require(node != nullptr && name == node->gameObject().name(), "the walk names the node it reports");
    fuzz::Require(parent.empty() || (node->parent() && parent == node->parent()->gameObject().name()),
                  "a placement is reported with its group");
    ++reported;
  });
  info->ClearChild();
  engine.Frame(1.0f / 60.0f);
  fuzz::Require(info->transform()->childCount() == 0, "a cleared layout leaves nothing behind");
  return 0;
}
