// The character check's head swap on a model of its own.
#include "CharaFixture.h"

#include "engine/assets/TemplateAsset.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "game/app/GlobalObject.h"
#include "game/app/ResourceLoader.h"
#include "game/app/ResourceManager.h"
#include "game/develop/CharCheck.h"

namespace heist {
namespace {

// Supplies the check with a hand-made template and spare part, so no asset files are needed. A
// test registers the "c0001" entry first and calls MakeCheck afterwards, because the check looks
// for its model by the end of that call's frame.
class CharCheckTest : public CharaFixture {
 protected:
  CharCheckTest() {
    GameObject* core = engine.CreateGameObject("SystemCore");
    core->AddComponent<GlobalObject>();
    core->AddComponent<ResourceLoader>();
    manager = core->AddComponent<ResourceManager>();
  }
  // The head's name is a parameter so that a test can build a model lacking the part the swap
  // searches for. The asset takes ownership of the detached root, and the entry is marked SUCCESS
  // by hand because no load runs.
  void PutPlayer(const char* head_name) {
    auto root = engine.CreateDetached("c0001");
    GameObject* upper = engine.CreateGameObject("Ani_model_00", &root->transform());
    GameObject* head = engine.CreateGameObject(head_name, &upper->transform());
    head->AddComponent<MeshRenderer>()->mesh = "sphere";
    auto asset = std::make_shared<TemplateAsset>();
    asset->root = std::move(root);
    RESOURCE* r = manager->AddEntry("c0001", "char");
    r->asset = asset;
    r->state = RESOURCE::STATE::SUCCESS;
  }
  CharCheck* MakeCheck() {
    GameObject* obj = engine.CreateGameObject("CharCheck");
    engine.CreateGameObject("UIRoot", &obj->transform());
    GameObject* parts = engine.CreateGameObject("SrcParts", &obj->transform());
    // The spare differs from the template's sphere in both mesh and colour, so the swap test can
    // tell that both were carried over.
    auto* spare = engine.CreateGameObject("Ani_01_head", &parts->transform())->AddComponent<MeshRenderer>();
    spare->mesh = "box";
    spare->color = {1, 0, 0, 1};
    auto* check = obj->AddComponent<CharCheck>();
    // One frame lets the check set itself up before the caller inspects it.
    engine.Frame(1.0f / 60.0f);
    return check;
  }
  ResourceManager* manager = nullptr;
};

TEST_F(CharCheckTest, TheModelStandsAtTheOriginFacingTheCameraWithTheUiShown) {
  PutPlayer("Ani_00_head");
  CharCheck* check = MakeCheck();
  ASSERT_NE(check->character.model, nullptr);
  EXPECT_FALSE(check->bIsSetting);
  EXPECT_EQ(check->character.model->transform().position(), glm::vec3(0.0f));
  glm::vec3 f = check->character.model->transform().forward();
  EXPECT_NEAR(f.z, -1.0f, 1e-5f);
  EXPECT_TRUE(check->transform()->Find("UIRoot")->gameObject().activeSelf());
}

TEST_F(CharCheckTest, ButtonTestGivesTheHeadPartTheSpareMesh) {
  PutPlayer("Ani_00_head");
  CharCheck* check = MakeCheck();
  // Capturing starts after MakeCheck, so the message can only come from the button.
  LogCapture log;
  EXPECT_TRUE(check->ButtonTest());
  EXPECT_TRUE(log.Contains("Find Mesh!"));
  ASSERT_NE(check->head, nullptr);
  auto* mesh = check->head->GetComponent<MeshRenderer>();
  EXPECT_EQ(mesh->mesh, "box");
  EXPECT_EQ(mesh->color, glm::vec4(1, 0, 0, 1));
}

TEST_F(CharCheckTest, AModelWithoutTheHeadPartIsReportedAndLeftAlone) {
  PutPlayer("hat");
  CharCheck* check = MakeCheck();
  LogCapture log;
  EXPECT_FALSE(check->ButtonTest());
  EXPECT_FALSE(log.Contains("Find Mesh!"));
  EXPECT_TRUE(log.Contains("no part named \"Ani_00_head\""));
}

// A path that names nothing loads as SUCCESS with no asset.
TEST_F(CharCheckTest, AMissingTemplateIsOneLineAndTheViewRuns) {
  manager->AddEntry("c0001", "char")->state = RESOURCE::STATE::SUCCESS;
  // Capturing has to start before MakeCheck, since the missing template may be reported during its
  // frame. Five more frames then show that the line is not repeated.
  LogCapture log;
  CharCheck* check = MakeCheck();
  for (int i = 0; i < 5; ++i) engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(log.Count("template \"c0001\" of group \"char\" is not in the loaded resources"), 1);
  EXPECT_EQ(check->character.model, nullptr);
  // Without a model the button reports failure instead of searching for a head.
  EXPECT_FALSE(check->ButtonTest());
}

}  // namespace
}  // namespace heist
