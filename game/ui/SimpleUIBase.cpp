/*
 * Gives screens a name index of their widgets and one path for button presses. Awake calls Init,
 * where a derived screen runs Setup to fill the maps and hook the buttons, and only then adds its
 * callbacks. A press goes through CommonButtonCallback, which checks the lock and the cooldown
 * before it runs the callback stored under the button's name. Separately, Update turns touches
 * into a list of hit widget names for OnClickScreen and then calls Step.
 */
#include "game/ui/SimpleUIBase.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"
#include "game/app/NodeChecker.h"

namespace heist {

int32_t SimpleUIBase::btn_lock = 0;
bool SimpleUIBase::b_lock = false;

namespace {

template <typename Map, typename Widget>
void AddFirst(Map& map, const std::string& name, Widget* widget) {
  if (widget) map.emplace(name, widget);  // emplace keeps the first one under a name
}

template <typename Map>
auto FindIn(const Map& map, std::string_view name) -> typename Map::mapped_type {
  auto it = map.find(name);
  return it == map.end() ? nullptr : it->second;
}

template <typename Map>
void EraseFrom(Map& map, std::string_view name) {
  if (auto it = map.find(name); it != map.end()) map.erase(it);
}

}  // namespace

void SimpleUIBase::Awake() {
  // The counter is shared, so a waking screen ends the cooldown for the others too.
  btn_lock = 0;
  Init();
}

void SimpleUIBase::Update() {
  // A locked screen also skips Step and does not count the cooldown down.
  if (IsLock()) return;
  if (button_enable) {
    const Input& input = engine().input();
    if (input.GetMouseButtonDown(0)) CheckClickScreen(input.mousePosition);
    // The mouse reports only on the frame of the press, a touch on each frame it lasts, so
    // OnClickScreen must bear repeated calls.
    if (input.touchCount() > 0) CheckClickScreen(input.GetTouch(0).position);
  }
  // Each unlocked screen takes one off per update: with two of them, a cooldown of 10 is over
  // after five frames.
  if (btn_lock > 0) --btn_lock;
  Step();
}

void SimpleUIBase::Setup(int max_depth) {
  NodeChecker::run(transform(), max_depth, [this](Transform* node, Transform*, int) {
    SubCreateMap(&node->gameObject());
    return true;
  });
  for (auto& [name, button] : button_map) {
    // Clearing first keeps a second Setup from dispatching one press twice. Only indexed buttons
    // are hooked, so a second button with the same name gets no listener here.
    button->RemoveAllListeners();
    button->AddListener([this, name = name] { CommonButtonCallback(name); });
  }
}

void SimpleUIBase::SubCreateMap(GameObject* current) {
  const std::string& name = current->name();
  // Objects left with the toolkit's default names are decoration, not widgets.
  if (auto* b = current->GetComponent<Button>(); b && name != "Button") AddButton(name, b);
  // One object can enter several maps, such as a button that also carries an Image.
  if (auto* i = current->GetComponent<Image>(); i && name != "Panel") AddImage(name, i);
  if (auto* t = current->GetComponent<Text>(); t && name != "Text") AddText(name, t);
}

bool SimpleUIBase::AddButtonCallback(const std::string& btn_name, Callback callback) {
  if (!GetButton(btn_name)) return false;
  // emplace keeps the callback already stored under a name; the result is true even then, as it
  // tells only that the button exists.
  button_cb_map.emplace(btn_name, std::move(callback));
  return true;
}

Button* SimpleUIBase::GetButton(std::string_view n) const { return FindIn(button_map, n); }
Image* SimpleUIBase::GetImage(std::string_view n) const { return FindIn(image_map, n); }
Text* SimpleUIBase::GetText(std::string_view n) const { return FindIn(text_map, n); }
void SimpleUIBase::AddButton(const std::string& n, Button* b) { AddFirst(button_map, n, b); }
void SimpleUIBase::AddImage(const std::string& n, Image* i) { AddFirst(image_map, n, i); }
void SimpleUIBase::AddText(const std::string& n, Text* t) { AddFirst(text_map, n, t); }
void SimpleUIBase::RemoveButton(std::string_view n) { EraseFrom(button_map, n); }
void SimpleUIBase::RemoveImage(std::string_view n) { EraseFrom(image_map, n); }
void SimpleUIBase::RemoveText(std::string_view n) { EraseFrom(text_map, n); }

// Callbacks and button listeners stay, so a button that was hooked before still dispatches.
void SimpleUIBase::RemoveAll() {
  button_map.clear();
  image_map.clear();
  text_map.clear();
}

void SimpleUIBase::CommonButtonCallback(const std::string& btn_name) {
  if (IsLock() || btn_lock > 0) return;
  // Recorded even when the button has no callback or button_enable is false.
  last_button_name = btn_name;
  auto it = button_cb_map.find(btn_name);
  if (it == button_cb_map.end() || !button_enable || !it->second) return;
  // Copied first: a callback may replace its own map entry.
  Callback cb = it->second;
  cb();
  // Set after the call, so a screen that wakes inside the callback and zeroes the counter does not
  // cancel this cooldown.
  btn_lock = kPressCooldown;
}

void SimpleUIBase::CheckClickScreen(const glm::vec2& pos) {
  if (IsLock()) return;
  std::vector<std::string> hit_list;
  for (const UiRaycastResult& hit : UiTree::RaycastAll(engine(), pos)) {
    if (!hit.gameObject || !IsChildObject(hit.gameObject)) continue;
    const std::string& name = hit.gameObject->name();
    // Matching is by name, so an unindexed object that shares an indexed name counts as well.
    if (button_map.count(name) || image_map.count(name) || text_map.count(name)) hit_list.push_back(name);
  }
  // Called with an empty list too; HomeTop relies on that to notice a tap beside its widgets.
  OnClickScreen(hit_list);
}

bool SimpleUIBase::IsChildObject(const GameObject* target_object) const {
  // Starts at the object itself, so the screen's own root counts as its child.
  for (const Transform* t = target_object ? &target_object->transform() : nullptr; t; t = t->parent())
    if (t == transform()) return true;
  return false;
}

bool SimpleUIBase::SetButtonVisible(std::string_view btn_name, bool visible) {
  Button* b = GetButton(btn_name);
  if (!b) return false;
  // A hidden button stays in the index, so the same name can show it again.
  b->gameObject()->SetActive(visible);
  return true;
}

bool SimpleUIBase::SetTextString(std::string_view txt_name, const std::string& value) {
  Text* t = GetText(txt_name);
  if (!t) return false;
  t->text = value;
  return true;
}

}  // namespace heist
