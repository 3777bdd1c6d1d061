/*
 * Maps keys to names and back, and keeps the mouse, touch and screen state of one frame. Down and
 * Up queries compare the current buttons with the copy BeginFrame took, so BeginFrame must run
 * before a frame's new input is set.
 */
#include "engine/core/Input.h"

namespace heist {
namespace {

// Indexed by the KeyCode value, so the order must match the enum.
constexpr std::array<const char*, static_cast<size_t>(KeyCode::Count)> kNames = {
    "none", "up", "down", "left", "right", "w", "a", "s", "d", "space", "escape", "return", "b"};

bool ValidButton(int b) { return b >= 0 && b < 3; }

}  // namespace

KeyCode KeyFromName(std::string_view name) {
  for (size_t i = 1; i < kNames.size(); ++i)
    if (name == kNames[i]) return static_cast<KeyCode>(i);
  return KeyCode::None;
}

const char* KeyName(KeyCode key) { return kNames[static_cast<size_t>(key)]; }

bool Input::GetMouseButton(int b) const { return ValidButton(b) && mouse_[static_cast<size_t>(b)]; }
bool Input::GetMouseButtonDown(int b) const {
  return ValidButton(b) && mouse_[static_cast<size_t>(b)] && !prev_mouse_[static_cast<size_t>(b)];
}
bool Input::GetMouseButtonUp(int b) const {
  return ValidButton(b) && !mouse_[static_cast<size_t>(b)] && prev_mouse_[static_cast<size_t>(b)];
}

void Input::SetMouseButton(int b, bool down) {
  if (ValidButton(b)) mouse_[static_cast<size_t>(b)] = down;
}

void Input::BeginFrame() {
  // Only the copies change here: a held key stays down without a repeated event.
  prev_keys_ = keys_;
  prev_mouse_ = mouse_;
  // Ended touches leave the list; the rest become stationary until moved.
  std::erase_if(touches, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
  for (auto& t : touches) t.phase = TouchPhase::Stationary;
}

void Input::SetScreen(int w, int h) {
  screenWidth = w;
  screenHeight = h;
  // Overwrites any narrower safe area set earlier.
  safeArea = {0, 0, static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace heist
