// The thief as the play camera sees it: from above and in front, on the
// cream floor. Five copies stand in a row in the five clips (idle, walk,
// dance, clear, failure); the picture is written for people to look at, and
// the pixels checked are the ones that make the silhouette readable from
// above: the dark cap on top, the sack behind it, the floor around it.
#include "RenderFixture.h"

#include "engine/anim/Animator.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/render/Light.h"
#include "engine/render/PngTexture.h"

#include <glm/gtc/quaternion.hpp>

namespace heist::test {
namespace {

const glm::vec4 kFloor{0.93f, 0.87f, 0.74f, 1};

class CharacterRenderTest : public RenderFixture {
 protected:
  GameObject* Thief(float x, const char* bool_param) {
    if (AssetPtr shadow = AssetLoader::Of(engine_).LoadNow("char/CircleShadow"); shadow && shadow->As<TemplateAsset>())
      engine_.Instantiate(*shadow->As<TemplateAsset>()->gameObject(), {x, 0, 0}, glm::quat(1, 0, 0, 0));
    AssetPtr asset = AssetLoader::Of(engine_).LoadNow("char/char_00");
    EXPECT_TRUE(asset && asset->As<TemplateAsset>());
    if (!asset || !asset->As<TemplateAsset>()) return nullptr;
    // Turned to face the camera, as the player stands at the start.
    GameObject* go = engine_.Instantiate(*asset->As<TemplateAsset>()->gameObject(), {x, 0, 0},
                                         glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
    engine_.Frame(1.0f / 60);
    auto* anim = go->GetComponent<Animator>();
    EXPECT_TRUE(anim && anim->controller());
    if (anim && bool_param) {
      anim->SetBool(bool_param, true);
      anim->SetFloat("speed", 0.6f);
    }
    return go;
  }
};

TEST_F(CharacterRenderTest, FiveClipsFromThePlayCamera) {
  Camera* cam = AddCamera({0, 7.5f, -4.5f}, kFloor);
  cam->transform()->LookAt({0, 0.3f, 0.6f});
  AddMesh("plane", {0, 0, 0}, kFloor)->transform()->SetLocalScale({20, 1, 20});
  GameObject* sun = engine_.CreateGameObject("Sun");
  sun->transform().LookAt({0.3f, -1, 0.5f});
  sun->AddComponent<Light>()->ambient = glm::vec3(0.45f);

  const char* params[] = {nullptr, "moving", "in", "clear", "dead"};
  GameObject* thieves[5] = {};
  for (int i = 0; i < 5; ++i) thieves[i] = Thief(1.05f * (i - 2), params[i]);
  for (int i = 0; i < 20; ++i) engine_.Frame(1.0f / 60);  // into each clip, the failure pose settled
  Texture frame = Draw();
  SavePngTexture(OutputPath("characters.png"), frame);

  ASSERT_TRUE(thieves[0]);
  Transform* idle = &thieves[0]->transform();
  Transform* cap = idle->Find("Ani_model_00/Ani_00_head/cap");
  Transform* bag = idle->Find("Ani_model_00/bag/tuft");
  ASSERT_TRUE(cap && bag);
  // The cap's crown beside its red pompom, and the sack's tuft, from above.
  glm::ivec4 pompom = At(frame, cam, cap->position() + glm::vec3(0, 0.2f, 0));
  glm::ivec4 crown = At(frame, cam, cap->position() + glm::vec3(0.1f, 0.12f, -0.05f));
  glm::ivec4 sack = At(frame, cam, bag->position() + glm::vec3(0, 0.06f, 0));
  glm::ivec4 ground = At(frame, cam, idle->position() + glm::vec3(0.8f, 0, 1.2f));
  EXPECT_GT(pompom.x, pompom.y + 100) << "the pompom reads red: " << Show(pompom);
  EXPECT_LT(crown.x + crown.y + crown.z, 3 * 90) << "the cap reads dark: " << Show(crown);
  EXPECT_GT(sack.x, sack.z + 40) << "the sack reads tan: " << Show(sack);
  EXPECT_GT(ground.x, 180) << "floor beside it: " << Show(ground);
}

}  // namespace
}  // namespace heist::test
