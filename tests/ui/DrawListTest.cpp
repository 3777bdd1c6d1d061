/*
 * Builds small canvases with the fixture's helpers, collects the engine's flat list of UI draw
 * items and checks its order, colours, pixel rectangles and texture data. Most tests change
 * components and collect at once, with no frame run in between; the pressed-button test must step
 * the engine first, because its tint comes from touch input. Items are checked by index, so the
 * order in which a test creates siblings matters.
 */
#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"

namespace heist::test {
namespace {

class DrawListTest : public UiFixture {
 public:
  std::vector<UiDrawItem> Collect() {
    std::vector<UiDrawItem> out;
    CollectUiDrawList(engine, out);
    return out;
  }
  // Images told apart by their red channel.
  Image* Tagged(const std::string& name, GameObject* parent, float tag) {
    Image* img = MakeImage(name, parent, {0, 0}, {100, 100});
    img->color = {tag, 1, 1, 1};
    return img;
  }
  // The floats are later compared exactly, so this works only while nothing tints or rescales the
  // red channel on its way to the item.
  static std::vector<float> Tags(const std::vector<UiDrawItem>& items) {
    std::vector<float> tags;
    for (const auto& i : items) tags.push_back(i.color.x);
    return tags;
  }
};

// Canvases are created with orders 2, 0, 1, so creation order would put 0.9 first. Inside Base the
// walk is depth first: p, then its child, then p's sibling q.
TEST_F(DrawListTest, CanvasSortOrderThenHierarchyOrder) {
  GameObject* top = MakeCanvas("Top", 2);
  Tagged("t", top, 0.9f);
  GameObject* base = MakeCanvas("Base", 0);
  GameObject* panel = Tagged("p", base, 0.1f)->gameObject();
  Tagged("p/child", panel, 0.2f);
  Tagged("q", base, 0.3f);
  GameObject* mid = MakeCanvas("Mid", 1);
  Tagged("m", mid, 0.5f);
  EXPECT_EQ(Tags(Collect()), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.5f, 0.9f}));
}

TEST_F(DrawListTest, CanvasGroupAlphaMultipliesThroughTheSubtree) {
  GameObject* canvas = MakeCanvas();
  GameObject* outer = MakeRect("Outer", canvas, {0, 0}, {500, 500})->gameObject();
  outer->AddComponent<CanvasGroup>()->alpha = 0.5f;
  Image* a = MakeImage("A", outer, {0, 0}, {100, 100});
  a->color.w = 0.8f;
  GameObject* inner = MakeRect("Inner", outer, {0, 0}, {200, 200})->gameObject();
  inner->AddComponent<CanvasGroup>()->alpha = 0.5f;
  MakeImage("B", inner, {0, 0}, {100, 100});
  Image* outside = MakeImage("C", canvas, {0, 0}, {10, 10});
  outside->color.w = 0.7f;

  auto items = Collect();
  ASSERT_EQ(items.size(), 3u);
  // A is 0.8 * 0.5 = 0.4. B has alpha 1 and sits under both groups, so 1 * 0.5 * 0.5 = 0.25. C is
  // outside them and keeps its 0.7.
  EXPECT_FLOAT_EQ(items[0].color.w, 0.4f);
  EXPECT_FLOAT_EQ(items[1].color.w, 0.25f);
  EXPECT_FLOAT_EQ(items[2].color.w, 0.7f);
  EXPECT_EQ(items[0].color.x, 1.0f);  // only alpha changes
}

// Covers an inactive object, a zero alpha, a text with no characters, a disabled component, a
// group faded to zero above an image, and a disabled canvas.
TEST_F(DrawListTest, InvisibleThingsAreLeftOut) {
  GameObject* canvas = MakeCanvas();
  MakeImage("Hidden", canvas, {0, 0}, {10, 10})->gameObject()->SetActive(false);
  MakeImage("Clear", canvas, {0, 0}, {10, 10})->color.w = 0.0f;
  MakeRect("Empty", canvas, {0, 0}, {10, 10})->gameObject()->AddComponent<Text>();
  MakeImage("Off", canvas, {0, 0}, {10, 10})->SetEnabled(false);
  GameObject* faded = MakeRect("Faded", canvas, {0, 0}, {10, 10})->gameObject();
  faded->AddComponent<CanvasGroup>()->alpha = 0.0f;
  MakeImage("UnderFaded", faded, {0, 0}, {10, 10});
  GameObject* off_canvas = MakeCanvas("OffCanvas");
  MakeImage("Shown?", off_canvas, {0, 0}, {10, 10});
  off_canvas->GetComponent<Canvas>()->SetEnabled(false);
  EXPECT_TRUE(Collect().empty());
}

TEST_F(DrawListTest, TextAndCornersAreScaledToScreenPixels) {
  engine.input().SetScreen(540, 960);
  GameObject* canvas = MakeCanvas();
  Text* text = MakeRect("Label", canvas, {0, 100}, {400, 80})->gameObject()->AddComponent<Text>();
  text->text = "STAGE 12";
  text->fontSize = 40;
  text->alignment = TextAlign::UpperLeft;
  text->wrap = false;
  Image* round = MakeImage("Round", canvas, {0, 0}, {200, 100});
  round->cornerRadius = 24;

  auto items = Collect();
  ASSERT_EQ(items.size(), 2u);
  const UiDrawItem& t = items[0];
  EXPECT_EQ(t.kind, UiDrawItem::Kind::Text);
  EXPECT_EQ(t.text, "STAGE 12");
  EXPECT_FLOAT_EQ(t.font_size, 20.0f);
  // At half scale the label's centre is (270, 480 + 50) and its size 200 x 40, hence (170, 510) to
  // (370, 550).
  EXPECT_EQ(t.min, glm::vec2(170, 510));
  EXPECT_EQ(t.max, glm::vec2(370, 550));
  EXPECT_EQ(t.align, TextAlign::UpperLeft);
  EXPECT_FALSE(t.wrap);
  EXPECT_EQ(items[1].kind, UiDrawItem::Kind::Quad);
  EXPECT_FLOAT_EQ(items[1].corner_radius, 12.0f);
  EXPECT_EQ(items[1].min, glm::vec2(220, 455));
}

TEST_F(DrawListTest, RawImageCarriesItsTextureAndUvRect) {
  GameObject* canvas = MakeCanvas();
  auto* raw = MakeRect("Banner", canvas, {0, 0}, {640, 100})->gameObject()->AddComponent<RawImage>();
  raw->texture = std::make_shared<Texture>(4, 2);
  raw->uvRect = {0.25f, 0, 0.5f, 1};
  auto items = Collect();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].texture, raw->texture);
  // uvRect is an offset and a size, while the item holds two corners: the right edge is 0.25 + 0.5
  // = 0.75.
  EXPECT_EQ(items[0].uv, glm::vec4(0.25f, 0, 0.75f, 1));
}

TEST_F(DrawListTest, PressedTintReachesTheDrawList) {
  GameObject* canvas = MakeCanvas();
  Button* b = MakeButton("B", canvas, {0, 0}, {200, 200});
  b->gameObject()->GetComponent<Image>()->color = {1, 0.5f, 1, 1};
  // The touch is not lifted, so the button is still held when the list is collected.
  Step({TouchDown({540, 960})});
  auto items = Collect();
  ASSERT_EQ(items.size(), 1u);
  // The tint multiplies the image's own colour: 1 * 0.78 in red, 0.5 * 0.78 = 0.39 in green.
  EXPECT_FLOAT_EQ(items[0].color.x, 0.78f);
  EXPECT_FLOAT_EQ(items[0].color.y, 0.39f);
}

}  // namespace
}  // namespace heist::test
