#include "tools/bot/BotSession.h"

#include "engine/core/Log.h"
#include "game/app/GameStageConfig.h"
#include "game/chara/NPCController.h"
#include "game/chara/NpcAI.h"
#include "game/chara/PCController.h"
#include "game/map/MapController.h"
#include "game/map/MapGimmick.h"
#include "game/map/MapObject.h"

#include <string_view>

namespace heist {

namespace {
constexpr float kStepSeconds = 1.0f / 60.0f;
}  // namespace

BotSession::BotSession(const std::string& stage_id, bool blind) : blind_(blind) {
  engine_.application().SetLaunchOption("stage", stage_id);
  engine_.application().SetLaunchOption("headless", "1");
  engine_.input().SetScreen(1080, 1920);
  // The referee's own lines are the outcome; they name the view's tag.
  sink_ = Log::AddSink([this](LogLevel, std::string_view line) {
    if (line.find("PlayCheck: all treasures taken") != std::string_view::npos) outcome_ = Outcome::Cleared;
    if (outcome_ != Outcome::Running) return;
    if (line.find("PlayCheck: caught by guard") != std::string_view::npos) outcome_ = Outcome::Caught;
    if (line.find("PlayCheck: player hit by") != std::string_view::npos) outcome_ = Outcome::Hit;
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
  engine_.scenes().LoadScene("PlayCheck");
}

BotSession::~BotSession() {
  engine_.RemoveFrameHook(hook_);
  engine_.Shutdown();
  Log::RemoveSink(sink_);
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

const WallCollision* BotSession::walls() const { return config_ ? config_->wall_collision.get() : nullptr; }

}  // namespace heist
