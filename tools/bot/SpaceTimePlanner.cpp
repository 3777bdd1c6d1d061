#include "tools/bot/SpaceTimePlanner.h"

#include "game/collision/WallCollision.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <queue>
#include <unordered_set>

namespace heist {

namespace {

// The player's body as the game moves it: eight push-out rays of 1.0, the
// axis rays against every wall, the diagonal ones against the map's blocks,
// each probing when it points less than ~107 degrees from the move.
constexpr float kBodyReach = 1.0f;
constexpr float kWallDirParam = -0.3f;
constexpr float kLaserRadius = 0.55f + 0.3f;
constexpr float kCatch = 1.5f;
constexpr float kRange = 6.0f;
constexpr float kCone = 0.5253f;  // cos(45 rad): the guards' cone
// A point within this of the player's line of sight counts as seen too.
constexpr float kSightSpread = 0.25f;
// Nodes closer than this on the same frame are one.
constexpr float kMerge = 0.05f;

struct Node {
  glm::vec3 pos;
  glm::vec3 dir;
  long frame;
  int parent;
  int place;  // the walk field's place at exactly pos, or -1
  uint8_t keys;
};

}  // namespace

// Updates dir to the direction of travel, or leaves it when standing still. This happens before
// the cache lookup, so a cached answer needs to hold only the position.
glm::vec3 SpaceTimePlanner::Move(glm::vec3 pos, glm::vec3& dir, int dx, int dz) {
  glm::vec3 next = pos + glm::vec3(static_cast<float>(dx), 0.0f, static_cast<float>(dz)) * kStep;
  const glm::vec3 d = next - pos;
  const float l = glm::length(d);
  if (l >= 0.01f) dir = d / l;
  // Standing still probes around the facing, which the cache leaves out.
  int64_t key = -1;
  if (dx != 0 || dz != 0) {
    // Position in hundredths, offset to stay positive, with the direction (0 to 8) in the low four
    // bits; dx = 1, dz = 0 gives 7.
    key = ((static_cast<int64_t>(std::lround(pos.x * 100.0f)) + 1000000) << 28) ^
          ((static_cast<int64_t>(std::lround(pos.z * 100.0f)) + 1000000) << 4) ^ ((dx + 1) * 3 + (dz + 1));
    if (auto it = moves_.find(key); it != moves_.end()) return it->second;
  }
  // Each ray starts from the position the earlier rays have already corrected, so their order
  // matters. With a wall at x = 5, a player at 4.3 is pushed back to 4.0.
  for (int k = 0; k < 8; ++k) {
    const float a = glm::radians(45.0f * static_cast<float>(k));
    const glm::vec3 v{std::sin(a), 0.0f, std::cos(a)};
    if (glm::dot(dir, v) < kWallDirParam) continue;
    if (auto hit = walls_.CheckHit(next, next + kBodyReach * v, k % 2 == 0 ? -1 : 0)) next = hit->pos - kBodyReach * v;
  }
  if (key >= 0) moves_[key] = next;
  return next;
}

bool SpaceTimePlanner::OffLasers(glm::vec3 pos) const {
  for (const glm::vec3& l : lasers)
    if (glm::distance(glm::vec2(l.x, l.z), glm::vec2(pos.x, pos.z)) < kLaserRadius) return false;
  return true;
}

bool SpaceTimePlanner::Clear(glm::vec3 pos) const {
  if (!OffLasers(pos)) return false;
  for (const Box& b : keep_out)
    if (b.Contains({pos.x, pos.z})) return false;
  return true;
}

bool SpaceTimePlanner::Sees(const GuardTimeline::Guard& g, glm::vec3 pos) const {
  const glm::vec2 d{pos.x - g.pos.x, pos.z - g.pos.z};
  const float dist = glm::length(d);
  if (dist > kRange + margins.sight) return false;
  // This close, facing and walls no longer matter, and the division by dist below stays well
  // defined.
  if (dist < 0.3f) return true;
  const glm::vec2 f = glm::length(glm::vec2(g.fwd.x, g.fwd.z)) > 1e-5f ? glm::normalize(glm::vec2(g.fwd.x, g.fwd.z))
                                                                        : glm::vec2(0.0f, 1.0f);
  if (glm::dot(f, d / dist) < kCone - margins.cone) return false;
  const glm::vec3 from{g.pos.x, 0.0f, g.pos.z};
  // Sideways offset across the line of sight. One unblocked ray of the three is enough to count as
  // seen, which errs towards caution at wall edges.
  const glm::vec3 side = glm::vec3(-d.y, 0.0f, d.x) / dist * kSightSpread;
  for (const glm::vec3& to : {pos, pos + side, pos - side})
    if (!walls_.CheckHit(from, glm::vec3(to.x, 0.0f, to.z), -1)) return true;
  return false;
}

// The skipped guard is exempt from the sight test only; its catch distance still applies.
bool SpaceTimePlanner::Safe(glm::vec3 pos, long frame, int skip) const {
  const GuardTimeline::Sample& s = timeline_.At(frame);
  for (size_t k = 0; k < s.guards.size(); ++k) {
    const GuardTimeline::Guard& g = s.guards[k];
    if (!g.live) continue;
    if (glm::distance(glm::vec2(g.pos.x, g.pos.z), glm::vec2(pos.x, pos.z)) < kCatch + margins.catch_) return false;
    if (sight && static_cast<int>(k) != skip && Sees(g, pos)) return false;
  }
  return true;
}

const std::vector<GuardTimeline::Guard>& SpaceTimePlanner::StandingGuards() {
  if (standing_) return *standing_;
  standing_.emplace();
  if (timeline_.empty()) return *standing_;
  const GuardTimeline::Sample& first = timeline_.At(timeline_.first());
  for (size_t k = 0; k < first.guards.size(); ++k) {
    const GuardTimeline::Guard& g = first.guards[k];
    bool still = g.live;
    for (long f = timeline_.first() + 1; f <= timeline_.last() && still; ++f) {
      const auto& guards = timeline_.At(f).guards;
      still = k < guards.size() && guards[k].live && guards[k].pos == g.pos && guards[k].fwd == g.fwd;
    }
    if (still) standing_->push_back(g);
  }
  return *standing_;
}

bool SpaceTimePlanner::Watched(glm::vec3 pos, bool with_sight) const {
  for (const GuardTimeline::Guard& g : *standing_) {
    if (glm::distance(glm::vec2(g.pos.x, g.pos.z), glm::vec2(pos.x, pos.z)) < kCatch + margins.catch_) return true;
    if (with_sight && Sees(g, pos)) return true;
  }
  return false;
}

WalkField& SpaceTimePlanner::FieldFrom(glm::vec3 start) {
  for (auto& c : fields_)
    if (c->start == start) return c->field;
  StandingGuards();
  auto c = std::make_unique<CachedField>();
  c->start = start;
  c->field.Build(
      start, [this](glm::vec3 p, glm::vec3& dir, int dx, int dz) { return Move(p, dir, dx, dz); },
      [this](glm::vec3 p) { return OffLasers(p); }, max_places);
  fields_.push_back(std::move(c));
  return fields_.back()->field;
}

WalkField& SpaceTimePlanner::Aim(glm::vec3 start, const Goal& goal, bool& aimed) {
  WalkField& field = FieldFrom(start);
  // A lure's own guard is to see the player: only touch counts for it.
  const bool with_sight = sight && goal.lure_guard < 0;
  auto allowed = [&](glm::vec3 p) { return Clear(p) && !Watched(p, with_sight); };
  // For a goal that also asks for a time, the box it lies in.
  auto in_box = [&](glm::vec3 p) {
    return std::max(std::abs(p.x - goal.center.x), std::abs(p.z - goal.center.z)) <= goal.radius;
  };
  aimed = goal.spatial ? field.Aim([&](glm::vec3 p) { return goal.met(p, 0); }, allowed) : field.Aim(in_box, allowed);
  return field;
}

bool SpaceTimePlanner::Reachable(glm::vec3 start, const Goal& goal) {
  bool aimed = false;
  Aim(start, goal, aimed);
  return aimed;
}

std::optional<KeyPlan> SpaceTimePlanner::Plan(glm::vec3 start, long frame, const Goal& goal) {
  visited_ = 0;
  rejected_ = false;
  bool aimed = false;
  const WalkField& field = Aim(start, goal, aimed);
  last_field_ = &field;
  const int from_start = field.Steps(start);
  if (!aimed || from_start == WalkField::kCut || from_start > max_frames) {
    rejected_ = true;
    return std::nullopt;
  }
  const long least = std::max(static_cast<long>(from_start), goal.earliest - frame);
  const size_t by_distance =
      std::min(max_nodes, base_nodes + nodes_per_step * static_cast<size_t>(std::max(0L, least)));
  // A lure's box is wide (anywhere the guard can see from), so its distance
  // says little of the search: the place and frame that put the player in
  // view across the trap may lie far down the open list. Its containers
  // grow past the usual size only when a search really goes that far.
  const size_t budget = goal.lure_guard >= 0 ? max_nodes : by_distance;
  std::vector<Node> nodes;
  nodes.reserve(by_distance * 2);
  nodes.push_back({start, {0.0f, 0.0f, -1.0f}, frame, -1, field.PlaceAt(start), 0});
  // Steps by the field; a place it never met falls back on the straight
  // line. The second answer is false for a place cut off from the goal.
  auto h = [&](glm::vec3 p, int place, long f, bool& open_way) {
    open_way = true;
    const int steps = place >= 0 ? field.StepsAt(place) : field.Steps(p);
    const auto wait = static_cast<float>(std::max(0L, goal.earliest - f));
    if (steps >= 0) return std::max(wait, static_cast<float>(steps));
    if (steps == WalkField::kCut) open_way = false;
    const float cheb = std::max(std::abs(p.x - goal.center.x), std::abs(p.z - goal.center.z));
    return std::max(wait, std::max(0.0f, cheb - goal.radius) / kStep);
  };
  // Open list by f = g + h; ties go to the later frame (nearer the goal).
  using Entry = std::pair<float, int>;
  auto cmp = [&](const Entry& a, const Entry& b) {
    if (a.first != b.first) return a.first > b.first;
    return nodes[static_cast<size_t>(a.second)].frame < nodes[static_cast<size_t>(b.second)].frame;
  };
  std::priority_queue<Entry, std::vector<Entry>, decltype(cmp)> open(cmp);
  std::unordered_set<int64_t> seen;
  seen.reserve(by_distance * 4);
  // With no guard left to dodge, a place is as good at any frame: one
  // node per place keeps a long detour round a wall within the node cap.
  bool any_live = false;
  for (long f = frame; f <= frame + max_frames && f <= timeline_.last() && !any_live; ++f)
    for (const GuardTimeline::Guard& g : timeline_.At(f).guards) any_live = any_live || g.live;
  const bool timeless = goal.spatial && !any_live;
  auto state_key = [&](glm::vec3 p, long f) {
    const auto i = static_cast<int64_t>(std::lround((p.x - start.x) / kMerge)) + 32768;
    const auto j = static_cast<int64_t>(std::lround((p.z - start.z) / kMerge)) + 32768;
    return (i << 40) | (j << 24) | (timeless ? 0 : f - frame);
  };
  seen.insert(state_key(start, frame));
  bool open_way = true;
  open.push({h(start, nodes[0].place, frame, open_way), 0});
  int found = -1;
  if (goal.met(start, frame)) found = 0;
  while (found < 0 && !open.empty() && visited_ < budget) {
    const int cur = open.top().second;
    open.pop();
    ++visited_;
    const Node n = nodes[static_cast<size_t>(cur)];
    if (n.frame - frame >= max_frames) continue;
    for (int dz = -1; dz <= 1 && found < 0; ++dz) {
      for (int dx = -1; dx <= 1; ++dx) {
        glm::vec3 dir = n.dir;
        glm::vec3 p;
        int place = -1;
        // A step the field walked from this very place ends where it did
        // then; any other is worked out (and its place looked up).
        if (n.place >= 0 && (dx != 0 || dz != 0)) {
          const int slot = WalkField::Slot(dx, dz);
          p = field.StepEnd(n.place, slot);
          const glm::vec3 d = glm::vec3(static_cast<float>(dx), 0.0f, static_cast<float>(dz)) * kStep;
          dir = d / glm::length(d);  // as Move turns the body
          const int next = field.Next(n.place, slot);
          place = next >= 0 && field.Pos(next) == p ? next : -1;
        } else {
          p = Move(n.pos, dir, dx, dz);
          place = dx == 0 && dz == 0 && p == n.pos ? n.place : field.PlaceAt(p);
        }
        const long f = n.frame + 1;
        if (!seen.insert(state_key(p, f)).second) continue;
        if (!Clear(p)) continue;
        const bool met = goal.met(p, f);
        if (!met && std::any_of(goal.touch_once.begin(), goal.touch_once.end(),
                                [&](const Box& b) { return b.Contains({p.x, p.z}); }))
          continue;
        if (!Safe(p, f, met ? goal.lure_guard : -1)) continue;
        nodes.push_back({p, dir, f, cur, place, KeyPlan::Keys(dx, dz)});
        const int id = static_cast<int>(nodes.size()) - 1;
        if (met) {
          found = id;
          break;
        }
        const float to_go = h(p, place, f, open_way);
        if (open_way) open.push({static_cast<float>(f - frame) + greed * to_go, id});
      }
    }
  }
  if (found < 0) return std::nullopt;
  std::vector<uint8_t> keys;
  for (int k = found; nodes[static_cast<size_t>(k)].parent >= 0; k = nodes[static_cast<size_t>(k)].parent)
    keys.push_back(nodes[static_cast<size_t>(k)].keys);
  KeyPlan plan;
  for (auto it = keys.rbegin(); it != keys.rend(); ++it) plan.Push(*it);
  return plan;
}

}  // namespace heist
