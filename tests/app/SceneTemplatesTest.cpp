// A scene object places its listed templates as its children when it
// wakes; a path that names no template is left out with one log line.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/app/SceneTemplates.h"
#include "game/ui/Popup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace heist {
namespace {

TEST(SceneTemplatesTest, PlacesEachTemplateThatLoadsInListOrder) {
  Engine engine;
  engine.scenes().CreateScene("T");
  std::vector<std::string> lines;
  const int sink = Log::AddSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
  GameObject* layer = engine.CreateGameObject("LayerMap");
  layer->SetActive(false);
  auto* slots = layer->AddComponent<SceneTemplates>();
  slots->templates = {"ui/Popup", "ui/NoSuchScreen", "effect/Effect2D"};
  layer->SetActive(true);
  Log::RemoveSink(sink);

  ASSERT_EQ(layer->transform().childCount(), 2);
  EXPECT_EQ(layer->transform().GetChild(0)->gameObject().name(), "Popup");
  EXPECT_EQ(layer->transform().GetChild(1)->gameObject().name(), "Effect2D");
  // The placed screen woke with the placement: it is bound already.
  EXPECT_NE(engine.FindComponent<Popup>("Popup"), nullptr);
  int named = 0;
  for (const std::string& l : lines) named += l.find("\"ui/NoSuchScreen\" names no template") != std::string::npos;
  EXPECT_EQ(named, 1);
}

}  // namespace
}  // namespace heist
