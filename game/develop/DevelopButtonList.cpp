/*
 * Builds the plain widgets of the developer screens: a title with a column of buttons under it,
 * and a bar across the top. The constructor places the title, then each Add call takes the next
 * row and hangs the action on a new button. The label helper is shared by titles and buttons.
 */
#include "game/develop/DevelopButtonList.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <utility>

namespace heist {

DevelopButtonList::DevelopButtonList(Engine& engine, GameObject* ui, const std::string& view, float titleY,
                                     float firstTop)
    : engine_(engine), ui_(ui), view_(view), firstTop_(firstTop) {
  GameObject* title = engine.CreateGameObject("Title", &ui->transform());
  auto* trt = title->AddComponent<RectTransform>();
  trt->anchorMin = trt->anchorMax = {0.5f, 1.0f};
  trt->sizeDelta = {1000, 100};
  trt->SetAnchoredPosition({0, titleY});
  AddLabel(engine, title, view, 64);
}

GameObject* DevelopButtonList::Add(const std::string& label, std::function<void()> action) {
  // Rows are handed out in call order and not reused, so destroying a button leaves its gap.
  int row = row_++;
  GameObject* button = engine_.CreateGameObject("Button_" + label, &ui_->transform());
  auto* rt = button->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = {0.5f, 1.0f};
  rt->sizeDelta = {700, 110};
  // Offsets run downward from the top edge, hence the minus. With a first top of 300, the third
  // button has row 2 and sits at -(300 + 2 * 135) = -570. Buttons are 110 high, so 25 stays free
  // between them.
  rt->SetAnchoredPosition({0, -(firstTop_ + kButtonPitch * static_cast<float>(row))});
  auto* face = button->AddComponent<Image>();
  face->color = {0.2f, 0.45f, 0.75f, 1};
  face->cornerRadius = 30;
  button->AddComponent<Button>()->AddListener(std::move(action));
  AddLabel(engine_, button, label, 48);
  Log::Info("{}: button {} '{}'", view_, row + 1, label);
  return button;
}

Text* DevelopButtonList::AddLabel(Engine& engine, GameObject* parent, const std::string& text, float size) {
  GameObject* label = engine.CreateGameObject("Label", &parent->transform());
  label->AddComponent<RectTransform>()->StretchToParent();
  auto* t = label->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->color = {1, 1, 1, 1};
  t->raycastTarget = false;
  return t;
}

GameObject* DevelopButtonList::AddTopBar(Engine& engine, Scene& scene, const std::string& canvas_name) {
  GameObject* canvas = engine.CreateGameObjectIn(scene, canvas_name);
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>()->sortOrder = 500;
  GameObject* bar = engine.CreateGameObject("Bar", &canvas->transform());
  auto* rt = bar->AddComponent<RectTransform>();
  rt->anchorMin = {0.0f, 1.0f};
  rt->anchorMax = {1.0f, 1.0f};
  rt->sizeDelta = {0, 110};
  // The position is that of the bar's centre, so half its height of 110 brings its upper edge
  // level with the top of the screen.
  rt->SetAnchoredPosition({0, -55});
  bar->AddComponent<Image>()->color = {0, 0, 0, 0.7f};
  return bar;
}

}  // namespace heist
