#pragma once
// Base of every screen: a component on the root of a UI subtree that indexes
// the subtree's buttons, images and texts by object name, routes every
// button through one dispatcher keyed by that name, and reports each frame
// which of its named widgets lie under a touch. A process-wide lock and a
// short process-wide cooldown after each dispatched press keep screens from
// reacting while something modal runs, or twice to one tap.
#include "engine/core/Component.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace heist {

class Button;
class GameObject;
class Image;
class Text;

class SimpleUIBase : public Component {
 public:
  using Callback = std::function<void()>;

  bool button_enable = true;
  std::string last_button_name;
  // Frames left in the press cooldown, shared by all screens.
  static int32_t btn_lock;
  // Locks every screen whose IsLock() is the base one.
  static bool b_lock;
  std::map<std::string, Button*, std::less<>> button_map;
  std::map<std::string, Image*, std::less<>> image_map;
  std::map<std::string, Text*, std::less<>> text_map;
  std::map<std::string, Callback, std::less<>> button_cb_map;

  // Frames of cooldown after a dispatched press.
  static constexpr int32_t kPressCooldown = 10;

  virtual void Init() {}
  virtual void Step() {}
  virtual bool IsLock() { return b_lock; }
  virtual void OnClickScreen(const std::vector<std::string>& /*hit_list*/) {}

  void Setup(int max_depth);
  bool AddButtonCallback(const std::string& btn_name, Callback callback);
  Button* GetButton(std::string_view btn_name) const;
  Image* GetImage(std::string_view img_name) const;
  Text* GetText(std::string_view txt_name) const;
  void AddButton(const std::string& btn_name, Button* btn);
  void AddImage(const std::string& img_name, Image* img);
  void AddText(const std::string& txt_name, Text* txt);
  void RemoveButton(std::string_view btn_name);
  void RemoveImage(std::string_view img_name);
  void RemoveText(std::string_view txt_name);
  void RemoveAll();
  void CommonButtonCallback(const std::string& btn_name);
  void CheckClickScreen(const glm::vec2& pos);
  bool IsChildObject(const GameObject* target_object) const;
  static void SetLock(bool b) { b_lock = b; }
  void SubCreateMap(GameObject* current);

  // Shows or hides the object of an indexed button; false when there is none.
  bool SetButtonVisible(std::string_view btn_name, bool visible);
  // Sets an indexed text's string; false when there is none.
  bool SetTextString(std::string_view txt_name, const std::string& value);

  void Awake() override;
  void Update() override;
};

}  // namespace heist
