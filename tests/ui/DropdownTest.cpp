/*
 * Drives a three-option dropdown with simulated taps and direct calls, and checks its value,
 * caption, change events and the objects it adds to the canvas while open. Closing takes effect at
 * once for hit tests and isExpanded(), but the objects are freed at the end of a frame, so tests
 * call Step() before they count a canvas's children. Several tests end the open state from
 * outside, by moving, hiding or destroying things.
 */
#include "UiFixture.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"

namespace heist::test {
namespace {

class DropdownTest : public UiFixture {
 public:
  GameObject* canvas = nullptr;
  Dropdown* dropdown = nullptr;
  Text* caption = nullptr;
  std::vector<int> changes;
  // The dropdown: 400 x 100 centred at (540, 960); items 100 high below it.
  const glm::vec2 kBox{540, 960};
  // The box's bottom edge is at 960 - 50 = 910. Item 2 spans 610 to 710, so its centre is 910 -
  // 200 - 50 = 660.
  glm::vec2 ItemAt(int i) const { return {540, 910 - 100 * i - 50}; }

  void SetUp() override {
    UiFixture::SetUp();
    canvas = MakeCanvas();
    GameObject* obj = MakeImage("StagePicker", canvas, {0, 0}, {400, 100})->gameObject();
    dropdown = obj->AddComponent<Dropdown>();
    caption = MakeRect("Label", obj, {0, 0}, {300, 80})->gameObject()->AddComponent<Text>();
    dropdown->AddOptions({"Stage 1", "Stage 2", "Stage 3"});
    // Added after the options, so changes holds nothing from the setup itself.
    dropdown->onValueChanged.AddListener([this](int v) { changes.push_back(v); });
  }
};

TEST_F(DropdownTest, ClickOpensAListAndChoosingSetsTheValue) {
  EXPECT_EQ(caption->text, "Stage 1");
  Tap(kBox);
  ASSERT_TRUE(dropdown->isExpanded());
  GameObject* list = dropdown->list();
  EXPECT_EQ(list->transform().childCount(), 3);
  EXPECT_EQ(list->transform().GetChild(2)->Find("Text")->gameObject().GetComponent<Text>()->text, "Stage 3");
  UiRect item = list->transform().GetChild(2)->gameObject().GetComponent<RectTransform>()->screenRect();
  EXPECT_EQ(item.min, glm::vec2(340, 610));
  EXPECT_EQ(item.max, glm::vec2(740, 710));

  Tap(ItemAt(2));
  EXPECT_EQ(dropdown->value(), 2);
  EXPECT_EQ(changes, (std::vector<int>{2}));
  EXPECT_EQ(caption->text, "Stage 3");
  EXPECT_FALSE(dropdown->isExpanded());
  EXPECT_EQ(HitNames(ItemAt(2)), std::vector<std::string>{});  // the list is gone at once
}

TEST_F(DropdownTest, ClickOutsideClosesWithoutAChange) {
  Tap(kBox);
  Tap({100, 1800});
  EXPECT_FALSE(dropdown->isExpanded());
  EXPECT_TRUE(changes.empty());
  Step();  // the closed list is freed at the end of a frame
  // The one child left is the dropdown; the list and the blocker are gone.
  EXPECT_EQ(canvas->transform().childCount(), 1);
}

TEST_F(DropdownTest, MovedToAnotherCanvasWhileOpenItStillClosesItsList) {
  GameObject* other = MakeCanvas("Other", 1);
  Tap(kBox);
  ASSERT_TRUE(dropdown->isExpanded());
  // The open list stays behind on the first canvas, so closing has to find it there and not under
  // the dropdown's new parent.
  dropdown->gameObject()->transform().SetParent(&other->transform());
  EXPECT_TRUE(dropdown->isExpanded());
  dropdown->Hide();
  Step();
  // The blocker would otherwise keep eating every tap on the first canvas.
  EXPECT_EQ(canvas->transform().childCount(), 0);
  EXPECT_EQ(HitNames({100, 1800}), std::vector<std::string>{});
  // And destroying the dropdown leaves no listener that points at it.
  Tap({540, 960});
  ASSERT_TRUE(dropdown->isExpanded());
  // The same move in the other direction, now ended by destroying the dropdown instead of calling
  // Hide(). Both canvases must end up empty.
  dropdown->gameObject()->transform().SetParent(&canvas->transform());
  engine.Destroy(dropdown->gameObject());
  Step();
  EXPECT_EQ(canvas->transform().childCount(), 0);
  EXPECT_EQ(other->transform().childCount(), 0);
}

TEST_F(DropdownTest, ChoosingTheCurrentValueDoesNotNotify) {
  Tap(kBox);
  Tap(ItemAt(0));
  EXPECT_TRUE(changes.empty());
  EXPECT_FALSE(dropdown->isExpanded());
}

TEST_F(DropdownTest, ValueIsClamped) {
  // Three options allow 0 to 2, so 7 becomes 2 and -3 becomes 0. Values set from code notify
  // listeners too, with the clamped number.
  dropdown->SetValue(7);
  EXPECT_EQ(dropdown->value(), 2);
  dropdown->SetValue(-3);
  EXPECT_EQ(dropdown->value(), 0);
  EXPECT_EQ(changes, (std::vector<int>{2, 0}));
  dropdown->ClearOptions();
  EXPECT_EQ(caption->text, "");
  Tap(kBox);
  EXPECT_FALSE(dropdown->isExpanded());  // nothing to choose from
}

TEST_F(DropdownTest, OpensUpwardsWithoutRoomBelow) {
  dropdown->GetComponent<RectTransform>()->SetAnchoredPosition({0, -850});  // 10 above the bottom edge
  Tap({540, 110});
  ASSERT_TRUE(dropdown->isExpanded());
  UiRect list = dropdown->list()->GetComponent<RectTransform>()->screenRect();
  // The box spans 60 to 160 and three items need 300, more than the 60 below it. The list
  // therefore starts at the box's top edge, 160, and ends at 460.
  EXPECT_EQ(list.min, glm::vec2(340, 160));
  EXPECT_EQ(list.max, glm::vec2(740, 460));
}

TEST_F(DropdownTest, HidingTheDropdownClosesItsList) {
  Tap(kBox);
  dropdown->gameObject()->SetActive(false);
  EXPECT_FALSE(dropdown->isExpanded());
  Step();
  // The inactive dropdown itself still counts as a child.
  EXPECT_EQ(canvas->transform().childCount(), 1);
  EXPECT_TRUE(HitNames(ItemAt(1)).empty());
}

TEST_F(DropdownTest, ListClearedAwayByOthersIsNotTouched) {
  Tap(kBox);
  GameObject* list = dropdown->list();
  engine.DestroyAndDetach(list);
  // The list is really freed here, so the local pointer must not be used after this line.
  Step();
  EXPECT_FALSE(dropdown->isExpanded());
  dropdown->Hide();  // must not reach the freed list
  Tap({100, 1800});  // the blocker still closes nothing and changes nothing
  EXPECT_TRUE(changes.empty());
}

}  // namespace
}  // namespace heist::test
