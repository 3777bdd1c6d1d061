#pragma once
// A tappable widget: a press and a release over the same button call its
// click listeners once, when it is interactable. Listeners added at run
// time are not copied by Instantiate (they belong to whoever added them).
//
// Prefab fields: those of Selectable.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

#include <functional>

namespace heist {

class Button : public ComponentOf<Button, Selectable> {
 public:
  static constexpr const char* kTypeName = "Button";

  UiEvent<> onClick;

  void AddListener(std::function<void()> fn) { onClick.AddListener(std::move(fn)); }
  void RemoveAllListeners() { onClick.RemoveAllListeners(); }
  int listenerCount() const { return onClick.listenerCount(); }

  void OnClick() override { onClick.Invoke(); }
};

}  // namespace heist
