/*
 * Parses UI prefabs from JSON text, instantiates them and checks that the fields reach the
 * components and that the result lays out and takes taps like UI built in code. Parse() turns text
 * into an owned prefab, or null with a message; the prefab is then only a source for
 * engine.Instantiate(), and the tests look at the copies. Bad fields must make the whole parse
 * fail with a message that points to the field.
 */
#include "UiFixture.h"
#include "engine/core/PrefabLoader.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

namespace heist::test {
namespace {

// The button's label stretches over the whole button and has raycast_target off, so a tap in the
// middle goes to the button's image. The picker's value of 1 is the last valid index for its two
// options.
const char* kScreen = R"({
  "name": "FrontScreen",
  "components": [{"type": "RectTransform"}, {"type": "Canvas", "sort_order": 3}],
  "children": [
    {"name": "HUD",
     "components": [{"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1], "size_delta": [0, 0]},
                    {"type": "CanvasGroup", "alpha": 0.5, "blocks_raycasts": true}],
     "children": [
       {"name": "Button_Retry",
        "components": [
          {"type": "RectTransform", "anchor_min": [1, 1], "anchor_max": [1, 1], "pivot": [1, 1],
           "anchored_position": [-40, -40], "size_delta": [200, 120]},
          {"type": "Image", "color": [0.2, 0.4, 0.8, 1], "corner_radius": 16},
          {"type": "Button", "pressed_color": [0.5, 0.5, 0.5, 1]}],
        "children": [
          {"name": "Text",
           "components": [
             {"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1], "size_delta": [0, 0]},
             {"type": "Text", "text": "RETRY", "font_size": 48, "alignment": "LowerRight", "wrap": false,
              "raycast_target": false}]}]},
       {"name": "Banner",
        "components": [{"type": "RectTransform", "anchor_min": [0.5, 0], "anchor_max": [0.5, 0], "pivot": [0.5, 0],
                        "size_delta": [640, 100]},
                       {"type": "RawImage", "uv_rect": [0, 0, 1, 0.5]}]},
       {"name": "Picker",
        "components": [{"type": "RectTransform", "size_delta": [300, 80]}, {"type": "Image"},
                       {"type": "Dropdown", "options": ["a", "b"], "value": 1}]}]}]
})";

class PrefabTest : public UiFixture {
 public:
  // Null comes from either stage, broken JSON or a node the loader rejects, and both report
  // through the same error string. The caller owns the result and must keep it alive for as long
  // as it instantiates from it.
  std::unique_ptr<GameObject> Parse(const std::string& text, std::string& error) {
    auto doc = ParseJson(text, &error);
    if (!doc) return nullptr;
    return PrefabLoader::ParseNode(engine, *doc, error);
  }
};

TEST_F(PrefabTest, UiNodesLoadAndWork) {
  std::string error;
  auto prefab = Parse(kScreen, error);
  // Stops here on failure, since the next line dereferences the prefab; the loader's message is
  // printed with the failure.
  ASSERT_TRUE(prefab) << error;
  GameObject* screen = engine.Instantiate(*prefab);
  EXPECT_EQ(screen->GetComponent<Canvas>()->sortOrder, 3);

  Transform* retry = screen->transform().Find("HUD/Button_Retry");
  ASSERT_TRUE(retry);
  UiRect r = retry->gameObject().GetComponent<RectTransform>()->screenRect();
  // HUD fills the canvas, so the button's top-right pivot is at (1080 - 40, 1920 - 40) = (1040,
  // 1880). Taking off 200 x 120 gives (840, 1760).
  EXPECT_EQ(r.min, glm::vec2(840, 1760));
  EXPECT_EQ(r.max, glm::vec2(1040, 1880));
  Text* label = retry->Find("Text")->gameObject().GetComponent<Text>();
  EXPECT_EQ(label->text, "RETRY");
  EXPECT_EQ(label->alignment, TextAlign::LowerRight);
  EXPECT_FALSE(label->wrap);
  EXPECT_FALSE(label->raycastTarget);
  EXPECT_EQ(retry->gameObject().GetComponent<Image>()->cornerRadius, 16.0f);
  EXPECT_EQ(retry->gameObject().GetComponent<Button>()->pressedColor, glm::vec4(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(screen->transform().Find("HUD/Banner")->gameObject().GetComponent<RawImage>()->uvRect,
            glm::vec4(0, 0, 1, 0.5f));
  EXPECT_FLOAT_EQ(screen->transform().Find("HUD")->gameObject().GetComponent<CanvasGroup>()->alpha, 0.5f);
  EXPECT_EQ(screen->transform().Find("HUD/Picker")->gameObject().GetComponent<Dropdown>()->value(), 1);

  int clicks = 0;
  retry->gameObject().GetComponent<Button>()->AddListener([&] { ++clicks; });
  // The middle of the button. The tap passes through the HUD group, so this also shows that a
  // half-transparent group which blocks ray casts leaves its own children clickable.
  Tap({940, 1820});
  EXPECT_EQ(clicks, 1);
}

TEST_F(PrefabTest, BadUiFieldsFailTheFileWithTheirName) {
  // Each entry has a single wrong field: an unknown name, a wrong JSON type or an array that is
  // too short. The fragment is the part of the message that must identify it, so the rest of the
  // wording is free to change.
  struct Bad {
    const char* json;
    const char* fragment;
  };
  const Bad cases[] = {
      {R"({"name": "L", "components": [{"type": "Text", "alignment": "Middle"}]})", "unknown alignment 'Middle'"},
      {R"({"name": "L", "components": [{"type": "Text", "alignment": 4}]})", "alignment"},
      {R"({"name": "C", "components": [{"type": "Canvas", "sort_order": "front"}]})", "sort_order"},
      {R"({"name": "R", "components": [{"type": "RectTransform", "anchor_min": [0]}]})", "anchor_min"},
      {R"({"name": "B", "components": [{"type": "Button", "interactable": 1}]})", "interactable"},
      {R"({"name": "D", "components": [{"type": "Dropdown", "options": "a,b"}]})", "options"},
  };
  for (const Bad& b : cases) {
    // Adds the JSON text to a failure, because the loop would otherwise not say which entry it
    // came from.
    SCOPED_TRACE(b.json);
    std::string error;
    EXPECT_FALSE(Parse(b.json, error));
    // A null result is not enough: without this check an entry could pass for an unrelated reason,
    // such as a typing mistake in its JSON.
    EXPECT_NE(error.find(b.fragment), std::string::npos) << error;
  }
}

TEST_F(PrefabTest, InstancesUnderDifferentParentsKeepTheirAnchoredPlace) {
  std::string error;
  auto prefab = Parse(R"({"name": "Badge", "components": [
      {"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [0, 0], "pivot": [0, 0],
       "anchored_position": [10, 20], "size_delta": [50, 50]}, {"type": "Image"}]})",
                      error);
  ASSERT_TRUE(prefab) << error;
  GameObject* canvas = MakeCanvas();
  RectTransform* panel = MakeRect("Panel", canvas, {0, 0}, {400, 400});
  GameObject* a = engine.Instantiate(*prefab, &canvas->transform());
  // The source has already been placed under the canvas. The copy must take over its anchored
  // values and not its pixel position, or it would land at (10, 20) again.
  GameObject* b = engine.Instantiate(*a, panel->transform());  // a copy of a placed object
  EXPECT_EQ(a->GetComponent<RectTransform>()->screenRect().min, glm::vec2(10, 20));
  // The panel's bottom-left corner is (540 - 200, 960 - 200) = (340, 760); adding the offset (10,
  // 20) gives (350, 780).
  EXPECT_EQ(b->GetComponent<RectTransform>()->screenRect().min, glm::vec2(350, 780));
}

}  // namespace
}  // namespace heist::test
