#pragma once
// What a blind run of the stage shows frame by frame: where each guard is
// and faces, whether it is in play, and the state of every item. While the
// player stays unseen the guards of a sighted run walk the same patrols, so
// the planner reads the future from here.
#include "game/map/MapItem.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace heist {

class BotSession;

class GuardTimeline {
 public:
  struct Guard {
    glm::vec3 pos{0.0f};
    glm::vec3 fwd{0.0f, 0.0f, 1.0f};
    bool live = false;  // in play and able to see and catch
    bool dead = false;
  };
  struct Sample {
    std::vector<Guard> guards;
    std::vector<MapItem::STATE> treasures;
    std::vector<MapItem::STATE> keys;
  };

  // Records the state after the session's current frame; frames follow
  // one another from the first one recorded.
  void Record(const BotSession& session);
  // Adds the sample of `frame`, which follows the last one added.
  void Add(long frame, Sample sample);

  // The sample of `frame`; frames outside the record answer the nearest.
  const Sample& At(long frame) const;
  long first() const { return first_; }
  long last() const { return first_ + static_cast<long>(samples_.size()) - 1; }
  bool empty() const { return samples_.empty(); }

 private:
  long first_ = 1;
  std::vector<Sample> samples_;
};

}  // namespace heist
