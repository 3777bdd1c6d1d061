#pragma once
// One in-process run of a stage in the "PlayCheck" developer view or the
// game's "MainScene", driven through the same input state the heist binary
// fills from an --input script: each frame the session applies that
// frame's events, then runs one engine frame of 1/60 s (one game step). The
// bot reads the outcome and the characters, items and traps from the live
// scene between frames.
//
// The main scene plays only after its stage-start event (title, tap to
// start, the tutorials on a fresh install, the review prompt on its stage):
// FindLeadIn taps until the player is in play and nothing pauses it, and
// gives the frames and taps that took; PlayLeadIn replays them in later
// sessions.
//
// With a data folder the session starts from a fresh install there (the
// folder emptied first), as each replay is checked; without one it uses
// the default folder as it finds it.
//
// A blind session switches the guards' sight and the player's deaths off
// before the first step: guards then walk their patrols exactly as they do
// while nobody is seen, which is what the planner predicts from.
#include "engine/core/Engine.h"
#include "engine/core/InputScript.h"
#include "tools/bot/KeyPlan.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace heist {

class GameStageConfig;
class MapGimmick;
class MapObject;
class NPCController;
class PCController;
class WallCollision;

class BotSession {
 public:
  // The end of a run as the referee logs it.
  enum class Outcome { Running, Cleared, Caught, Hit };

  BotSession(const std::string& stage_id, bool blind, std::string scene = "PlayCheck",
             const std::string& data_dir = "");
  ~BotSession();
  BotSession(const BotSession&) = delete;
  BotSession& operator=(const BotSession&) = delete;

  // One frame with `events` in the input state. False once the scene lacks
  // the player (the stage could not be built).
  bool Frame(const std::vector<InputEvent>& events);
  // From the next step on, guards see nothing and nothing fails the stage.
  void GoBlind();
  // The lead-in of this scene (nothing for the play view); false when play
  // has not begun within `max_frames`.
  bool FindLeadIn(KeyPlan::Frame& frame, long max_frames = 3000);
  void PlayLeadIn(const KeyPlan::Frame& frame);
  // The player moves on this frame's step: in play and not paused.
  bool InPlay() const;

  Outcome outcome() const { return outcome_; }
  long frames() const { return frames_; }
  // A guard has seen the player at some frame of this run.
  bool sighted() const { return sighted_; }

  glm::vec3 PlayerPos() const;
  PCController* player() const { return pc_; }
  NPCController* guards() const { return npc_; }
  MapGimmick* gimmicks() const { return gimmick_; }
  MapObject* items() const { return objects_; }
  const WallCollision* walls() const;
  Engine& engine() { return engine_; }

 private:
  void FindParts();

  Engine engine_;
  std::string scene_;
  bool blind_ = false;
  int sink_ = -1;
  int hook_ = -1;
  long frames_ = 0;
  int calm_ = 0;
  Outcome outcome_ = Outcome::Running;
  bool sighted_ = false;
  GameStageConfig* config_ = nullptr;
  PCController* pc_ = nullptr;
  NPCController* npc_ = nullptr;
  MapGimmick* gimmick_ = nullptr;
  MapObject* objects_ = nullptr;
};

}  // namespace heist
