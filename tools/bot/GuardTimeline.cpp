/*
 * Copies guard and item states out of a live session into samples stored by position, so a later
 * lookup needs only the distance from the first recorded frame.
 */
#include "tools/bot/GuardTimeline.h"

#include "game/chara/NPCController.h"
#include "game/chara/NpcAI.h"
#include "game/map/MapObject.h"
#include "tools/bot/BotSession.h"

#include <utility>

namespace heist {

void GuardTimeline::Add(long frame, Sample sample) {
  // Only the first sample's number is kept; a skipped or repeated frame would shift every later
  // lookup.
  if (samples_.empty()) first_ = frame;
  samples_.push_back(std::move(sample));
}

void GuardTimeline::Record(const BotSession& session) {
  Sample s;
  if (NPCController* npc = session.guards()) {
    for (const NpcAI* ai : npc->npcList) {
      Guard g;
      // A guard without a model keeps the default pose but still takes its slot, so indices match
      // npcList.
      if (ai->character.model) {
        g.pos = ai->character.model->transform().position();
        g.fwd = ai->character.model->transform().forward();
      }
      g.live = ai->State() == NpcAI::STATE::RUN;
      g.dead = ai->State() == NpcAI::STATE::DIE;
      s.guards.push_back(g);
    }
  }
  if (MapObject* items = session.items()) {
    auto states = [items](MapObject::OBJ_TYPE type, std::vector<MapItem::STATE>& out) {
      auto it = items->map_items.find(type);
      if (it == items->map_items.end()) return;
      for (const MapItem& item : it->second) out.push_back(item.state);
    };
    states(MapObject::OBJ_TYPE::TREASURE, s.treasures);
    states(MapObject::OBJ_TYPE::KEY, s.keys);
  }
  Add(session.frames(), std::move(s));
}

const GuardTimeline::Sample& GuardTimeline::At(long frame) const {
  static const Sample kNone;
  if (samples_.empty()) return kNone;
  // With first_ 5 and three samples, frame 9 clamps to 7 and reads index 2; frame 2 reads index 0.
  if (frame < first_) frame = first_;
  if (frame > last()) frame = last();
  return samples_[static_cast<size_t>(frame - first_)];
}

}  // namespace heist
