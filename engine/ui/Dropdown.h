#pragma once
// A choice among a list of option strings. A click opens a list of the
// options below the dropdown (above it when there is no room below) on top
// of its canvas, behind which a transparent blocker covers the screen; a
// click on an option chooses it and closes the list, a click elsewhere only
// closes it. The caption Text shows the chosen option.
//
// Prefab fields (besides those of Selectable): "options" (list of strings),
// "value" (int, 0), "caption" (path to the caption Text, "Label"),
// "item_height" (reference units, 0 = the dropdown's own height),
// "list_color", "item_color", "selected_color", "item_text_color".
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiTransient.h"

#include <glm/vec4.hpp>

#include <string>
#include <vector>

namespace heist {

class Canvas;
class Text;

class Dropdown : public ComponentOf<Dropdown, Selectable> {
 public:
  static constexpr const char* kTypeName = "Dropdown";

  std::vector<std::string> options;
  std::string caption = "Label";
  float itemHeight = 0.0f;
  glm::vec4 listColor{1.0f};
  glm::vec4 itemColor{1.0f};
  glm::vec4 selectedColor{0.8f, 0.87f, 1.0f, 1.0f};
  glm::vec4 itemTextColor{0.196f, 0.196f, 0.196f, 1.0f};

  // Called with the new index when a choice changes the value.
  UiEvent<int> onValueChanged;

  int value() const { return value_; }
  // Clamped to the options; notifies only when the value changes.
  void SetValue(int v);
  void SetValueWithoutNotify(int v);
  void AddOptions(const std::vector<std::string>& more);
  void ClearOptions();
  // Writes the chosen option into the caption.
  void RefreshShownValue();

  void Show();
  void Hide();
  bool isExpanded() const;
  // The open option list (children "Item 0", "Item 1" ...), or none.
  GameObject* list() const;

  void OnClick() override;
  void Awake() override { RefreshShownValue(); }
  void OnDisable() override;
  static const FieldList& Fields();
  void OnFieldsLoaded(JsonFields& f) override;

 private:
  struct Open {
    GameObject* blocker = nullptr;
    GameObject* list = nullptr;
  };
  int Clamp(int v) const;
  Text* CaptionText() const;
  // `obj` if it is still in a scene and not destroyed, else none. The list
  // lives outside the dropdown, so it may have been cleared away.
  GameObject* Alive(GameObject* obj) const;
  GameObject* AddItem(GameObject& list, int index, float height, float font_size);

  int value_ = 0;
  UiTransient<Open> open_;
};

}  // namespace heist
