/*
 * Checks which UI objects a ray cast at a screen point returns, and in what order, front to back.
 * The fixture builds two overlapping images, and tables of small setup functions each change one
 * thing and state the names expected where both overlap. One suite makes the change before the
 * first ray cast, the other after ray casts and a frame have already run, so that results kept
 * from earlier queries would show up as failures. Two single tests add the order between canvases
 * and text as a target.
 */
#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

#include <functional>

namespace heist::test {
namespace {

// Back: a large image; front: a smaller one inside a group, drawn later.
class RaycastTest : public UiFixture {
 public:
  GameObject* canvas = nullptr;
  Image* back = nullptr;
  GameObject* group = nullptr;
  Image* front = nullptr;

  void SetUp() override {
    UiFixture::SetUp();
    canvas = MakeCanvas();
    back = MakeImage("Back", canvas, {0, 0}, {600, 600});
    group = MakeRect("Group", canvas, {0, 0}, {0, 0})->gameObject();
    // Stretching gives the group the canvas's centre, so Front's offset of 100 puts its centre at
    // (640, 960). The group has no graphic and never appears among the hits itself.
    group->GetComponent<RectTransform>()->StretchToParent();
    front = MakeImage("Front", group, {100, 0}, {200, 200});
  }
};

// Back covers (240, 660) to (840, 1260) and Front (540, 860) to (740, 1060). An x of 300 is left
// of Front but still inside Back.
const glm::vec2 kBoth{640, 960};     // inside both images
const glm::vec2 kBackOnly{300, 960};  // inside the back image only

// setup gets the running fixture, because the tables are built before any fixture exists. The text
// in what becomes part of the test name, so it may hold only letters, digits and underscores and
// must be unique within its table.
struct RayCase {
  const char* what;
  std::function<void(RaycastTest&)> setup;
  std::vector<std::string> want_both;
};

TEST_F(RaycastTest, ReturnsEveryTargetFrontToBack) {
  EXPECT_EQ(HitNames(kBoth), (std::vector<std::string>{"Front", "Back"}));
  EXPECT_EQ(HitNames(kBackOnly), (std::vector<std::string>{"Back"}));
  EXPECT_TRUE(HitNames({10, 10}).empty());
}

// Some results differ from drawing: a group at alpha 0 is not drawn but still blocks. Destroy()
// counts at once, although no frame has run. A nested canvas's sort order is ignored, so -9 does
// not put Front behind Back, but disabling that canvas does hide its subtree.
const RayCase kRayCases[] = {
    {"raycast_target_off", [](RaycastTest& t) { t.front->raycastTarget = false; }, {"Back"}},
    {"group_lets_rays_through", [](RaycastTest& t) { t.group->AddComponent<CanvasGroup>()->blocksRaycasts = false; },
     {"Back"}},
    {"invisible_group_still_blocks", [](RaycastTest& t) { t.group->AddComponent<CanvasGroup>()->alpha = 0.0f; },
     {"Front", "Back"}},
    {"disabled_group_has_no_effect",
     [](RaycastTest& t) {
       auto* g = t.group->AddComponent<CanvasGroup>();
       g->blocksRaycasts = false;
       g->SetEnabled(false);
     },
     {"Front", "Back"}},
    {"inactive_object", [](RaycastTest& t) { t.front->gameObject()->SetActive(false); }, {"Back"}},
    {"inactive_parent", [](RaycastTest& t) { t.group->SetActive(false); }, {"Back"}},
    {"disabled_graphic", [](RaycastTest& t) { t.front->SetEnabled(false); }, {"Back"}},
    {"destroyed_this_frame", [](RaycastTest& t) { t.engine.Destroy(t.front->gameObject()); }, {"Back"}},
    {"front_moved_first_in_hierarchy", [](RaycastTest& t) { t.group->transform().SetAsFirstSibling(); },
     {"Back", "Front"}},
    {"nested_canvas_is_part_of_the_root", [](RaycastTest& t) { t.group->AddComponent<Canvas>()->sortOrder = -9; },
     {"Front", "Back"}},
    {"disabled_nested_canvas_hides_its_subtree",
     [](RaycastTest& t) { t.group->AddComponent<Canvas>()->SetEnabled(false); }, {"Back"}},
    {"disabled_canvas", [](RaycastTest& t) { t.canvas->GetComponent<Canvas>()->SetEnabled(false); }, {}},
};

void PrintTo(const RayCase& c, std::ostream* os) { *os << c.what; }

// The change is made before this fixture has cast a ray, so these cases give the plain rules with
// nothing kept from before.
class RaycastCaseTest : public RaycastTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RaycastCaseTest, HitsOnlyWhatCanBeHit) {
  GetParam().setup(*this);
  EXPECT_EQ(HitNames(kBoth), GetParam().want_both);
}

std::string RayCaseName(const ::testing::TestParamInfo<RayCase>& param) { return param.param.what; }

INSTANTIATE_TEST_SUITE_P(Ui, RaycastCaseTest, ::testing::ValuesIn(kRayCases), RayCaseName);

// The same changes made after ray casts have run, and more that only move
// things: the UI the next ray cast sees is the one there now.
class RaycastAfterChangeTest : public RaycastTest, public ::testing::WithParamInterface<RayCase> {};

// Many of these changes are plain assignments to fields or moves of a Transform, with no call to
// the ray caster. Where a setup calls HitNames() in the middle, it makes a ray cast see the
// intermediate state before the last change.
const RayCase kLaterCases[] = {
    {"front_moved_away_by_its_fields",
     [](RaycastTest& t) {
       auto* rt = t.front->gameObject()->GetComponent<RectTransform>();
       // The offset of (100, 0) now counts from the bottom-left corner, so Front's centre is (100,
       // 0), far from the tested point.
       rt->anchorMin = rt->anchorMax = {0.0f, 0.0f};
     },
     {"Back"}},
    {"front_moved_through_its_transform",
     [](RaycastTest& t) { t.front->transform()->SetLocalPosition({-400, -800, 0}); }, {"Back"}},
    {"group_moved_through_its_transform",
     [](RaycastTest& t) { t.group->transform().SetLocalPosition({-400, -800, 0}); }, {"Back"}},
    {"front_moved_to_another_canvas_below",
     [](RaycastTest& t) {
       GameObject* under = t.MakeCanvas("Under", -1);
       // Passing false keeps the local placement, so Front still covers the point and only the
       // canvas order changes. Under has order -1, which puts Front behind Back.
       t.front->transform()->SetParent(&under->transform(), false);
     },
     {"Back", "Front"}},
    {"image_added_on_top", [](RaycastTest& t) { t.MakeImage("Top", t.group, {100, 0}, {50, 50}); },
     {"Top", "Front", "Back"}},
    {"canvas_group_enabled_later",
     [](RaycastTest& t) {
       auto* g = t.group->AddComponent<CanvasGroup>();
       g->blocksRaycasts = false;
       g->SetEnabled(false);
       t.HitNames(kBoth);
       g->SetEnabled(true);
     },
     {"Back"}},
    {"group_stops_blocking_later",
     [](RaycastTest& t) {
       auto* g = t.group->AddComponent<CanvasGroup>();
       t.HitNames(kBoth);
       g->blocksRaycasts = false;
     },
     {"Back"}},
    {"canvas_put_behind_another_by_sort_order",
     [](RaycastTest& t) {
       GameObject* other = t.MakeCanvas("Other", 0);
       t.MakeImage("Cover", other, {0, 0}, {1080, 1920});
       t.HitNames(kBoth);
       // Only the order changes here; Cover still fills the screen, so it must move to the end of
       // the list and not drop out.
       other->GetComponent<Canvas>()->sortOrder = -5;
     },
     {"Front", "Back", "Cover"}},
};

TEST_P(RaycastAfterChangeTest, SeesTheUiAsItIsNow) {
  // Both checks before the change are needed: one casts on the fresh UI and one after a frame, so
  // the change meets a UI that has already been queried and updated.
  ASSERT_EQ(HitNames(kBoth), (std::vector<std::string>{"Front", "Back"}));
  Step();
  ASSERT_EQ(HitNames(kBoth), (std::vector<std::string>{"Front", "Back"}));
  GetParam().setup(*this);
  EXPECT_EQ(HitNames(kBoth), GetParam().want_both);
}

// Runs the first table a second time, now as late changes. The expected names are the same,
// because the moment of a change must not affect the result.
INSTANTIATE_TEST_SUITE_P(Ui, RaycastAfterChangeTest, ::testing::ValuesIn(kRayCases), RayCaseName);
INSTANTIATE_TEST_SUITE_P(UiLater, RaycastAfterChangeTest, ::testing::ValuesIn(kLaterCases), RayCaseName);

TEST_F(RaycastTest, HigherSortOrderCanvasIsInFront) {
  GameObject* top = MakeCanvas("Top", 5);
  MakeImage("Cover", top, {0, 0}, {1080, 1920});
  GameObject* below = MakeCanvas("Below", -1);  // created later, drawn first
  MakeImage("Under", below, {0, 0}, {1080, 1920});
  // Created last, Under is still the last hit, because order -1 counts before creation order.
  // Cover and Under fill the screen, so both contain the point.
  EXPECT_EQ(HitNames(kBoth), (std::vector<std::string>{"Cover", "Front", "Back", "Under"}));
}

TEST_F(RaycastTest, TextsAndRawImagesAreTargetsToo) {
  MakeRect("Label", front->gameObject(), {0, 0}, {50, 50})->gameObject()->AddComponent<Text>();
  // Label is centred on Front, at (640, 960). As Front's child it is drawn after it and is hit
  // first, even with no text set.
  EXPECT_EQ(HitNames({640, 960}), (std::vector<std::string>{"Label", "Front", "Back"}));
}

}  // namespace
}  // namespace heist::test
