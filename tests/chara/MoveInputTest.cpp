// The three move inputs on a 1080 x 1920 screen, fed through the engine's
// touch and mouse state as a player's finger would.
#include "CharaFixture.h"

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/chara/VJoyStickMoveInput.h"

namespace heist {
namespace {

class MoveInputTest : public CharaFixture {
 protected:
  template <typename T>
  T* Make() {
    auto* in = engine.CreateGameObject("PCController")->AddComponent<T>();
    in->SetEnableInput(true);
    return in;
  }
  // One frame with the finger at (x, y), or lifted.
  void Touch(float x, float y) {
    engine.input().touches = {Touch0(x, y)};
    engine.Frame(1.0f / 60.0f);
  }
  void Lift() {
    engine.input().touches.clear();
    engine.Frame(1.0f / 60.0f);
  }
  static heist::Touch Touch0(float x, float y) {
    heist::Touch t;
    t.position = {x, y};
    return t;
  }
};

TEST_F(MoveInputTest, RelativeStickFiguresOnAPortraitPhone) {
  struct Case {
    float dx;
    float want_x;
    bool touch;
  };
  // Full deflection is 0.05 x 1080 = 54 pixels; below 2.7 pixels the vector
  // is zero, and below 6.75 it is too short to count as a touch.
  const Case cases[] = {{27, 0.5f, true}, {108, 1.0f, true}, {54, 1.0f, true}, {2, 0.0f, false},
                        {5, 5.0f / 54.0f, false}, {6.7f, 6.7f / 54.0f, false}, {6.8f, 6.8f / 54.0f, true},
                        {-27, -0.5f, true}};
  for (const Case& c : cases) {
    auto* in = Make<RelativePosMoveInput>();
    Touch(300, 700);  // down: the anchor
    Touch(300 + c.dx, 700);
    EXPECT_NEAR(in->touchVec().x, c.want_x, 1e-4f) << c.dx;
    EXPECT_NEAR(in->touchVec().y, 0.0f, 1e-6f) << c.dx;
    EXPECT_EQ(in->isTouch(), c.touch) << c.dx;
    engine.Destroy(in->gameObject());
    Lift();
  }
}

TEST_F(MoveInputTest, RelativeStickReanchorsOnEveryTouchAndKeepsItsVectorWhenLifted) {
  auto* in = Make<RelativePosMoveInput>();
  Touch(100, 100);
  Touch(100, 154);  // straight up, full deflection
  EXPECT_NEAR(in->touchVec().y, 1.0f, 1e-5f);
  Touch(100, 127);  // the anchor stays while the finger is down
  EXPECT_NEAR(in->touchVec().y, 0.5f, 1e-5f);
  Lift();
  EXPECT_FALSE(in->isTouch());
  EXPECT_NEAR(in->touchVec().y, 0.5f, 1e-5f);  // kept, but no touch
  Touch(800, 800);  // a new touch anchors here
  EXPECT_EQ(in->touchVec(), glm::vec2(0.0f));
  EXPECT_EQ(in->start_pos, glm::vec2(800, 800));
}

TEST_F(MoveInputTest, RelativeStickInCentreModeMeasuresFromTheScreenCentre) {
  auto* in = Make<RelativePosMoveInput>();
  in->mode = RelativePosMoveInput::MODE::CENTER;
  Touch(540 + 27, 960);  // the touch-down point is not the origin
  EXPECT_NEAR(in->touchVec().x, 0.5f, 1e-5f);
  EXPECT_TRUE(in->isTouch());
  Touch(540, 960 - 54);
  EXPECT_NEAR(in->touchVec().y, -1.0f, 1e-5f);
}

TEST_F(MoveInputTest, MouseStandsInForTouchAndPauseEndsTheTouch) {
  auto* in = Make<RelativePosMoveInput>();
  engine.input().SetMouseButton(0, true);
  engine.input().mousePosition = {200, 200};
  engine.Frame(1.0f / 60.0f);
  engine.input().mousePosition = {200 + 40, 200};
  engine.Frame(1.0f / 60.0f);
  EXPECT_TRUE(in->isTouch());
  MoveInput::isPause = true;
  engine.Frame(1.0f / 60.0f);
  EXPECT_FALSE(in->isTouch());
  EXPECT_FALSE(in->b_touch);
}

TEST_F(MoveInputTest, DisabledInputReadsNothing) {
  auto* in = Make<RelativePosMoveInput>();
  in->SetEnableInput(false);
  Touch(100, 100);
  Touch(150, 100);
  EXPECT_FALSE(in->b_touch);
  EXPECT_EQ(in->touchVec(), glm::vec2(0.0f));
}

TEST_F(MoveInputTest, TargetCentreStickHasADeadZoneOnTheCharacter) {
  GameObject* cam = engine.CreateGameObject("Main Camera");
  cam->AddComponent<Camera>();
  cam->transform().SetPosition({0.0f, 0.0f, -10.0f});
  GameObject* target = engine.CreateGameObject("player");
  TargetCenterMoveInput::target_transform = &target->transform();
  auto* in = Make<TargetCenterMoveInput>();
  auto* label = engine.CreateGameObject("label")->AddComponent<Text>();
  in->target_text1 = label;
  // The character is at the screen centre; full deflection 0.15 x 1080 = 162.
  Touch(540 + 81, 960);
  EXPECT_NEAR(in->touchVec().x, 0.5f, 1e-3f);
  EXPECT_TRUE(in->isTouch());
  EXPECT_EQ(label->text, "540, 960");
  Touch(540 + 5, 960 + 4);  // within 0.05 x 162 of the character
  EXPECT_EQ(in->touchVec(), glm::vec2(0.0f));
  EXPECT_FALSE(in->b_touch);
  Touch(540, 960 + 400);
  EXPECT_NEAR(in->touchVec().y, 1.0f, 1e-4f);
  engine.input().screenWidth = 0;  // no size: no stick radius, no touch
  Touch(540, 960 + 400);
  EXPECT_EQ(in->touchVec(), glm::vec2(0.0f));
  EXPECT_FALSE(in->b_touch);
}

// A stick radius of zero or below would divide by zero or turn the stick
// round: a prefab naming one is refused with the field named, and the
// default stays.
TEST_F(MoveInputTest, AStickRadiusMustBePositive) {
  struct Case {
    const char* json;
    bool ok;
  };
  const Case cases[] = {{R"({"def_scale": 0.1})", true},
                        {R"({"def_scale": 0})", false},
                        {R"({"def_scale": -0.05})", false}};
  for (const Case& c : cases) {
    Json j = Json::parse(c.json);
    RelativePosMoveInput relative;
    TargetCenterMoveInput centred;
    JsonFields fr(j), fc(j);
    relative.LoadFields(fr);
    centred.LoadFields(fc);
    EXPECT_EQ(fr.ok(), c.ok) << c.json << " " << fr.error();
    EXPECT_EQ(fc.ok(), c.ok) << c.json << " " << fc.error();
    if (c.ok) {
      EXPECT_FLOAT_EQ(relative.def_scale, 0.1f);
      EXPECT_FLOAT_EQ(centred.def_scale, 0.1f);
      continue;
    }
    EXPECT_NE(fr.error().find("field 'def_scale'"), std::string::npos) << fr.error();
    EXPECT_FLOAT_EQ(relative.def_scale, 0.05f) << c.json;
    EXPECT_FLOAT_EQ(centred.def_scale, 0.15f) << c.json;
  }
}

// A screen that reports no size (a window being torn down) gives no stick
// radius: the touch moves nothing, rather than sending the player off to
// a position that is not a number.
TEST_F(MoveInputTest, AScreenWithoutSizeMovesNothing) {
  auto* in = Make<RelativePosMoveInput>();
  engine.input().screenWidth = 0;
  Touch(300, 700);
  Touch(340, 700);
  EXPECT_FALSE(in->isTouch());
  EXPECT_EQ(in->touchVec(), glm::vec2(0.0f));
  engine.input().screenWidth = 1080;
  Touch(327, 700);  // the stick works again from the same touch
  EXPECT_TRUE(in->isTouch());
  EXPECT_NEAR(in->touchVec().x, 0.5f, 1e-4f);
}

class JoystickTest : public MoveInputTest {
 protected:
  JoystickTest() {
    GameObject* canvas = engine.CreateGameObject("Canvas");
    canvas->AddComponent<Canvas>();
    base = Rect(&canvas->transform(), "base", {320, 320});
    base->SetAnchoredPosition({0, -500});
    knob = Rect(base->transform(), "knob", {140, 140});
    stick = Make<VJoyStickMoveInput>();
    stick->joystick_bottom = base;
    stick->joystick_top = knob;
    engine.Frame(1.0f / 60.0f);
    centre = base->screenRect().center();
  }
  RectTransform* Rect(Transform* parent, const char* name, glm::vec2 size) {
    auto* rt = engine.CreateGameObject(name, parent)->AddComponent<RectTransform>();
    rt->sizeDelta = size;
    return rt;
  }
  RectTransform* base = nullptr;
  RectTransform* knob = nullptr;
  VJoyStickMoveInput* stick = nullptr;
  glm::vec2 centre{0.0f};
};

TEST_F(JoystickTest, DeflectionIsMeasuredFromTheBaseAndMovesTheKnob) {
  // The knob travels 0.75 of the base's half size: 120 pixels.
  Touch(centre.x + 60, centre.y);
  EXPECT_NEAR(stick->touchVec().x, 0.5f, 1e-4f);
  EXPECT_TRUE(stick->isTouch());
  EXPECT_NEAR(knob->screenRect().center().x, centre.x + 60, 0.01f);
  Touch(centre.x, centre.y - 1000);
  EXPECT_NEAR(stick->touchVec().y, -1.0f, 1e-4f);
  EXPECT_NEAR(knob->screenRect().center().y, centre.y - 120, 0.01f);
  Touch(centre.x + 3, centre.y);  // under 0.05: no touch, the knob recentres
  EXPECT_FALSE(stick->b_touch);
  EXPECT_NEAR(stick->touchVec().y, -1.0f, 1e-4f);
  EXPECT_NEAR(knob->screenRect().center().x, centre.x, 0.01f);
  Touch(centre.x + 60, centre.y);
  Lift();  // lifting zeroes the vector and recentres the knob
  EXPECT_EQ(stick->touchVec(), glm::vec2(0.0f));
  EXPECT_FALSE(stick->b_touch);
  EXPECT_NEAR(knob->screenRect().center().x, centre.x, 0.01f);
}

// A base twice as wide as high: each axis is measured against its own half
// size, so the same 60 pixels is a half deflection across and a full one up.
TEST_F(JoystickTest, AWideBaseMeasuresAnEllipse) {
  base->sizeDelta = {320, 160};
  engine.Frame(1.0f / 60.0f);
  centre = base->screenRect().center();
  Touch(centre.x + 60, centre.y);
  EXPECT_NEAR(stick->touchVec().x, 0.5f, 1e-4f);
  Touch(centre.x, centre.y + 30);
  EXPECT_NEAR(stick->touchVec().y, 0.5f, 1e-4f);
  EXPECT_NEAR(knob->screenRect().center().y, centre.y + 30, 0.01f);
  Touch(centre.x + 60, centre.y + 60);  // (0.5, 1): outside the ellipse, brought back onto it
  EXPECT_NEAR(glm::length(stick->touchVec()), 1.0f, 1e-4f);
  EXPECT_NEAR(stick->touchVec().y / stick->touchVec().x, 2.0f, 1e-3f);
}

TEST_F(JoystickTest, AnInactiveBaseIgnoresAllInput) {
  Touch(centre.x + 60, centre.y);
  const glm::vec2 before = stick->touchVec();
  base->gameObject()->SetActive(false);
  Touch(centre.x - 120, centre.y);
  Lift();
  EXPECT_EQ(stick->touchVec(), before);
  EXPECT_TRUE(stick->b_touch);
}

TEST_F(JoystickTest, EnablingShowsTheBaseAndDisablingHidesIt) {
  stick->SetEnableInput(false);
  EXPECT_FALSE(base->gameObject()->activeSelf());
  stick->SetEnableInput(true);
  EXPECT_TRUE(base->gameObject()->activeSelf());
}

}  // namespace
}  // namespace heist
