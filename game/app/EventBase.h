#pragma once
// Base of the scripted stage starts: binds the play camera, the player and
// guard controllers and the items when it is set up, and offers the pieces
// both scripts share (placing a character's model and shadow, a call for
// every guard, the tap test that ignores taps on buttons and on the
// publisher's dialogs). The application flow steps an event once per game
// step until IsEnd.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <functional>
#include <optional>

namespace heist {

class BasicCharacter;
class Engine;
class FrontScreen;
class FrontUI;
class GameObject;
class MapObject;
class NPCController;
class NpcAI;
class PCController;
class TopViewCamera;

class EventBase {
 public:
  using CheckFunc = std::function<bool(GameObject*)>;

  explicit EventBase(Engine& engine) : engine_(engine) {}
  virtual ~EventBase() = default;
  EventBase(const EventBase&) = delete;
  EventBase& operator=(const EventBase&) = delete;

  virtual void Init() {}
  virtual bool IsEnd() { return true; }
  virtual void Step() {}

  void Setup();
  static void MoveCharacter(BasicCharacter& character, const glm::vec3& pos, const glm::quat& rot, float shadow_scl);
  void NPCAllFunc(const std::function<void(NpcAI&)>& fnc);
  // A tap this frame (first touch, else a mouse press) whose every hit
  // interface object passes `check_func` (CheckFuncButton when empty).
  bool CheckTap(const CheckFunc& check_func = nullptr);
  // False under the publisher menu or the review dialog, else true unless
  // the object is a button.
  static bool CheckFuncButton(GameObject* object);

  TopViewCamera* tv_cameta = nullptr;
  PCController* pc_ctrl = nullptr;
  NPCController* npc_ctrl = nullptr;
  MapObject* map_object = nullptr;
  // The last tap position tested; none before the first test.
  std::optional<glm::vec2> pointer;

 protected:
  Engine& engine() { return engine_; }
  // The pieces both scripts share; `c` is the state's step count.
  void DropPlayer(int c);
  void DropGuards(int c);
  void EventShot(float at_height);
  void BlendBack(int frames);
  void SetPlayerAnim(const char* name, bool value);
  // The first step of the player's entry: title logo on the first start
  // since launch, HUD and stage number on without input, the publisher
  // menu and its button off, the ad banner at the bottom.
  static void OpenStartScreens(FrontScreen* front, FrontUI* ui, bool b_first_play,
                               const std::function<void(bool)>& banner_visible);
  // One step of the wait for the tap that starts play; true when it came.
  bool TapWait(int c, FrontScreen* front, FrontUI* ui, bool b_first_play, bool need_review,
               const std::function<void(bool)>& banner_visible);

 private:
  Engine& engine_;
};

}  // namespace heist
