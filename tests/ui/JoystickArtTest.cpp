// The virtual joystick's base and knob art: round, low on the screen and
// centred, the knob resting in the base's centre, and nothing in it taking
// taps from the buttons above it (the joystick reads the pointer itself).
#include "UiFixture.h"

#include "engine/assets/AssetLoader.h"
#include "engine/assets/TemplateAsset.h"

#include <functional>

namespace heist::test {
namespace {

class JoystickArtTest : public UiFixture {};

TEST_F(JoystickArtTest, RoundBaseLowOnTheScreenWithTheKnobAtItsCentre) {
  for (glm::ivec2 screen : {glm::ivec2(1080, 1920), glm::ivec2(1440, 1920), glm::ivec2(720, 1600)}) {
    SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
    engine.input().SetScreen(screen.x, screen.y);
    GameObject* canvas = MakeCanvas();
    AssetPtr asset = AssetLoader::Of(engine).LoadNow("ui/VJoyStick");
    ASSERT_TRUE(asset && asset->As<TemplateAsset>());
    GameObject* stick = engine.Instantiate(*asset->As<TemplateAsset>()->gameObject(), &canvas->transform());
    engine.Frame(1.0f / 60);

    Transform* base = stick->transform().Find("base");
    Transform* knob = stick->transform().Find("base/knob");
    ASSERT_TRUE(base && knob);
    UiRect b = base->gameObject().GetComponent<RectTransform>()->screenRect();
    UiRect k = knob->gameObject().GetComponent<RectTransform>()->screenRect();
    EXPECT_NEAR(b.width(), b.height(), 0.5f);
    EXPECT_NEAR(b.center().x, screen.x / 2.0f, 0.5f);
    EXPECT_GT(b.min.y, 0.0f);
    EXPECT_LT(b.max.y, screen.y / 3.0f);
    EXPECT_NEAR(glm::distance(k.center(), b.center()), 0.0f, 0.5f);
    EXPECT_LT(k.width(), b.width() / 2);

    std::function<void(Transform*)> check = [&](Transform* t) {
      if (auto* img = t->gameObject().GetComponent<Image>()) {
        const glm::vec2 size = t->gameObject().GetComponent<RectTransform>()->sizeDelta;
        EXPECT_FLOAT_EQ(img->cornerRadius * 2, size.x) << t->gameObject().name() << " is not round";
        EXPECT_FALSE(img->raycastTarget) << t->gameObject().name() << " takes taps";
      }
      for (const auto& c : t->children()) check(&c->transform());
    };
    check(base);
    engine.DestroyAndDetach(canvas);
  }
}

}  // namespace
}  // namespace heist::test
