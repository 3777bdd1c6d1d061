#pragma once
// A string drawn inside the object's rectangle.
//
// Prefab fields (besides "color", default dark grey [0.196, 0.196, 0.196, 1],
// and "raycast_target"): "text" (string), "font_size" (float, reference
// units, 32), "alignment" (one of "UpperLeft", "UpperCenter", "UpperRight",
// "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft", "LowerCenter",
// "LowerRight"; default "MiddleCenter"), "wrap" (bool, true: lines wrap at
// the rectangle's width).
#include "engine/ui/Graphic.h"

#include <optional>
#include <string>
#include <string_view>

namespace heist {

class Text : public ComponentOf<Text, Graphic> {
 public:
  static constexpr const char* kTypeName = "Text";

  Text() { color = {0.196f, 0.196f, 0.196f, 1.0f}; }

  std::string text;
  float fontSize = 32.0f;
  TextAlign alignment = TextAlign::MiddleCenter;
  bool wrap = true;

  static std::optional<TextAlign> AlignFromName(std::string_view name);
  static const char* AlignName(TextAlign align);

  void AppendDrawItems(const UiElement& element, std::vector<UiDrawItem>& out) override;
  static const FieldList& Fields();
  static void ReadAlignment(JsonFields& f, const char* key, TextAlign& out);
};

}  // namespace heist
