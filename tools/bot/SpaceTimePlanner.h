#pragma once
// A walk in space and time: A* over the places the arrow keys take the
// player, one node per (place, frame), from the player's place at the
// current frame to the first node that meets a goal. Each step moves the
// body as the game does (0.15 along each held axis, then its push-out rays
// against the walls), so the walk found is the walk the game makes. A node
// is allowed when the body keeps away from the traps that hurt it and from
// buttons it must not press, and no guard of the timeline could catch or
// see it on that frame.
// The sight test is the guards' own (range 6, the ±58° cone, walls in the
// way) widened by margins, because the walk's guards are predicted.
//
// Before the search a time-free walk field (WalkField, one per start, so
// one per probe) answers whether the goal can be reached at
// all with the traps, the keep-out boxes and the guards that never move in
// the way, and how many steps each place lies from it. A goal it cannot
// reach in the time allowed costs no search; the steps are the search's
// heuristic, and the search may visit a number of nodes in proportion to
// them, so a goal the moving guards keep closed fails in milliseconds.
#include "tools/bot/GuardTimeline.h"
#include "tools/bot/KeyPlan.h"
#include "tools/bot/WalkField.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace heist {

class WallCollision;

class SpaceTimePlanner {
 public:
  static constexpr float kStep = 0.15f;

  struct Margins {
    float sight = 0.6f;   // added to the sight range
    float cone = 0.12f;   // taken off the cone's cosine
    float catch_ = 0.7f;  // added to the touch distance
  };
  // An axis-aligned box on the floor (world x and z) the player keeps out of.
  struct Box {
    glm::vec2 lo{0.0f}, hi{0.0f};
    bool Contains(glm::vec2 p) const { return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y; }
  };
  struct Goal {
    // Met by the player at `pos` after frame `frame`.
    std::function<bool(glm::vec3 pos, long frame)> met;
    // For the heuristic: the goal lies within `radius` (per axis) of here.
    glm::vec3 center{0.0f};
    float radius = 0.0f;
    // A guard the goal wants to be seen by: the sight test skips it.
    int lure_guard = -1;
    // `met` ignores the frame, so a walk without guards tells at once
    // whether the goal can be reached at all.
    bool spatial = false;
    // `met` holds no sooner than this frame: the heuristic counts the wait.
    long earliest = 0;
    // Buttons that act once, on first touch: the walk enters these only on
    // the node that meets the goal, so passing by early fires nothing.
    std::vector<Box> touch_once{};
  };

  SpaceTimePlanner(const WallCollision& walls, const GuardTimeline& timeline) : walls_(walls), timeline_(timeline) {}

  std::vector<glm::vec3> lasers;  // check points that hurt the player
  std::vector<Box> keep_out;      // spikes and buttons not to press
  Margins margins;
  // Off: guards only catch; the walk may be seen (the probe then tells
  // whether the chase it starts is outrun).
  bool sight = true;
  long max_frames = 900;          // how far past the start the walk may end
  size_t max_nodes = 600000;
  // The search's nodes for a goal: this many, plus per step of its walk.
  size_t base_nodes = 20000;
  size_t nodes_per_step = 400;
  size_t max_places = 250000;     // of the walk field
  // The heuristic's weight: above 1 the search heads for the goal first
  // and waits only where a guard makes it, at the cost of a walk a little
  // longer than the shortest.
  float greed = 1.2f;

  // The keys from `start` at frame `frame` (the frame already run) to a
  // goal node; none when no allowed walk reaches one in time.
  std::optional<KeyPlan> Plan(glm::vec3 start, long frame, const Goal& goal);
  // Can the body walk from `start` to the goal past the traps, the
  // keep-out boxes and the standing guards (their sight too when `sight`)?
  bool Reachable(glm::vec3 start, const Goal& goal);
  // Is `pos` safe from every guard after frame `frame`? (`skip`: a guard
  // left out of the sight test, not of the touch test.)
  bool Safe(glm::vec3 pos, long frame, int skip = -1) const;
  // Does the body at `pos` keep off the traps and the keep-out boxes?
  bool Clear(glm::vec3 pos) const;
  // One step of the body from `pos` with keys along dx, dz; `dir` is the
  // last move's direction, which the push-out probes around.
  glm::vec3 Move(glm::vec3 pos, glm::vec3& dir, int dx, int dz);
  // How many nodes the last Plan visited.
  size_t visited() const { return visited_; }
  // Did the last Plan end before any search (the walk field showed the
  // goal out of reach)?
  bool rejected() const { return rejected_; }
  // The walk field the last Plan aimed (null before any).
  const WalkField* field() const { return last_field_; }

 private:
  struct CachedField {
    glm::vec3 start{0.0f};
    WalkField field;
  };
  bool Sees(const GuardTimeline::Guard& g, glm::vec3 pos) const;
  // Guards in play that keep their place and facing over the whole timeline.
  const std::vector<GuardTimeline::Guard>& StandingGuards();
  bool Watched(glm::vec3 pos, bool sight) const;
  bool OffLasers(glm::vec3 pos) const;
  WalkField& FieldFrom(glm::vec3 start);
  // Aims the field from `start` at the goal through the places its walk
  // may use.
  WalkField& Aim(glm::vec3 start, const Goal& goal, bool& aimed);

  const WallCollision& walls_;
  const GuardTimeline& timeline_;
  // Body steps by (place to 0.01, keys): most nodes of a search revisit a
  // few thousand places at later frames, and the push-out is the cost.
  std::unordered_map<int64_t, glm::vec3> moves_;
  std::vector<std::unique_ptr<CachedField>> fields_;
  std::optional<std::vector<GuardTimeline::Guard>> standing_;
  const WalkField* last_field_ = nullptr;
  size_t visited_ = 0;
  bool rejected_ = false;
};

}  // namespace heist
