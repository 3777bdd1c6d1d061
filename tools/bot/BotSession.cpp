#include "tools/bot/BotSession.h"

#include "engine/core/Log.h"
#include "game/app/GameStageConfig.h"
#include "game/chara/BasicCharacter.h"
#include "game/chara/MoveInput.h"
#include "game/chara/NPCController.h"
#include "game/chara/NpcAI.h"
#include "game/chara/PCController.h"
#include "game/map/MapController.h"
#include "game/map/MapGimmick.h"
#include "game/map/MapObject.h"

#include <filesystem>
#include <string_view>
#include <system_error>

namespace heist {

namespace {
constexpr float kStepSeconds = 1.0f / 60.0f;
}  // namespace

BotSession::BotSession(const std::string& stage_id, bool blind, std::string scene, const std::string& data_dir)
    : scene_(std::move(scene)), blind_(blind) {
  if (!data_dir.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(data_dir, ec);
    std::filesystem::create_directories(data_dir, ec);
    if (ec) Log::Warning("BotSession: cannot make the data folder {}: {}", data_dir, ec.message());
    engine_.application().SetPersistentDataPath(data_dir);
  }
  engine_.application().SetLaunchOption("stage", stage_id);
  engine_.application().SetLaunchOption("headless", "1");
  // As the binary plays the scripts the bot writes: web results on fixed
  // frames, so the lead-in found here is the lead-in of every replay.
  engine_.SetLockstep(true);
  engine_.input().SetScreen(1080, 1920);
  // The referee's own lines are the outcome: the play view's tagged lines,
  // or the stage controller's clear and failure.
  const std::string cleared = "GameStage: stage " + stage_id + " cleared";
  const std::string failed = "GameStage: stage " + stage_id + " failed";
  sink_ = Log::AddSink([this, cleared, failed](LogLevel, std::string_view line) {
    if (line.find("PlayCheck: all treasures taken") != std::string_view::npos ||
        line.find(cleared) != std::string_view::npos)
      outcome_ = Outcome::Cleared;
    if (outcome_ != Outcome::Running) return;
    if (line.find("PlayCheck: caught by guard") != std::string_view::npos) outcome_ = Outcome::Caught;
    if (line.find("PlayCheck: player hit by") != std::string_view::npos || line.find(failed) != std::string_view::npos)
      outcome_ = Outcome::Hit;
  });
  // Before the first step: the configuration exists once the scene is
  // built at the frame's start, and guards could look on that step.
  hook_ = engine_.AddFrameHook(Engine::Phase::PreUpdate, [this] {
    if (config_) return;
    config_ = engine_.FindComponent<GameStageConfig>("App");
    if (config_ && blind_) {
      config_->chase_enable = false;
      config_->no_dead = true;
    }
  });
  engine_.scenes().LoadScene(scene_);
}

BotSession::~BotSession() {
  engine_.RemoveFrameHook(hook_);
  engine_.Shutdown();
  Log::RemoveSink(sink_);
  std::error_code ec;
  std::filesystem::remove_all(engine_.application().persistentDataPath(), ec);
}

void BotSession::FindParts() {
  pc_ = engine_.FindComponent<PCController>("PCController");
  npc_ = engine_.FindComponent<NPCController>("NPCController");
  auto* map = engine_.FindComponent<MapController>("MapController");
  gimmick_ = map ? map->FindComponent<MapGimmick>("MapGimmick") : nullptr;
  objects_ = map ? map->FindComponent<MapObject>("MapObject") : nullptr;
}

bool BotSession::Frame(const std::vector<InputEvent>& events) {
  Input& input = engine_.input();
  input.BeginFrame();
  for (const InputEvent& e : events) InputScript::ApplyEvent(e, input);
  engine_.Frame(kStepSeconds);
  ++frames_;
  if (!pc_) FindParts();
  if (npc_)
    for (const NpcAI* ai : npc_->npcList)
      if (ai->State() == NpcAI::STATE::RUN && ai->mode != NpcAI::MODE::NORMAL) sighted_ = true;
  return pc_ && pc_->character.model;
}

glm::vec3 BotSession::PlayerPos() const {
  if (!pc_ || !pc_->character.model) return glm::vec3(0.0f);
  return pc_->character.model->transform().position();
}

void BotSession::GoBlind() {
  blind_ = true;
  if (!config_) return;
  config_->chase_enable = false;
  config_->no_dead = true;
}

bool BotSession::InPlay() const {
  return pc_ && pc_->character.model && pc_->state == PCController::STATE::RUN && !BasicCharacter::share_data.isPause &&
         !MoveInput::isPause;
}

bool BotSession::FindLeadIn(KeyPlan::Frame& frame, long max_frames) {
  frame = KeyPlan::Frame{};
  if (scene_ == "PlayCheck") return true;
  // A tap at the centre starts play and closes each tutorial overlay; every
  // other tap lands on the review prompt's "no" instead. Each waits long
  // enough for the screen it meets to open.
  constexpr long kTapEvery = 40;
  const glm::vec2 spots[] = {{540.0f, 900.0f}, {350.0f, 760.0f}};
  KeyPlan::Tap tap{0, spots[0], 2};
  long next_tap = kTapEvery;
  while (frames_ < max_frames) {
    std::vector<InputEvent> events;
    const long f = frames_ + 1;
    if (f >= next_tap && calm_ == 0) {
      tap.pos = spots[frame.start_taps.size() % 2];
      InputEvent down;
      down.kind = InputEvent::Kind::TouchDown;
      down.x = tap.pos.x;
      down.y = tap.pos.y;
      events.push_back(down);
      frame.start_taps.push_back({f, tap.pos, tap.hold});
      next_tap = max_frames + 1;
    }
    if (!frame.start_taps.empty() && f == frame.start_taps.back().frame + tap.hold) {
      InputEvent up;
      up.kind = InputEvent::Kind::TouchUp;
      up.x = tap.pos.x;
      up.y = tap.pos.y;
      events.push_back(up);
      next_tap = f + kTapEvery;
    }
    Frame(events);
    // Play has begun on the first frame after which the player stays free
    // to move, with no finger down, for a while (a tutorial overlay may
    // still open just after the start).
    if (InPlay() && (frame.start_taps.empty() || f > frame.start_taps.back().frame + tap.hold)) {
      if (calm_++ == 0) frame.lead_in = frames_;
      if (calm_ >= 30) return true;
    } else {
      calm_ = 0;
    }
  }
  return false;
}

void BotSession::PlayLeadIn(const KeyPlan::Frame& frame) {
  InputScript taps;
  for (const KeyPlan::Tap& t : frame.start_taps) {
    InputEvent e;
    e.kind = InputEvent::Kind::TouchDown;
    e.x = t.pos.x;
    e.y = t.pos.y;
    taps.Add(t.frame, e);
    e.kind = InputEvent::Kind::TouchUp;
    taps.Add(t.frame + t.hold, e);
  }
  while (frames_ < frame.lead_in) {
    engine_.input().BeginFrame();
    taps.Apply(frames_ + 1, engine_.input());
    engine_.Frame(kStepSeconds);
    ++frames_;
    if (!pc_) FindParts();
  }
}

const WallCollision* BotSession::walls() const { return config_ ? config_->wall_collision.get() : nullptr; }

}  // namespace heist
