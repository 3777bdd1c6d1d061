/*
 * Keeps the target graphic's tint in step with the widget's state. SetPressed stores the flag and
 * ApplyTint picks the colour; as Update applies it again, a change to `interactable` or to a
 * canvas group shows without any notification.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiTree.h"

namespace heist {

bool Selectable::IsInteractable() const {
  return interactable && enabled() && !destroyed() && gameObject() && gameObject()->activeInHierarchy() &&
         UiTree::GroupsInteractable(*gameObject());
}

Graphic* Selectable::target() const {
  if (!gameObject()) return nullptr;
  if (targetGraphic.empty()) return GetComponent<Graphic>();
  Transform* t = transform()->Find(targetGraphic);
  return t ? t->gameObject().GetComponent<Graphic>() : nullptr;
}

void Selectable::SetPressed(bool pressed) {
  pressed_.value = pressed;
  ApplyTint();
}

void Selectable::ApplyTint() {
  Graphic* g = target();
  if (!g) return;
  // Being disabled outranks being pressed, so a widget switched off while held shows the disabled
  // tint.
  if (!IsInteractable()) g->SetTint(disabledColor);
  else g->SetTint(pressed_.value ? pressedColor : normalColor);
}

void Selectable::OnDisable() {
  // Drops the event system's held pointer, so that a later release cannot click this widget. White
  // then leaves the graphic's own colour unchanged.
  if (auto* es = engine().Service<UiEventSystem>()) es->Forget(this);
  pressed_.value = false;
  if (Graphic* g = target()) g->SetTint(glm::vec4(1.0f));
}

const FieldList& Selectable::Fields() {
  static const FieldList fields("interactable", &Selectable::interactable, "target_graphic", &Selectable::targetGraphic,
                                "normal_color", &Selectable::normalColor, "pressed_color", &Selectable::pressedColor,
                                "disabled_color", &Selectable::disabledColor);
  return fields;
}

}  // namespace heist
