/*
 * Builds one stage in a bot session of its own, steps it once and tallies what the scene then
 * holds. The session is local to the call, so nothing of it outlives the figures. A part the scene
 * lacks leaves its figures at their defaults, and the trap tally can then be turned into one line
 * of text.
 */
#include "tools/bot/StageFigures.h"

#include "game/app/GameStageConfig.h"
#include "game/chara/NPCController.h"
#include "game/chara/NpcAI.h"
#include "game/chara/NpcLogic001.h"
#include "game/chara/NpcLogic002.h"
#include "game/chara/NpcLogic003.h"
#include "game/gimmick/GimmickDoor.h"
#include "game/map/MapController.h"
#include "game/map/MapDataManager.h"
#include "game/map/MapGimmick.h"
#include "game/map/MapObject.h"
#include "tools/bot/BotSession.h"

namespace heist {

StageFigures StageFigures::Of(const std::string& stage_id) {
  StageFigures f;
  f.id = stage_id;
  f.index = GameStageConfig::ConvStatgeIndex(stage_id);
  BotSession s(stage_id, true);
  // When the step fails, only the id and index are filled in and built stays false, which tells a
  // failed stage from an empty one.
  if (!s.Frame({})) return f;
  f.built = true;
  if (auto* map = s.engine().FindComponent<MapController>("MapController"))
    if (auto* data = map->GetComponent<MapDataManager>(); data && data->current_floor_data) {
      f.width = data->current_floor_data->w;
      f.height = data->current_floor_data->h;
    }
  if (NPCController* npc = s.guards())
    for (const NpcAI* ai : npc->npcList) {
      // The logic's dynamic type decides the count; a guard with any other logic is left out of
      // all three.
      const NpcLogic* logic = ai->npc_logic.get();
      if (dynamic_cast<const NpcLogic001*>(logic)) ++f.standing;
      else if (dynamic_cast<const NpcLogic002*>(logic)) ++f.walking;
      else if (dynamic_cast<const NpcLogic003*>(logic)) ++f.chain;
    }
  if (MapGimmick* g = s.gimmicks())
    for (const auto& gimmick : g->gimmick_list) {
      if (dynamic_cast<const GimmickDoor*>(gimmick.get())) ++f.doors;
      else f.traps[gimmick->KindName()] += 1;
    }
  if (MapObject* items = s.items()) f.treasures = items->GetTotalCount(MapObject::OBJ_TYPE::TREASURE);
  return f;
}

std::string StageFigures::TrapText() const {
  std::string out;
  // The map iterates by kind name, so equal tallies give equal text.
  for (const auto& [kind, n] : traps) out += (out.empty() ? "" : ", ") + kind + " " + std::to_string(n);
  return out.empty() ? "-" : out;
}

}  // namespace heist
