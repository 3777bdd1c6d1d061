/*
 * Maps alignment names to TextAlign and back for prefab loading, and packs a laid-out string into
 * one draw item.
 */
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <array>

namespace heist {

namespace {

// The order must match TextAlign's values, because an index is cast straight to the enum and back:
// "MiddleCenter" at index 4 becomes TextAlign 4.
constexpr std::array<const char*, 9> kAlignNames = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                    "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                    "LowerLeft",  "LowerCenter",  "LowerRight"};

}  // namespace

std::optional<TextAlign> Text::AlignFromName(std::string_view name) {
  for (size_t i = 0; i < kAlignNames.size(); ++i)
    if (name == kAlignNames[i]) return static_cast<TextAlign>(i);
  return std::nullopt;
}

const char* Text::AlignName(TextAlign align) { return kAlignNames[static_cast<size_t>(align)]; }

void Text::AppendDrawItems(const UiElement& e, std::vector<UiDrawItem>& out) {
  UiDrawItem item;
  item.kind = UiDrawItem::Kind::Text;
  item.min = e.screen.min;
  item.max = e.screen.max;
  item.color = DrawColor(e.alpha);
  item.text = text;
  // Reference units become screen pixels: size 32 at a scale of 0.5 draws at 16.
  item.font_size = fontSize * e.pixelScale;
  item.align = alignment;
  item.wrap = wrap;
  out.push_back(std::move(item));
}

void Text::ReadAlignment(JsonFields& f, const char* key, TextAlign& out) {
  // A missing key leaves `out` as it was, so the default alignment stands; an unknown name also
  // leaves it, but fails the load with a message.
  if (!f.Has(key)) return;
  std::string name;
  f.Field(key, name);
  if (!f.ok()) return;
  if (auto a = AlignFromName(name))
    out = *a;
  else
    f.Fail(fmt::format("field '{}': unknown alignment '{}'", key, name));
}

const FieldList& Text::Fields() {
  static const FieldList fields(Graphic::Fields(), "text", &Text::text, "font_size", &Text::fontSize, "wrap",
                                &Text::wrap, "alignment", &Text::alignment, ReadAlignment);
  return fields;
}

}  // namespace heist
