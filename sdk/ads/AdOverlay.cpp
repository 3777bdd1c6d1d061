/*
 * Draws the full-screen test advert and the strip adverts as engine UI objects in the persistent
 * scene. The full-screen canvas is built by the first Open, hidden by Close and used again, while
 * a strip has its own canvas from AddStrip to RemoveStrip. Update needs the current time again and
 * again: it moves the countdown, reveals the close button and fits the layout to the screen. The
 * engine owns the objects, so a destroy hook on each canvas root clears the pointers through
 * Forget, and Live turns away objects already flagged.
 */
#include "sdk/ads/AdOverlay.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/ads/AdsHostHook.h"

#include <fmt/format.h>

#include <algorithm>

namespace heist::ads {
namespace {

glm::vec4 CardColour(AdFormat f) {
  switch (f) {
    case AdFormat::Rewarded:
      return {0.18f, 0.55f, 0.30f, 1};
    case AdFormat::Interstitial:
      return {0.20f, 0.40f, 0.80f, 1};
    case AdFormat::AppOpen:
      return {0.50f, 0.28f, 0.70f, 1};
    case AdFormat::Banner:
      return {0.90f, 0.55f, 0.10f, 1};
    case AdFormat::Rectangle:
      return {0.80f, 0.25f, 0.35f, 1};
  }
  // Reached only by a value outside the enumerators. The switch has no default, so a compiler can
  // warn when a new format lacks a colour.
  return {0.5f, 0.5f, 0.5f, 1};
}

// A child rectangle by fractions of its parent (min and max corners).
RectTransform* Child(Engine& e, GameObject* parent, const char* name, glm::vec2 min, glm::vec2 max) {
  GameObject* obj = e.CreateGameObject(name, &parent->transform());
  auto* rt = obj->AddComponent<RectTransform>();
  rt->anchorMin = min;
  rt->anchorMax = max;
  // With no size of its own the rectangle spans exactly the anchor fractions and follows its
  // parent's size.
  rt->sizeDelta = {0, 0};
  rt->SetAnchoredPosition({0, 0});
  return rt;
}

Text* AddText(GameObject* obj, const std::string& s, float size, glm::vec4 colour) {
  auto* t = obj->AddComponent<Text>();
  t->text = s;
  t->fontSize = size;
  t->color = colour;
  // Text ignores ray casts, so a tap on a label reaches the button face behind it.
  t->raycastTarget = false;
  return t;
}

// Destroyed objects stay in memory until the end of the frame (or of the
// shutdown), flagged; the SDK leaves them alone from the flag on.
bool Live(const GameObject* obj) { return obj && !obj->destroyed(); }

}  // namespace

AdOverlay::AdOverlay(Engine& engine, float device_scale) : engine_(engine), scale_(device_scale) {}

// Read anew on each call, so a resized screen takes effect at the next layout.
glm::vec2 AdOverlay::Screen() const {
  return {static_cast<float>(engine_.input().screenWidth), static_cast<float>(engine_.input().screenHeight)};
}

GameObject* AdOverlay::MakeCanvas(const std::string& name, int sort_order) {
  GameObject* obj = engine_.CreateGameObjectIn(engine_.scenes().persistentScene(), name);
  obj->AddComponent<RectTransform>();
  auto* c = obj->AddComponent<Canvas>();
  c->sortOrder = sort_order;
  // One reference unit per pixel: the advert is laid out in screen pixels.
  c->referenceResolution = Screen();
  // The hook captures this overlay, so the overlay must outlive the canvas or clear the hook
  // first, as RemoveStrip does.
  obj->AddComponent<AdsHostHook>()->onDestroy = [this, obj] { Forget(obj); };
  return obj;
}

void AdOverlay::BuildFullScreen() {
  full_ = MakeCanvas("AdOverlay", kFullScreenSortOrder);
  // The backdrop is a ray-cast target, so no game button under it is hit.
  auto* backdrop = Child(engine_, full_, "Backdrop", {0, 0}, {1, 1})->gameObject()->AddComponent<Image>();
  backdrop->color = {0, 0, 0, 0.85f};
  // On a 1000 x 2000 screen the card is 840 x 1280 pixels. The close button's right edge, at 0.92,
  // lines up with it, and the button starts at 0.84, just above the card's top at 0.82.
  card_ = Child(engine_, full_, "Card", {0.08f, 0.18f}, {0.92f, 0.82f})->gameObject();
  card_->AddComponent<Image>()->cornerRadius = 24;
  AddText(Child(engine_, card_, "Title", {0, 0.62f}, {1, 0.9f})->gameObject(), "Test Ad", 120, {1, 1, 1, 1});
  info_ = AddText(Child(engine_, card_, "Info", {0.05f, 0.3f}, {0.95f, 0.6f})->gameObject(), "", 44, {1, 1, 1, 1});
  countdown_ =
      AddText(Child(engine_, card_, "Countdown", {0, 0.08f}, {1, 0.28f})->gameObject(), "", 56, {1, 1, 0.8f, 1});
  close_button_ = Child(engine_, full_, "CloseButton", {0.66f, 0.84f}, {0.92f, 0.90f})->gameObject();
  auto* face = close_button_->AddComponent<Image>();
  face->color = {0.95f, 0.95f, 0.95f, 1};
  face->cornerRadius = 20;
  // Added once per canvas, the listener reads on_close_ at the press, so the same button serves
  // each later advert. The press hides nothing itself; the callback does that by way of Close.
  close_button_->AddComponent<Button>()->AddListener([this] {
    if (!open_ || !on_close_) return;
    Log::Info("ads: {} advert closed by its button", FormatName(format_));
    on_close_();
  });
  AddText(Child(engine_, close_button_, "Label", {0, 0}, {1, 1})->gameObject(), "Close X", 48, {0.1f, 0.1f, 0.1f, 1});
}

// The children go with their root, so their pointers are cleared together with it, and the next
// Open builds a new canvas. A strip keeps its entry with a null root, so its id, size and position
// can still be asked for.
void AdOverlay::Forget(GameObject* obj) {
  if (obj == full_) {
    full_ = card_ = close_button_ = nullptr;
    info_ = countdown_ = nullptr;
    open_ = false;
  }
  for (auto& [id, s] : strips_)
    if (s.root == obj) s.root = nullptr;
}

bool AdOverlay::Open(AdFormat format, const std::string& unit, int64_t now, int64_t length,
                     std::function<void()> on_close) {
  if (open_) return false;
  // The canvas is flagged as destroyed but Forget has not run yet, so there is nothing fit to draw
  // on; a later call can succeed.
  if (full_ && !Live(full_)) return false;
  if (!full_) BuildFullScreen();
  open_ = true;
  format_ = format;
  opened_at_ = now;
  length_ = length;
  on_close_ = std::move(on_close);
  card_->GetComponent<Image>()->color = CardColour(format);
  info_->text = fmt::format("{}\n{}", FormatName(format), unit);
  full_->SetActive(true);
  // Run at once because the reused canvas still carries the last advert's final text and its
  // visible close button.
  Update(now);
  // Scripted sessions and their tests read what the player saw from the log.
  Log::Info("ads: {} advert up for '{}'", FormatName(format), unit);
  return true;
}

// May be called with no advert up. Dropping the callback also releases whatever it captured.
void AdOverlay::Close() {
  open_ = false;
  on_close_ = nullptr;
  if (Live(full_)) full_->SetActive(false);
}

// Close hides only the root and leaves the button's own active flag as it was, so open_ has to be
// tested too.
bool AdOverlay::closeButtonShown() const { return open_ && Live(close_button_) && close_button_->activeSelf(); }

glm::vec2 AdOverlay::closeButtonCenter() const {
  if (!Live(close_button_)) return {0, 0};
  return close_button_->GetComponent<RectTransform>()->screenRect().center();
}

// Ids start at 1 and are not reused after removal. The strip starts hidden and without a size;
// ShowStrip and PlaceStrip give it both.
int AdOverlay::AddStrip(AdFormat format, const std::string& unit, AdSize size, std::function<void()> on_click) {
  int id = next_strip_++;
  Strip s;
  s.id = id;
  s.size = size;
  s.root = MakeCanvas(fmt::format("AdStrip_{}", id), kStripSortOrder);
  // LayoutStrip finds this face as the root's first child and the label as the face's first child,
  // so nothing may be added before them.
  GameObject* face = Child(engine_, s.root, "Strip", {0, 0}, {0, 0})->gameObject();
  face->AddComponent<Image>()->color = CardColour(format);
  face->AddComponent<Button>()->AddListener(std::move(on_click));
  AddText(Child(engine_, face, "Label", {0, 0}, {1, 1})->gameObject(),
          fmt::format("Test Ad - {}\n{}", FormatName(format), unit), 14, {1, 1, 1, 1});
  s.root->SetActive(false);
  strips_[id] = s;
  return id;
}

// The choice is stored as well as applied, because each later layout works the position out again
// from it. Unknown ids are ignored.
void AdOverlay::PlaceStrip(int id, AdPosition anchor) {
  auto it = strips_.find(id);
  if (it == strips_.end()) return;
  it->second.by_anchor = true;
  it->second.anchor = anchor;
  LayoutStrip(it->second);
}

void AdOverlay::PlaceStrip(int id, int x_dp, int y_dp) {
  auto it = strips_.find(id);
  if (it == strips_.end()) return;
  it->second.by_anchor = false;
  it->second.x_dp = x_dp;
  it->second.y_dp = y_dp;
  LayoutStrip(it->second);
}

void AdOverlay::ShowStrip(int id, bool shown) {
  auto it = strips_.find(id);
  if (it == strips_.end()) return;
  it->second.shown = shown;
  if (!Live(it->second.root)) return;
  it->second.root->SetActive(shown);
  // Update skips hidden strips, so one that is shown again must catch up with changes of screen
  // size or scale here.
  LayoutStrip(it->second);
}

void AdOverlay::RemoveStrip(int id) {
  auto it = strips_.find(id);
  if (it == strips_.end()) return;
  if (GameObject* root = it->second.root; Live(root)) {
    // Cleared before the destruction, so that no late notice calls Forget for a strip whose entry
    // is gone.
    if (auto* hook = root->GetComponent<AdsHostHook>()) hook->onDestroy = nullptr;
    engine_.DestroyAndDetach(root);
  }
  strips_.erase(it);
}

bool AdOverlay::stripShown(int id) const {
  auto it = strips_.find(id);
  return it != strips_.end() && it->second.shown;
}

// The stored size stays in dp and is scaled on each call, so SetDeviceScale needs no pass over the
// strips. At scale 2.5 a 320 x 50 strip measures 800 x 125 pixels.
glm::vec2 AdOverlay::stripSize(int id) const {
  auto it = strips_.find(id);
  if (it == strips_.end()) return {0, 0};
  return glm::vec2(static_cast<float>(it->second.size.width), static_cast<float>(it->second.size.height)) * scale_;
}

// Screen y grows upwards while y_dp counts down from the top, hence the subtraction. With height
// 1920, scale 2, y_dp 10 and a 50 dp strip, the bottom edge is at 1920 - 20 - 100 = 1800.
glm::vec2 AdOverlay::stripOrigin(int id) const {
  auto it = strips_.find(id);
  if (it == strips_.end()) return {0, 0};
  const Strip& s = it->second;
  glm::vec2 screen = Screen();
  glm::vec2 size = stripSize(id);
  if (!s.by_anchor)
    return {static_cast<float>(s.x_dp) * scale_, screen.y - static_cast<float>(s.y_dp) * scale_ - size.y};
  float left = 0, mid = (screen.x - size.x) * 0.5f, right = screen.x - size.x;
  float top = screen.y - size.y, centre = (screen.y - size.y) * 0.5f;
  switch (s.anchor) {
    case AdPosition::Top:
      return {mid, top};
    case AdPosition::Bottom:
      return {mid, 0};
    case AdPosition::TopLeft:
      return {left, top};
    case AdPosition::TopRight:
      return {right, top};
    case AdPosition::BottomLeft:
      return {left, 0};
    case AdPosition::BottomRight:
      return {right, 0};
    case AdPosition::Center:
      return {mid, centre};
  }
  return {mid, top};
}

void AdOverlay::LayoutStrip(Strip& s) {
  if (!Live(s.root)) return;
  s.root->GetComponent<Canvas>()->referenceResolution = Screen();
  auto* rt = s.root->transform().GetChild(0)->gameObject().GetComponent<RectTransform>();
  glm::vec2 size = stripSize(s.id), origin = stripOrigin(s.id);
  // Anchors and pivot all sit in the bottom-left corner, so the size delta is the full pixel size
  // and the position is the corner that stripOrigin returns.
  rt->anchorMin = rt->anchorMax = {0, 0};
  rt->pivot = {0, 0};
  rt->sizeDelta = size;
  rt->SetAnchoredPosition(origin);
  // At scale 1 the 320 x 50 strip gets min(14, 16) = 14 and the 300 x 250 rectangle min(70, 15) =
  // 15; below 8 the floor takes over.
  auto* label = rt->transform()->GetChild(0)->gameObject().GetComponent<Text>();
  // Two lines that fit a 320 x 50 strip and stay readable on the rectangle.
  label->fontSize = std::max(8.0f, std::min(size.y * 0.28f, size.x * 0.05f));
}

void AdOverlay::Update(int64_t now) {
  for (auto& [id, s] : strips_)
    if (s.shown) LayoutStrip(s);
  if (!open_ || !Live(full_)) return;
  full_->GetComponent<Canvas>()->referenceResolution = Screen();
  // Clamped at zero, so calls after the end keep the advert in its finished state.
  int64_t left = std::max<int64_t>(0, opened_at_ + length_ - now);
  bool done = left == 0;
  close_button_->SetActive(done);
  // Rounds up at 60 ticks per second: 61 ticks left read 2 s, 60 down to 1 read 1 s, so the
  // countdown does not show 0 s before the close button appears.
  int seconds = static_cast<int>((left + 59) / 60);
  if (done)
    countdown_->text = format_ == AdFormat::Rewarded ? "Reward granted" : "You may close the ad";
  else
    countdown_->text =
        format_ == AdFormat::Rewarded ? fmt::format("Reward in {} s", seconds) : fmt::format("Close in {} s", seconds);
}

}  // namespace heist::ads
