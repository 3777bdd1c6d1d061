/*
 * Turns touch or mouse input into presses and clicks, following one pointer at a time. Process
 * runs before Update as a small state machine: Press remembers the topmost selectable, and Release
 * clicks it only if it is still topmost there. A selectable being disabled calls Forget, so the
 * remembered pointer is dropped.
 */
#include "engine/ui/UiEventSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiTree.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace heist {

// An existing service is returned early, so repeated calls do not add a second frame hook.
UiEventSystem& UiEventSystem::Ensure(Engine& engine) {
  if (UiEventSystem* es = engine.Service<UiEventSystem>()) return *es;
  auto es = std::make_shared<UiEventSystem>(engine);
  engine.SetService<UiEventSystem>(es);
  // Weak: the hook must not outlive a service someone replaced.
  std::weak_ptr<UiEventSystem> weak = es;
  engine.AddFrameHook(Engine::Phase::PreUpdate, [weak] {
    if (auto self = weak.lock()) self->Process();
  });
  return *es;
}

Selectable* UiEventSystem::SelectableFor(GameObject* obj) {
  for (Transform* t = obj ? &obj->transform() : nullptr; t; t = t->parent()) {
    std::vector<Selectable*> found;
    t->gameObject().GetComponents(found);
    // `interactable` is not checked here, so a widget that is switched off still stops the search
    // and shields any selectable further up.
    for (Selectable* s : found)
      if (s->enabled()) return s;
  }
  return nullptr;
}

Selectable* UiEventSystem::TopSelectable(const glm::vec2& pos) {
  auto hits = UiTree::RaycastAll(engine_, pos);
  // Just the front hit counts: a graphic with no selectable on it or above it swallows the tap.
  return hits.empty() ? nullptr : SelectableFor(hits.front().gameObject);
}

void UiEventSystem::Process() {
  const Input& in = engine_.input();
  glm::ivec2 screen(in.screenWidth, in.screenHeight);
  if (screen != last_screen_) {
    // Re-place every rectangle now, so Update reads positions for the new size.
    last_screen_ = screen;
    std::vector<UiElement> placed;
    UiTree::Collect(engine_, placed);
  }
  switch (pointer_) {
    case Pointer::None:
      if (!in.touches.empty()) {
        const Touch& t = in.touches.front();
        // A touch already held when the UI appeared is not a press, nor is
        // its end a tap.
        if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary) {
          // Remembered so that this finger's later Ended is ignored, while an Ended from another
          // finger still counts as a whole tap.
          stale_finger_ = t.fingerId;
          return;
        }
        if (t.phase == TouchPhase::Ended && t.fingerId == stale_finger_) {
          stale_finger_ = -1;
          return;
        }
        stale_finger_ = -1;
        pointer_ = Pointer::Touch;
        finger_ = t.fingerId;
        last_pos_ = t.position;
        Press(t.position);
        // Down and up within one frame: a whole tap.
        if (t.phase == TouchPhase::Ended) Release(t.position);
      } else if (in.GetMouseButtonDown(0)) {
        pointer_ = Pointer::Mouse;
        Press(in.mousePosition);
      }
      return;
    case Pointer::Touch: {
      auto it = std::find_if(in.touches.begin(), in.touches.end(), [&](const Touch& t) { return t.fingerId == finger_; });
      // The finger vanished without an Ended, so its last known position stands in for the release
      // point.
      if (it == in.touches.end()) return Release(last_pos_);
      if (it->phase == TouchPhase::Began) {
        // Lifted and put down again within one frame: two presses.
        Release(last_pos_);
        // Release has reset the state to None, so it must be set again or the new press would not
        // be followed.
        pointer_ = Pointer::Touch;
        Press(it->position);
      }
      last_pos_ = it->position;
      if (it->phase == TouchPhase::Ended) Release(it->position);
      return;
    }
    case Pointer::Mouse:
      if (!in.GetMouseButton(0)) Release(in.mousePosition);
      return;
  }
}

void UiEventSystem::Press(const glm::vec2& pos) {
  pressed_ = TopSelectable(pos);
  // A selectable that is not interactable is remembered but not tinted; Release checks again
  // before clicking.
  if (pressed_ && pressed_->IsInteractable()) pressed_->SetPressed(true);
}

void UiEventSystem::Release(const glm::vec2& pos) {
  // State is cleared before OnClick runs, so a handler that disables the widget finds no press
  // left to forget.
  pointer_ = Pointer::None;
  Selectable* was = pressed_;
  pressed_ = nullptr;
  if (!was) return;
  was->SetPressed(false);
  if (TopSelectable(pos) == was && was->IsInteractable()) was->OnClick();
}

void UiEventSystem::Forget(Selectable* s) {
  if (pressed_ == s) pressed_ = nullptr;
}

}  // namespace heist
