/*
 * Lays out a fixed table of colour swatches and labels as UI objects under one canvas, filling
 * rows left to right, then down. Colours come straight from the painter's palette, so a change
 * there shows here too. Nothing is kept after the build; the objects belong to the given parent's
 * hierarchy.
 */
#include "game/develop/MapCheckLegend.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/develop/MapCheckPainter.h"

#include <glm/vec4.hpp>

#include <array>

namespace heist {
namespace {

struct Entry {
  const char* label;
  glm::vec4 color;
};

constexpr int kColumns = 4;
constexpr float kCellW = 1080.0f / kColumns;
constexpr float kCellH = 40.0f;
constexpr float kSwatch = 26.0f;
constexpr float kTopPad = 15.0f;

GameObject* Rect(Engine& engine, Transform* parent, const char* name, glm::vec2 pos, glm::vec2 size) {
  GameObject* obj = engine.CreateGameObject(name, parent);
  auto* rt = obj->AddComponent<RectTransform>();
  // Anchor and pivot both sit at the top left, so positions count from the parent's corner and y
  // goes negative downwards.
  rt->anchorMin = rt->anchorMax = {0.0f, 1.0f};
  rt->pivot = {0.0f, 1.0f};
  rt->sizeDelta = size;
  rt->SetAnchoredPosition(pos);
  return obj;
}

}  // namespace

void MapCheckLegend::Build(Engine& engine, Transform* parent) {
  using P = MapCheckPainter;
  // Guards cycle through four reds; only the first is shown. Fifteen entries fill four rows,
  // ending at 15 + 4 * 40 = 175, inside the 190 of kHeight; a fifth row would end at 215 and
  // overrun it.
  const std::array<Entry, 15> entries = {{{"start", P::kStart},
                                          {"guard, patrol", P::GuardColor(0)},
                                          {"treasure", P::kTreasure},
                                          {"key", P::kKey},
                                          {"door", P::kDoor},
                                          {"hole", P::kHole},
                                          {"weight", P::kHeavy},
                                          {"weight zone", P::kHeavyFootprint},
                                          {"spike", P::kSpike},
                                          {"laser", P::kLaser},
                                          {"turret", P::kTurret},
                                          {"pusher", P::kAnim},
                                          {"moving floor", P::kMove},
                                          {"goal", P::kGoal},
                                          {"camera centre", P::kCameraCenter}}};
  GameObject* ui = engine.CreateGameObject("MapCheckLegend", parent);
  ui->AddComponent<Canvas>();
  for (size_t i = 0; i < entries.size(); ++i) {
    const float x = static_cast<float>(i % kColumns) * kCellW + 20.0f;
    // Entry 6 falls in column 2, row 1: x = 560, y = -55.
    const float y = -kTopPad - static_cast<float>(i / kColumns) * kCellH;
    // Dropping by 7 centres the 26-unit swatch in its 40-unit row.
    GameObject* swatch = Rect(engine, &ui->transform(), "swatch", {x, y - 7.0f}, {kSwatch, kSwatch});
    auto* image = swatch->AddComponent<Image>();
    image->color = entries[i].color;
    image->raycastTarget = false;
    // The width of 214 ends the label exactly at its cell's right edge.
    GameObject* label = Rect(engine, &ui->transform(), "label", {x + kSwatch + 10.0f, y}, {kCellW - kSwatch - 30.0f, kCellH});
    auto* text = label->AddComponent<Text>();
    text->text = entries[i].label;
    text->fontSize = 26.0f;
    text->color = {0.9f, 0.9f, 0.9f, 1.0f};
    text->alignment = TextAlign::MiddleLeft;
    text->raycastTarget = false;
  }
}

}  // namespace heist
