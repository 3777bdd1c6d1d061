#pragma once
// A developer view's titled column of buttons, stacked down from the top of
// the 1080 x 1920 reference screen, and the plain white label every
// developer button and bar carries.
#include <functional>
#include <string>

namespace heist {

class Engine;
class GameObject;
class Scene;
class Text;

class DevelopButtonList {
 public:
  static constexpr float kButtonPitch = 135.0f;

  // Puts the title `view` at `titleY` on `ui` (a canvas); the first button
  // goes `firstTop` below the top. `view` also names the view in the log.
  DevelopButtonList(Engine& engine, GameObject* ui, const std::string& view, float titleY, float firstTop);

  // Adds a button under the last one and logs it with its 1-based row, so a
  // scripted run can tell which row to tap.
  GameObject* Add(const std::string& label, std::function<void()> action);

  // White text filling `parent` that lets taps through to the button under it.
  static Text* AddLabel(Engine& engine, GameObject* parent, const std::string& text, float size);

  // A dark bar 110 high across the top of a canvas of its own, named
  // `canvas_name`, that sorts above every screen; a view puts its own
  // controls on it.
  static GameObject* AddTopBar(Engine& engine, Scene& scene, const std::string& canvas_name);

 private:
  Engine& engine_;
  GameObject* ui_;
  std::string view_;
  float firstTop_;
  int row_ = 0;
};

}  // namespace heist
