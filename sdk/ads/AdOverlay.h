#pragma once
// What the simulated SDK draws over the game with the engine's UI: the
// full-screen test advert (a coloured card with "Test Ad", the format and
// unit id, a countdown, and a close button once the countdown ends) and the
// banner and rectangle strips. Everything lives in the scenes' persistent
// part on canvases sorted above any game screen, laid out in screen pixels.
#include "sdk/ads/AdTypes.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace heist {
class Engine;
class GameObject;
class Text;
class Canvas;
}  // namespace heist

namespace heist::ads {

class AdOverlay {
 public:
  // Above every screen of the game.
  static constexpr int kFullScreenSortOrder = 32000;
  static constexpr int kStripSortOrder = 31000;

  AdOverlay(Engine& engine, float device_scale);

  // Shows the advert; false while another is up. `on_close` runs when the
  // close button is pressed.
  bool Open(AdFormat format, const std::string& unit, int64_t now, int64_t length, std::function<void()> on_close);
  void Close();
  bool isOpen() const { return open_; }
  bool closeButtonShown() const;
  // The close button's centre in screen pixels (origin bottom-left).
  glm::vec2 closeButtonCenter() const;

  // Strips: `size` in dp; a click on one calls `on_click`.
  int AddStrip(AdFormat format, const std::string& unit, AdSize size, std::function<void()> on_click);
  void PlaceStrip(int id, AdPosition anchor);
  void PlaceStrip(int id, int x_dp, int y_dp);
  void ShowStrip(int id, bool shown);
  void RemoveStrip(int id);
  bool stripShown(int id) const;
  // The strip's screen rectangle: bottom-left and size in pixels.
  glm::vec2 stripOrigin(int id) const;
  glm::vec2 stripSize(int id) const;

  void SetDeviceScale(float s) { scale_ = s; }
  // Countdown, close button and layout for the current screen size.
  void Update(int64_t now);

 private:
  struct Strip {
    int id = 0;
    GameObject* root = nullptr;
    AdSize size;
    bool by_anchor = true;
    AdPosition anchor = AdPosition::Top;
    int x_dp = 0, y_dp = 0;
    bool shown = false;
  };
  GameObject* MakeCanvas(const std::string& name, int sort_order);
  void BuildFullScreen();
  void LayoutStrip(Strip& s);
  void Forget(GameObject* obj);
  glm::vec2 Screen() const;

  Engine& engine_;
  float scale_;
  GameObject* full_ = nullptr;
  GameObject* card_ = nullptr;
  GameObject* close_button_ = nullptr;
  Text* info_ = nullptr;
  Text* countdown_ = nullptr;
  bool open_ = false;
  AdFormat format_ = AdFormat::Interstitial;
  int64_t opened_at_ = 0;
  int64_t length_ = 0;
  std::function<void()> on_close_;
  std::map<int, Strip> strips_;
  int next_strip_ = 1;
};

}  // namespace heist::ads
