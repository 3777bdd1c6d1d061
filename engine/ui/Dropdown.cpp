/*
 * Lets the user pick one of several options from a list built on demand. A click toggles between
 * Show and Hide: Show puts a screen-wide blocker and the list under the root canvas, a tap on an
 * item sets the value and closes, and a tap on the blocker just closes. Both objects are kept as
 * plain pointers that may outlive what they point at, so they go through Alive before use.
 */
#include "engine/ui/Dropdown.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"

#include <algorithm>
#include <string>

namespace heist {

// With 3 options, 7 becomes 2 and -1 becomes 0. The empty case is apart because std::clamp needs
// its upper bound not below the lower one, and here it would be -1.
int Dropdown::Clamp(int v) const {
  if (options.empty()) return 0;
  return std::clamp(v, 0, static_cast<int>(options.size()) - 1);
}

// Compares after clamping: with 3 options and value 2, SetValue(9) stays at 2 and calls no
// listener. The caption is already up to date when listeners run.
void Dropdown::SetValue(int v) {
  int before = value_;
  SetValueWithoutNotify(v);
  if (value_ != before) onValueChanged.Invoke(value_);
}

void Dropdown::SetValueWithoutNotify(int v) {
  value_ = Clamp(v);
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& more) {
  options.insert(options.end(), more.begin(), more.end());
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options.clear();
  value_ = 0;
  RefreshShownValue();
}

Text* Dropdown::CaptionText() const {
  if (!gameObject() || caption.empty()) return nullptr;
  Transform* t = transform()->Find(caption);
  return t ? t->gameObject().GetComponent<Text>() : nullptr;
}

void Dropdown::RefreshShownValue() {
  if (Text* t = CaptionText()) t->text = options.empty() ? std::string() : options[static_cast<size_t>(Clamp(value_))];
}

namespace {

// Compares addresses only, so a freed object is never touched.
bool InTree(const GameObject& root, const GameObject* obj) {
  if (&root == obj) return true;
  for (const auto& child : root.transform().children())
    if (InTree(*child, obj)) return true;
  return false;
}

bool InScenes(Engine& engine, const GameObject* obj) {
  for (const auto& s : engine.scenes().scenes())
    for (const auto& r : s->roots())
      if (InTree(*r, obj)) return true;
  for (const auto& r : engine.scenes().persistentScene().roots())
    if (InTree(*r, obj)) return true;
  return false;
}

}  // namespace

// The order of the tests matters: only an object found in a scene may be asked whether it is
// destroyed.
GameObject* Dropdown::Alive(GameObject* obj) const {
  // Searched for everywhere, not only under this dropdown's canvas: moved
  // to another canvas, the dropdown must still find and close the list it
  // opened, whose listeners point back at it.
  if (!obj || !gameObject() || !InScenes(engine(), obj) || obj->destroyed()) return nullptr;
  return obj;
}

bool Dropdown::isExpanded() const { return list() != nullptr; }

GameObject* Dropdown::list() const { return Alive(open_.value.list); }

void Dropdown::OnClick() {
  if (isExpanded()) Hide();
  else Show();
}

void Dropdown::Show() {
  if (isExpanded() || options.empty() || !IsInteractable()) return;
  Canvas* canvas = UiTree::RootCanvasOf(*gameObject());
  RectTransform* own = GetComponent<RectTransform>();
  if (!canvas || !own) return;
  Transform* root = canvas->transform();
  float s = canvas->scaleFactor();
  UiRect box = own->screenRect();
  // An anchor at the canvas's bottom-left makes the anchored position the
  // screen position in reference units.
  glm::vec2 lo = box.min / s, hi = box.max / s;
  float h = itemHeight > 0.0f ? itemHeight : hi.y - lo.y;
  float list_h = h * static_cast<float>(options.size());
  Text* cap = CaptionText();
  float font = cap ? cap->fontSize : h * 0.5f;

  // Created before the list, so the list comes later in the hierarchy and lies on top of it.
  GameObject* blocker = engine().CreateGameObject("Dropdown Blocker", root);
  blocker->AddComponent<RectTransform>()->StretchToParent();
  blocker->AddComponent<Image>()->color = glm::vec4(0.0f);
  blocker->AddComponent<Button>()->AddListener([this] { Hide(); });

  GameObject* list = engine().CreateGameObject("Dropdown List", root);
  auto* rt = list->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = glm::vec2(0.0f);
  // Opens downwards when the list fits there, or when it fits neither way. For a 400 unit list on
  // a 1920 high canvas, a box from 300 to 380 has no room below but ends at 780 above, so it opens
  // upwards.
  bool below = lo.y - list_h >= 0.0f || hi.y + list_h > canvas->size().y;
  rt->pivot = below ? glm::vec2(0.0f, 1.0f) : glm::vec2(0.0f, 0.0f);
  rt->sizeDelta = {hi.x - lo.x, list_h};
  rt->SetAnchoredPosition(below ? lo : glm::vec2(lo.x, hi.y));
  list->AddComponent<Image>()->color = listColor;
  for (int i = 0; i < static_cast<int>(options.size()); ++i) AddItem(*list, i, h, font);
  open_.value = {blocker, list};
}

GameObject* Dropdown::AddItem(GameObject& list, int index, float height, float font_size) {
  GameObject* item = engine().CreateGameObject("Item " + std::to_string(index), &list.transform());
  auto* rt = item->AddComponent<RectTransform>();
  // Anchored along the list's top edge at full width, so sizeDelta.x is 0; at height 80, item 2
  // sits at y = -160.
  rt->anchorMin = {0.0f, 1.0f};
  rt->anchorMax = {1.0f, 1.0f};
  rt->pivot = {0.5f, 1.0f};
  rt->sizeDelta = {0.0f, height};
  rt->SetAnchoredPosition({0.0f, -height * static_cast<float>(index)});
  item->AddComponent<Image>()->color = index == value_ ? selectedColor : itemColor;
  // Hide destroys the button whose listener is running, which works because the object is freed
  // only at the end of the frame.
  item->AddComponent<Button>()->AddListener([this, index] {
    SetValue(index);
    Hide();
  });
  GameObject* label = engine().CreateGameObject("Text", &item->transform());
  auto* lrt = label->AddComponent<RectTransform>();
  lrt->StretchToParent();
  lrt->sizeDelta = {-2.0f * font_size * 0.5f, 0.0f};  // a half-em margin each side
  auto* text = label->AddComponent<Text>();
  text->text = options[static_cast<size_t>(index)];
  text->fontSize = font_size;
  text->alignment = TextAlign::MiddleLeft;
  text->color = itemTextColor;
  text->raycastTarget = false;
  return item;
}

void Dropdown::Hide() {
  // Deactivated at once so the list stops drawing and catching taps this
  // frame; freed at the end of the frame.
  for (GameObject* obj : {Alive(open_.value.list), Alive(open_.value.blocker)}) {
    if (!obj) continue;
    obj->SetActive(false);
    engine().Destroy(obj);
  }
  open_.value = {};
}

// The open list hangs under the root canvas, not under this object, so it would stay on screen if
// it were not closed here.
void Dropdown::OnDisable() {
  Selectable::OnDisable();
  Hide();
}

const FieldList& Dropdown::Fields() {
  static const FieldList fields(Selectable::Fields(), "options", &Dropdown::options, "value", &Dropdown::value_,
                                "caption", &Dropdown::caption, "item_height", &Dropdown::itemHeight, "list_color",
                                &Dropdown::listColor, "item_color", &Dropdown::itemColor, "selected_color",
                                &Dropdown::selectedColor, "item_text_color", &Dropdown::itemTextColor);
  return fields;
}

// Clamped once the fields are in, since the prefab's value may lie outside its options; no
// listener is called.
void Dropdown::OnFieldsLoaded(JsonFields&) { value_ = Clamp(value_); }

}  // namespace heist
