#pragma once
// Input state for one frame as the game reads it. The platform backend (or
// a replayed script) fills it at the start of each frame. Screen positions
// are pixels with the origin at the bottom-left.
#include <glm/vec2.hpp>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace heist {

enum class KeyCode { None, Up, Down, Left, Right, W, A, S, D, Space, Escape, Return, B, Count };

// "up", "space", "escape", "w" ...; None for an unknown name.
KeyCode KeyFromName(std::string_view name);
const char* KeyName(KeyCode key);

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};
  TouchPhase phase = TouchPhase::Began;
};

struct SafeArea {
  float x = 0, y = 0, width = 0, height = 0;
};

class Input {
 public:
  // Screen
  int screenWidth = 1080;
  int screenHeight = 1920;
  SafeArea safeArea{0, 0, 1080, 1920};
  bool portrait() const { return screenHeight >= screenWidth; }

  // Touches held this frame.
  int touchCount() const { return static_cast<int>(touches.size()); }
  const Touch& GetTouch(int i) const { return touches.at(static_cast<size_t>(i)); }
  std::vector<Touch> touches;

  // Mouse button 0 (the only one the game uses; others are tracked too).
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  glm::vec2 mousePosition{0.0f};

  bool GetKey(KeyCode key) const { return keys_[Index(key)]; }
  bool GetKeyDown(KeyCode key) const { return keys_[Index(key)] && !prev_keys_[Index(key)]; }
  bool GetKeyUp(KeyCode key) const { return !keys_[Index(key)] && prev_keys_[Index(key)]; }

  // Backend side.
  void BeginFrame();  // remembers last frame's buttons and keys
  void SetKey(KeyCode key, bool down) { keys_[Index(key)] = down; }
  void SetMouseButton(int button, bool down);
  void SetScreen(int w, int h);

 private:
  static size_t Index(KeyCode k) { return static_cast<size_t>(k); }
  std::array<bool, static_cast<size_t>(KeyCode::Count)> keys_{};
  std::array<bool, static_cast<size_t>(KeyCode::Count)> prev_keys_{};
  std::array<bool, 3> mouse_{};
  std::array<bool, 3> prev_mouse_{};
};

}  // namespace heist
