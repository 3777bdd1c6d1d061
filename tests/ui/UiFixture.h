#pragma once
// A headless engine with a 1080 x 1920 screen and helpers to build small UI
// trees and drive taps through the engine's input, frame by frame.
#include "engine/core/Engine.h"
#include "engine/core/InputScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace heist::test {

class UiFixture : public ::testing::Test {
 public:
  Engine engine;

  void SetUp() override { engine.input().SetScreen(1080, 1920); }

  GameObject* MakeCanvas(const std::string& name = "Canvas", int sort_order = 0) {
    GameObject* obj = engine.CreateGameObject(name);
    obj->AddComponent<RectTransform>();
    obj->AddComponent<Canvas>()->sortOrder = sort_order;
    return obj;
  }

  // A fixed-size box centred on `anchor` of its parent, pivot at its centre.
  RectTransform* MakeRect(const std::string& name, GameObject* parent, glm::vec2 pos, glm::vec2 size,
                          glm::vec2 anchor = glm::vec2(0.5f)) {
    GameObject* obj = engine.CreateGameObject(name, &parent->transform());
    auto* rt = obj->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(pos);
    return rt;
  }

  Image* MakeImage(const std::string& name, GameObject* parent, glm::vec2 pos, glm::vec2 size) {
    return MakeRect(name, parent, pos, size)->gameObject()->AddComponent<Image>();
  }

  Button* MakeButton(const std::string& name, GameObject* parent, glm::vec2 pos, glm::vec2 size) {
    GameObject* obj = MakeImage(name, parent, pos, size)->gameObject();
    return obj->AddComponent<Button>();
  }

  // One frame with these input events applied first.
  void Step(const std::vector<InputEvent>& events = {}) {
    engine.input().BeginFrame();
    for (const InputEvent& e : events) InputScript::ApplyEvent(e, engine.input());
    engine.Frame(1.0f / 60.0f);
  }
  static InputEvent TouchDown(glm::vec2 p) { return {InputEvent::Kind::TouchDown, p.x, p.y, 0}; }
  static InputEvent TouchUp(glm::vec2 p) { return {InputEvent::Kind::TouchUp, p.x, p.y, 0}; }
  static InputEvent MouseDown(glm::vec2 p) { return {InputEvent::Kind::MouseDown, p.x, p.y, 0}; }
  static InputEvent MouseUp(glm::vec2 p) { return {InputEvent::Kind::MouseUp, p.x, p.y, 0}; }

  // Finger down on one frame, up on the next.
  void Tap(glm::vec2 down, glm::vec2 up) {
    Step({TouchDown(down)});
    Step({TouchUp(up)});
  }
  void Tap(glm::vec2 at) { Tap(at, at); }

  std::vector<std::string> HitNames(glm::vec2 p) {
    std::vector<std::string> names;
    for (const auto& hit : UiTree::RaycastAll(engine, p)) names.push_back(hit.gameObject->name());
    return names;
  }
};

}  // namespace heist::test
