#pragma once
// Turns the pointer into button clicks, once per frame before Update so
// that game code sees a click's effects in the same frame. One per engine,
// held as an engine service; the first Canvas that wakes installs it (a
// frame hook at Phase::PreUpdate), so a scene needs no extra object.
//
// The pointer is touch 0 (a touch that begins while nothing is held) or,
// without touches, mouse button 0. Only one pointer is followed at a time.
// A press goes to the selectable owning the topmost ray-cast target under
// it; the release clicks that selectable if the topmost target under the
// release belongs to it too and it is interactable then. When the screen
// size changes, every UI rectangle is placed again before Update.
#include <glm/ext/vector_int2.hpp>
#include <glm/vec2.hpp>

namespace heist {

class Engine;
class GameObject;
class Selectable;

class UiEventSystem {
 public:
  explicit UiEventSystem(Engine& engine) : engine_(engine) {}

  // The engine's event system, installed on first use.
  static UiEventSystem& Ensure(Engine& engine);
  // The enabled selectable on `obj` or its nearest ancestor with one.
  static Selectable* SelectableFor(GameObject* obj);

  // One frame of pointer handling.
  void Process();
  Selectable* pressed() const { return pressed_; }
  bool pointerHeld() const { return pointer_ != Pointer::None; }
  // Drops a press on a selectable that is going away.
  void Forget(Selectable* s);

 private:
  enum class Pointer { None, Touch, Mouse };
  void Press(const glm::vec2& pos);
  void Release(const glm::vec2& pos);
  Selectable* TopSelectable(const glm::vec2& pos);

  Engine& engine_;
  Pointer pointer_ = Pointer::None;
  int finger_ = 0;
  int stale_finger_ = -1;  // held since before we saw it go down
  glm::vec2 last_pos_{0.0f};
  glm::ivec2 last_screen_{-1, -1};
  Selectable* pressed_ = nullptr;
};

}  // namespace heist
