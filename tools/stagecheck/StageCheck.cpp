#include "StageCheck.h"

#include "ClearanceGrid.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/app/GameStageConfig.h"
#include "game/app/StageInfo.h"
#include "game/app/GameStage.h"
#include "game/app/StartUpResources.h"
#include "game/chara/BasicCharacter.h"
#include "game/chara/NpcLogic.h"
#include "game/chara/NpcLogic001.h"
#include "game/chara/NpcLogic003.h"
#include "game/map/MapDataManager.h"
#include "game/map/MapObject.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <optional>
#include <queue>
#include <set>

namespace heist {
namespace {

using V2 = glm::vec2;  // world (x, z)

V2 Flat(const glm::vec3& p) { return {p.x, p.z}; }
std::string Head(const std::string& name) { return name.substr(0, name.find('-')); }
std::string At(V2 p) { return fmt::format("({:g}, {:g})", p.x, p.y); }

bool IsCarriedTreasure(const std::string& name) {
  const std::string h = Head(name);
  return h == "tr_01" || h == "tr_02" || h == "tr_03" || h == "tr_04";
}

// Where a trap reaches a character.
struct Zone {
  enum class Kind { RECT, STRIP } kind = Kind::RECT;
  V2 a{0.0f}, b{0.0f};  // RECT: centre, half extents; STRIP: segment ends
  float width = 0.0f;   // STRIP: half width
  bool Contains(V2 p, float margin = 0.0f) const {
    switch (kind) {
      case Kind::RECT:
        return std::fabs(p.x - a.x) <= b.x + margin && std::fabs(p.y - a.y) <= b.y + margin;
      case Kind::STRIP: {
        V2 d = b - a;
        float len = glm::length(d);
        if (len < 1e-5f) return glm::distance(p, a) <= width + margin;
        V2 u = d / len;
        float k = glm::dot(p - a, u);
        if (k < -margin || k > len + margin) return false;
        return glm::distance(p, a + u * std::clamp(k, 0.0f, len)) <= width + margin;
      }
    }
    return false;
  }
};

struct Point {
  std::string path;
  V2 pos{0.0f};
};

struct Trap {
  std::string path, kind;
  std::vector<V2> buttons;
  std::vector<Zone> zones;
};

struct Guard {
  std::string path;
  std::vector<Point> waypoints;  // the node, then its patrol points
  std::vector<Point> carried;
  // Where the guard may face on its first running step: towards the camera
  // (-z) from the introduction, and its patrol facing, which the body turns
  // to over the following steps (a standing guard's node rotation; walkers
  // keep the camera-facing turn).
  std::vector<V2> facings;
  // The node's turn and mirroring, which a standing guard's turning cycle
  // starts from.
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool mirrored = false;
};

struct Door {
  std::string path;
  V2 pos{0.0f};
  ClearanceGrid::Box box;
  std::vector<Point> keys;
};

struct Deadly {
  std::string path;
  std::vector<V2> spheres;  // laser check points, radius 0.55
  std::optional<Zone> rect; // spike footprint
  bool Contains(V2 p, float margin) const {
    for (V2 c : spheres)
      if (glm::distance(p, c) < 0.55f + margin) return true;
    return rect && rect->Contains(p, margin);
  }
};

// A moving floor: a guard on its footprint is carried along its forward.
struct Conveyor {
  Zone footprint;
  V2 forward{0.0f};
};

struct Layout {
  std::vector<Point> nodes;       // every placed node, for the floor rule
  std::vector<Point> treasures;   // on the floor
  std::vector<Guard> guards;
  std::vector<Door> doors;
  std::vector<Trap> traps;        // hole, heavy, turret, anim
  std::vector<Point> goals;
  std::vector<Deadly> deadly;     // lasers and spikes
  std::vector<Conveyor> conveyors;  // moving floors
  std::vector<std::pair<Point, std::pair<std::string, std::string>>> templates;  // (node, (key, group))
  std::vector<std::pair<V2, std::string>> things;  // (where, kind) of everything a room can hold
};

std::string PathOf(Transform* node) {
  std::string path;
  for (Transform* t = node; t && t->parent() && t->parent()->parent() &&
                            t->parent()->parent()->gameObject().name() != "StageInfo";
       t = t->parent())
    path = path.empty() ? t->gameObject().name() : t->gameObject().name() + "/" + path;
  // The walk above stops below the layout root, which names the stage.
  return path.empty() ? node->gameObject().name() : path;
}

void AddSubtree(Transform* node, Layout& out) {
  out.nodes.push_back({PathOf(node), Flat(node->position())});
  for (const auto& c : node->children()) AddSubtree(&c->transform(), out);
}

std::vector<Transform*> ChildrenNamed(Transform* node, const std::string& name) {
  std::vector<Transform*> out;
  for (const auto& c : node->children())
    if (c->name() == name) out.push_back(&c->transform());
  return out;
}

Zone Footprint(Transform* t) {
  const glm::vec3 s = t->localScale();
  return {Zone::Kind::RECT, Flat(t->position()), {std::fabs(s.x), std::fabs(s.z)}, 0.0f};
}

void ReadPlacement(Transform* node, const std::string& group, const ClearanceGrid& grid, Layout& out) {
  const std::string path = PathOf(node);
  const std::string& name = node->gameObject().name();
  const V2 pos = Flat(node->position());
  AddSubtree(node, out);
  // Traps, floors and the goal count in their room by the layout group.
  static const std::pair<const char*, const char*> kRoomKinds[] = {
      {"Hole", "hole"},   {"Heavy", "heavy"}, {"Turret", "turret"}, {"Anim", "anim"},
      {"Laser", "laser"}, {"Spike", "spike"}, {"Move", "move"},     {"Goal", "goal"}};
  for (const auto& [g, kind] : kRoomKinds)
    if (group == g) out.things.push_back({pos, kind});
  auto buttons = [&](Trap& trap) {
    for (Transform* t : ChildrenNamed(node, "trigger")) trap.buttons.push_back(Flat(t->position()));
  };
  if (group == "Npc") {
    Guard g{path, {{path, pos}}, {}, {{0.0f, -1.0f}}, node->rotation(), node->localScale().x < 0.0f};
    for (const auto& c : node->children()) {
      Point p{PathOf(&c->transform()), Flat(c->transform().position())};
      if (IsCarriedTreasure(c->name())) {
        g.carried.push_back(p);
        out.templates.push_back({p, {Head(c->name()), MapObject::kTreasureGroup}});
      } else {
        g.waypoints.push_back(p);
      }
    }
    if (g.waypoints.size() < 2) {
      const glm::vec3 f = node->forward();
      if (glm::length(V2(f.x, f.z)) > 1e-5f) g.facings.push_back(glm::normalize(V2(f.x, f.z)));
    }
    // The patrol logic follows from the patrol points: none, one, a chain.
    // A carried treasure counts in the room its guard starts in.
    out.things.push_back({pos, g.waypoints.size() < 2 ? "stand" : g.waypoints.size() == 2 ? "walk" : "chain"});
    for (size_t k = 0; k < g.carried.size(); ++k) out.things.push_back({pos, "treasure"});
    out.guards.push_back(g);
  } else if (group == "Treasure") {
    out.treasures.push_back({path, pos});
    out.things.push_back({pos, "treasure"});
    out.templates.push_back({{path, pos}, {Head(name), MapObject::kTreasureGroup}});
  } else if (group == "Door") {
    // The door blocks with its two leaves' colliders, together a box 1 wide
    // and 0.5 deep, scaled by the node.
    const glm::vec3 s = node->localScale();
    const glm::vec3 x = node->rotation() * glm::vec3(0.5f * s.x, 0, 0);
    const glm::vec3 z = node->rotation() * glm::vec3(0, 0, 0.25f * s.z);
    const V2 half{std::fabs(x.x) + std::fabs(z.x), std::fabs(x.z) + std::fabs(z.z)};
    Door d{path, pos, {pos - half, pos + half}, {}};
    for (const auto& c : node->children()) d.keys.push_back({PathOf(&c->transform()), Flat(c->transform().position())});
    out.things.push_back({pos, "door"});
    for (const Point& k : d.keys) out.things.push_back({k.pos, "key"});
    out.doors.push_back(d);
  } else if (group == "Hole" || group == "Heavy") {
    Trap t{path, group, {}, {}};
    buttons(t);
    for (Transform* target : ChildrenNamed(node, "target")) t.zones.push_back(Footprint(target));
    out.traps.push_back(t);
  } else if (group == "Turret") {
    Trap t{path, group, {}, {}};
    buttons(t);
    for (Transform* target : ChildrenNamed(node, "target")) {
      const glm::vec3 f = glm::normalize(target->forward());
      const V2 s = Flat(target->position());
      // Bullets stop at the first static wall; each kills within 1.0 of its path.
      const V2 e = grid.FirstWall(s, s + V2(f.x, f.z) * 50.0f);
      t.zones.push_back({Zone::Kind::STRIP, s, e, 1.0f});
    }
    out.traps.push_back(t);
  } else if (group == "Anim") {
    out.templates.push_back({{path, pos}, {Head(name), "gimmick"}});
    // A pusher only moves a guard (it causes no reaction), so it has no
    // killing zone; its buttons must still be in reach.
    Trap t{path, group, {}, {}};
    buttons(t);
    out.traps.push_back(t);
  } else if (group == "Laser") {
    out.templates.push_back({{path, pos}, {Head(name), "gimmick"}});
    const std::string head = Head(name);
    const int n = head == "Laser_5" ? 5 : head == "Laser_3" ? 3 : 1;
    Deadly d{path, {}, std::nullopt};
    for (int k = -n; k <= n; ++k)
      d.spheres.push_back(Flat(node->position() + node->rotation() * glm::vec3(static_cast<float>(k), 0, 0)));
    out.deadly.push_back(d);
  } else if (group == "Spike") {
    out.deadly.push_back({path, {}, Footprint(node)});
  } else if (group == "Goal") {
    out.goals.push_back({path, pos});
  } else if (group == "Move") {
    const glm::vec3 f = node->forward();
    if (glm::length(V2(f.x, f.z)) > 1e-5f) out.conveyors.push_back({Footprint(node), glm::normalize(V2(f.x, f.z))});
  }
}

// The player's reach, as a clearance grid: places kLattice apart where all
// 8 of the body's probe rays (kPlayerReach long) are free and no deadly zone
// is near, joined by lattice steps. A body standing where every ray is free
// is never pushed, so walking from place to place is a walk the body really
// makes; the real body also slides along walls and squeezes round corners
// that this search refuses, so a stage it passes is playable and one it
// fails may still be, which is the side to err on.
class Reach {
 public:
  Reach(const ClearanceGrid& grid, const std::vector<Deadly>& deadly, bool avoid_deadly)
      : grid_(grid), deadly_(deadly), avoid_(avoid_deadly) {
    nw_ = static_cast<int>(grid.floor().w / StageCheck::kLattice) + 1;
    nh_ = static_cast<int>(grid.floor().h / StageCheck::kLattice) + 1;
    for (int i = 0; i < 8; ++i) {
      const float a = glm::radians(45.0f * static_cast<float>(i));
      dirs_.push_back({std::sin(a), std::cos(a)});
    }
  }
  V2 Place(int i, int j) const { return {-0.5f + i * StageCheck::kLattice, 0.5f - j * StageCheck::kLattice}; }
  bool Stands(V2 p) const {
    if (!grid_.IsFloor(p.x, p.y) || !grid_.RaysFree(p, dirs_, StageCheck::kPlayerReach)) return false;
    if (avoid_)
      for (const Deadly& d : deadly_)
        if (d.Contains(p, StageCheck::kDeadlyMargin)) return false;
    for (V2 g : guards)
      if (glm::distance(p, g) < StageCheck::kCatchRange + StageCheck::kDeadlyMargin) return false;
    return true;
  }
  // Standing guards still alive: the player never comes within catching
  // range of one, since it never moves away.
  std::vector<V2> guards;
  // Every place joined to `start` by lattice steps through standing places.
  void Fill(V2 start) {
    seen_.assign(static_cast<size_t>(nw_ * nh_), false);
    const int si = static_cast<int>(std::lround((start.x + 0.5f) / StageCheck::kLattice));
    const int sj = static_cast<int>(std::lround((0.5f - start.y) / StageCheck::kLattice));
    places_.clear();
    if (!Inside(si, sj) || !Stands(Place(si, sj))) return;
    std::deque<std::pair<int, int>> open{{si, sj}};
    seen_[Index(si, sj)] = true;
    while (!open.empty()) {
      auto [i, j] = open.front();
      open.pop_front();
      places_.push_back(Place(i, j));
      for (auto [di, dj] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        const int a = i + di, b = j + dj;
        if (Inside(a, b) && !seen_[Index(a, b)] && Stands(Place(a, b))) {
          seen_[Index(a, b)] = true;
          open.push_back({a, b});
        }
      }
    }
  }
  bool Near(V2 p, float dist) const {
    for (V2 q : places_)
      if (glm::distance(p, q) <= dist) return true;
    return false;
  }
  bool NearSquare(V2 p, float half) const {
    for (V2 q : places_)
      if (std::fabs(p.x - q.x) <= half && std::fabs(p.y - q.y) <= half) return true;
    return false;
  }
  bool Empty() const { return places_.empty(); }

  // Walk lengths from the reached place nearest `from` to every reached
  // place (infinite where none), over lattice steps in eight directions; a
  // diagonal step needs both of its side places to stand, so the walk never
  // cuts a wall corner.
  std::vector<float> WalkFrom(V2 from) const {
    std::vector<float> dist(seen_.size(), kFar);
    if (places_.empty()) return dist;
    size_t best = 0;
    for (size_t k = 1; k < places_.size(); ++k)
      if (glm::distance(places_[k], from) < glm::distance(places_[best], from)) best = k;
    using Item = std::pair<float, std::pair<int, int>>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
    const auto [bi, bj] = Lattice(places_[best]);
    dist[Index(bi, bj)] = 0.0f;
    open.push({0.0f, {bi, bj}});
    const float diag = StageCheck::kLattice * std::sqrt(2.0f);
    while (!open.empty()) {
      auto [d, ij] = open.top();
      open.pop();
      auto [i, j] = ij;
      if (d > dist[Index(i, j)]) continue;
      for (int di = -1; di <= 1; ++di)
        for (int dj = -1; dj <= 1; ++dj) {
          if (di == 0 && dj == 0) continue;
          const int a = i + di, b = j + dj;
          if (!Reached(a, b)) continue;
          if (di != 0 && dj != 0 && (!Reached(a, j) || !Reached(i, b))) continue;
          const float nd = d + (di != 0 && dj != 0 ? diag : StageCheck::kLattice);
          if (nd < dist[Index(a, b)]) {
            dist[Index(a, b)] = nd;
            open.push({nd, {a, b}});
          }
        }
    }
    return dist;
  }
  // The shortest walk in `dist` to a place within `dist_reach` of p (or,
  // with `square`, within that half side per axis), and that place.
  std::pair<float, V2> WalkTo(const std::vector<float>& dist, V2 p, float reach, bool square) const {
    std::pair<float, V2> best{kFar, p};
    for (V2 q : places_) {
      const bool in = square ? std::fabs(p.x - q.x) <= reach && std::fabs(p.y - q.y) <= reach
                             : glm::distance(p, q) <= reach;
      const auto [i, j] = Lattice(q);
      if (in && dist[Index(i, j)] < best.first) best = {dist[Index(i, j)], q};
    }
    return best;
  }
  static constexpr float kFar = 1e30f;

 private:
  std::pair<int, int> Lattice(V2 p) const {
    return {static_cast<int>(std::lround((p.x + 0.5f) / StageCheck::kLattice)),
            static_cast<int>(std::lround((0.5f - p.y) / StageCheck::kLattice))};
  }
  bool Reached(int i, int j) const { return Inside(i, j) && seen_[Index(i, j)]; }
  bool Inside(int i, int j) const { return i >= 0 && j >= 0 && i < nw_ && j < nh_; }
  size_t Index(int i, int j) const { return static_cast<size_t>(j * nw_ + i); }
  const ClearanceGrid& grid_;
  const std::vector<Deadly>& deadly_;
  bool avoid_;
  int nw_ = 0, nh_ = 0;
  std::vector<V2> dirs_;
  std::vector<bool> seen_;
  std::vector<V2> places_;
};

// A standing guard that carries a treasure must die where it stands, on
// the trap laid under it: luring it away (a guard that sees the player
// chases) would take it off that trap. Until it dies its catching range is
// closed to the player, since a guard catches within range seen or not.
// A standing guard without treasure may be lured away, so it closes nothing.
bool Pinned(const Guard& g) { return g.waypoints.size() < 2 && !g.carried.empty(); }

// Opens every door one of whose keys (and whose zone) the player reaches,
// and kills every pinned guard that a trap with a reached button covers,
// until nothing more changes; the grid keeps the doors still shut and the
// reach the pinned guards still standing. With `guards` false they are left
// out.
void Unlock(ClearanceGrid& grid, const Layout& layout, Reach& reach, V2 start, bool guards, std::vector<bool>& open) {
  open.assign(layout.doors.size(), false);
  std::vector<bool> alive(layout.guards.size(), guards);
  for (bool changed = true; changed;) {
    grid.extra.clear();
    for (size_t i = 0; i < layout.doors.size(); ++i)
      if (!open[i]) grid.extra.push_back(layout.doors[i].box);
    reach.guards.clear();
    for (size_t i = 0; i < layout.guards.size(); ++i)
      if (alive[i] && Pinned(layout.guards[i])) reach.guards.push_back(layout.guards[i].waypoints[0].pos);
    reach.Fill(start);
    changed = false;
    for (size_t i = 0; i < layout.doors.size(); ++i) {
      if (open[i]) continue;
      const Door& d = layout.doors[i];
      const bool key = std::any_of(d.keys.begin(), d.keys.end(),
                                   [&](const Point& k) { return reach.Near(k.pos, StageCheck::kTakeReach); });
      if (key && reach.NearSquare(d.pos, StageCheck::kButtonReach)) open[i] = changed = true;
    }
    for (size_t i = 0; i < layout.guards.size(); ++i) {
      if (!alive[i] || !Pinned(layout.guards[i])) continue;
      const V2 at = layout.guards[i].waypoints[0].pos;
      for (const Trap& t : layout.traps) {
        const bool pressed = std::any_of(t.buttons.begin(), t.buttons.end(),
                                         [&](V2 b) { return reach.NearSquare(b, StageCheck::kButtonReach); });
        const bool covers = std::any_of(t.zones.begin(), t.zones.end(), [&](const Zone& z) { return z.Contains(at); });
        if (pressed && covers) {
          alive[i] = false;
          changed = true;
          break;
        }
      }
    }
  }
}

// Points 0.05 apart from a to b, b left out.
std::vector<V2> LegSamples(V2 a, V2 b) {
  std::vector<V2> out;
  const int steps = std::max(1, static_cast<int>(std::ceil(glm::distance(a, b) / 0.05f)));
  for (int k = 0; k < steps; ++k) out.push_back(a + (b - a) * (static_cast<float>(k) / static_cast<float>(steps)));
  return out;
}

// The places a guard passes: its waypoints and the legs between them (the
// walk back retraces them).
std::vector<V2> PatrolSamples(const Guard& g) {
  std::vector<V2> out;
  for (size_t i = 0; i + 1 < g.waypoints.size(); ++i) {
    auto leg = LegSamples(g.waypoints[i].pos, g.waypoints[i + 1].pos);
    out.insert(out.end(), leg.begin(), leg.end());
  }
  out.push_back(g.waypoints.back().pos);
  return out;
}

// Where moving floors take a guard that walks the given places: each step
// on a floor carries it 0.1333 along the floor's forward, and the push goes
// on for 10 steps after it leaves the footprint, unless a wall stops it.
std::vector<V2> CarriedSamples(const std::vector<V2>& path, const std::vector<Conveyor>& conveyors,
                               const ClearanceGrid& grid) {
  std::vector<V2> out;
  for (const Conveyor& c : conveyors)
    for (V2 p : path) {
      if (!c.footprint.Contains(p)) continue;
      for (int after = 0; after < GameStage::kPushSteps;) {
        const V2 next = p + c.forward * GameStage::kPushStep;
        if (!grid.IsFloor(next.x, next.y)) break;
        p = next;
        out.push_back(p);
        if (!c.footprint.Contains(p)) ++after;
      }
    }
  return out;
}

// Where a guard is and which way its body faces on one running step.
struct GuardStep {
  V2 pos{0.0f};
  V2 facing{0.0f, -1.0f};
};

V2 ForwardOf(const glm::quat& q) {
  const glm::vec3 f = q * glm::vec3(0, 0, 1);
  const V2 flat{f.x, f.z};
  return glm::length(flat) > 1e-5f ? glm::normalize(flat) : V2(0.0f, -1.0f);
}

// A guard's first `steps` running steps while nothing disturbs it: the
// game's patrol logic (a wait at every patrol place, walking steps between
// them, a standing guard's turning clock), moving floors taking over its
// move while it is on them and for a while after (a wall stops the ride),
// and the body turning towards its move. The body faces the camera when
// play begins; a standing guard turns back to its node's facing first.
std::vector<GuardStep> IdleTrack(const Guard& g, const std::vector<Conveyor>& conveyors, const ClearanceGrid& grid,
                                 int steps) {
  const bool walks = g.waypoints.size() >= 2;
  glm::quat body = BasicCharacter::Yaw(180.0f);
  glm::quat wanted = walks ? body : g.rotation;
  NpcLogic001::CreateAnim();
  V2 pos = g.waypoints[0].pos;
  int32_t target = 0, dir = 1, wait_cnt = 0, ride = 0;
  bool waiting = true;
  float clock = 0.0f;
  const Conveyor* floor = nullptr;
  const int32_t n_points = static_cast<int32_t>(g.waypoints.size());
  std::vector<GuardStep> out;
  for (int n = 0; n < steps; ++n) {
    const V2 before = pos;
    if (n > 0) {
      if (!walks) {
        const float a = NpcLogic001::TurnStep(clock);
        wanted = g.rotation * BasicCharacter::Yaw(g.mirrored ? -a : a);
      } else if (waiting) {
        if (NpcLogic::PatrolWait(wait_cnt)) {
          waiting = false;
          target = NpcLogic003::NextPlace(target, dir, n_points);
        }
      } else {
        const V2 goal = g.waypoints[static_cast<size_t>(target)].pos;
        const glm::vec3 m =
            NpcLogic::CalcMove({pos.x, 0.0f, pos.y}, {goal.x, 0.0f, goal.y}, NpcLogic::kWalkSpeed);
        waiting = glm::distance(V2(m.x, m.z), pos) < 0.01f;
        pos = {m.x, m.z};
      }
      if (ride > 0 && floor) {
        const V2 side{floor->forward.y, -floor->forward.x};
        const float pull = std::clamp(glm::dot(before - floor->footprint.a, side), -GameStage::kPushPull,
                                      GameStage::kPushPull);
        const V2 next = before + floor->forward * GameStage::kPushStep - side * pull;
        pos = grid.IsFloor(next.x, next.y) ? next : before;
        --ride;
      }
      const V2 moved = pos - before;
      if (glm::length(moved) > 0.01f) wanted = BasicCharacter::Yaw(glm::degrees(std::atan2(moved.x, moved.y)));
    }
    // The body eases towards its move as every character's does.
    body = BasicCharacter::Blend(body, wanted, 0.3f);
    out.push_back({pos, ForwardOf(body)});
    for (const Conveyor& c : conveyors)
      if (c.footprint.Contains(pos)) ride = GameStage::kPushSteps, floor = &c;
  }
  return out;
}

class Rules {
 public:
  Rules(std::string id, ClearanceGrid& grid, Layout& layout, V2 start)
      : id_(std::move(id)), grid_(grid), layout_(layout), start_(start) {}

  // The walk past every target, in seconds (0 until Run).
  float walk_seconds() const { return walk_seconds_; }

  std::vector<std::string> Run() {
    Floor();
    FirstSight();
    IdleSight();
    Lasers();
    Templates();
    Reachable();
    DoorsThatGuardNothing();
    Patrols();
    Carriers();
    return faults_;
  }

 private:
  void Fault(const std::string& node, const std::string& text) {
    faults_.push_back(fmt::format("stage {}: {}: {}", id_, node, text));
  }

  void Floor() {
    for (const Point& n : layout_.nodes) {
      const int iw = ClearanceGrid::CellW(n.pos.x), ih = ClearanceGrid::CellH(n.pos.y);
      const int code = grid_.floor().At(iw, ih);
      if (iw < 0 || ih < 0 || iw >= grid_.floor().w || ih >= grid_.floor().h)
        Fault(n.path, fmt::format("at {} is off the map", At(n.pos)));
      else if (code <= 0)
        Fault(n.path, fmt::format("at {} is in {} cell {},{}", At(n.pos), code == 0 ? "the wall" : "the void", iw, ih));
    }
  }

  // Every door shut, for the sight tests: a closed door hides the start.
  void ShutDoors() {
    grid_.extra.clear();
    for (const Door& d : layout_.doors) grid_.extra.push_back(d.box);
  }

  // The guard's sight test at one place and facing: the start within
  // range, and within contact range or inside the cone with a clear wall
  // line (doors as grid_.extra holds them).
  bool SeesStart(V2 at, V2 facing) {
    static const float cone = std::cos(StageCheck::kSightAngle * 0.5f);  // the game's argument, in radians
    const float d = glm::distance(at, start_);
    if (d > StageCheck::kSightRange) return false;
    if (d < StageCheck::kContactRange) return true;
    return glm::dot(facing, (start_ - at) / d) >= cone && !grid_.SegmentHits(at, start_, true);
  }

  // A guard's sight test on the first running step, with every door shut:
  // the player still stands at the start and must not be seen before
  // taking a step.
  void FirstSight() {
    ShutDoors();
    for (const Guard& g : layout_.guards) {
      const V2 at = g.waypoints[0].pos;
      const bool seen =
          std::any_of(g.facings.begin(), g.facings.end(), [&](V2 f) { return SeesStart(at, f); });
      if (seen) {
        Fault(g.path, fmt::format("at {} sees the start {} on the first step", At(at), At(start_)));
        seen_first_.insert(g.path);
      }
    }
    grid_.extra.clear();
  }

  // The player may stand at the start for a while (reading the maze, or
  // just put down the phone): a guard must not see it, nor walk into it,
  // over the first kIdleSteps steps. The same sight test as on the first
  // step, with every door shut, on the guard's place and facing per step.
  void IdleSight() {
    ShutDoors();
    for (const Guard& g : layout_.guards) {
      if (seen_first_.count(g.path)) continue;
      const std::vector<GuardStep> track = IdleTrack(g, layout_.conveyors, grid_, StageCheck::kIdleSteps);
      for (size_t n = 1; n < track.size(); ++n) {
        const V2 at = track[n].pos;
        const char* what = glm::distance(at, start_) < StageCheck::kCatchRange ? "reaches"
                           : SeesStart(at, track[n].facing)                      ? "sees"
                                                                                 : nullptr;
        if (!what) continue;
        Fault(g.path, fmt::format("at {} {} the start {} at step {} while the player waits", At(at), what,
                                  At(start_), n + 1));
        break;
      }
    }
    grid_.extra.clear();
  }

  // The walk a player makes to take everything: from the start, always on
  // to the nearest target not yet taken, over the places the body stands.
  // Keys count as reached where they are reached at all, so the walk is a
  // lower bound on the real one, which may go back and forth between doors.
  void WalkTime(const Reach& safe, const std::vector<std::pair<Point, bool>>& targets) {
    std::vector<bool> done(targets.size(), false);
    V2 at = start_;
    float total = 0.0f;
    for (size_t n = 0; n < targets.size(); ++n) {
      const std::vector<float> dist = safe.WalkFrom(at);
      std::pair<float, V2> best{Reach::kFar, at};
      size_t pick = targets.size();
      for (size_t k = 0; k < targets.size(); ++k) {
        if (done[k]) continue;
        const bool square = targets[k].second;
        auto w = safe.WalkTo(dist, targets[k].first.pos, square ? StageCheck::kButtonReach : StageCheck::kTakeReach,
                             square);
        if (w.first < best.first) best = w, pick = k;
      }
      if (pick == targets.size()) return;  // the rest is out of reach, a fault of its own
      done[pick] = true;
      total += best.first;
      at = best.second;
    }
    const float seconds = total / StageCheck::kPlayerSpeed / 60.0f;
    walk_seconds_ = seconds;
    if (seconds > StageCheck::kMaxWalkSeconds)
      Fault("Start", fmt::format("the walk from the start past every target is {:.0f} units, {:.1f} s at the player's "
                                 "speed, over the bound of {:g} s",
                                 total, seconds, StageCheck::kMaxWalkSeconds));
  }

  void Lasers() {
    for (const Deadly& d : layout_.deadly)
      for (V2 p : d.spheres)
        if (!grid_.IsFloor(p.x, p.y)) Fault(d.path, fmt::format("laser check point {} is inside a wall cell", At(p)));
  }

  void Templates() {
    std::set<std::pair<std::string, std::string>> listed;
    for (const auto& e : StartUpResources::List()) listed.insert({e.access_key, e.group});
    for (const auto& [node, tpl] : layout_.templates)
      if (!listed.count(tpl))
        Fault(node.path, fmt::format("names template '{}' in group '{}', which is not in the start-up list", tpl.first,
                                     tpl.second));
  }

  void Reachable() {
    Reach safe(grid_, layout_.deadly, true);
    Unlock(grid_, layout_, safe, start_, true, open_);
    if (safe.Empty()) {
      Fault("Start", fmt::format("the player cannot stand at the start {}", At(start_)));
      return;
    }
    // The same search past standing guards, and then also through deadly
    // zones, tells "walled off" from "only past a guard nothing kills
    // first" and "only past a trap that kills the player".
    ClearanceGrid free_grid = grid_, bold_grid = grid_;
    Reach unguarded(free_grid, layout_.deadly, true), bold(bold_grid, layout_.deadly, false);
    std::vector<bool> unguarded_open, bold_open;
    Unlock(free_grid, layout_, unguarded, start_, false, unguarded_open);
    Unlock(bold_grid, layout_, bold, start_, false, bold_open);
    auto in = [](const Reach& r, const Point& p, bool button) {
      return button ? r.NearSquare(p.pos, StageCheck::kButtonReach) : r.Near(p.pos, StageCheck::kTakeReach);
    };
    auto need = [&](const Point& p, bool button) {
      if (in(safe, p, button)) return true;
      if (in(unguarded, p, button))
        Fault(p.path, fmt::format("at {} is reached only within catching range of a standing guard with a "
                                  "treasure, which no trap the player reaches first kills",
                                  At(p.pos)));
      else if (in(bold, p, button))
        Fault(p.path, fmt::format("at {} is reached only across an always-deadly zone", At(p.pos)));
      else
        Fault(p.path, fmt::format("at {} is out of the player's reach from the start", At(p.pos)));
      return false;
    };
    // Targets the walk goes past (the second member: a button's square zone).
    std::vector<std::pair<Point, bool>> walk;
    auto take = [&](const Point& p, bool button) {
      const bool ok = need(p, button);
      if (ok) walk.push_back({p, button});
      return ok;
    };
    for (const Point& t : layout_.treasures) take(t, false);
    for (const Guard& g : layout_.guards)
      for (const Point& t : g.carried) take(t, false);
    for (const Door& d : layout_.doors)
      for (const Point& k : d.keys) take(k, false);
    for (const Point& g : layout_.goals) take(g, true);
    for (const Trap& t : layout_.traps) {
      bool any = false;
      for (size_t i = 0; i < t.buttons.size(); ++i) {
        const Point b{t.path + "/trigger", t.buttons[i]};
        // One button of a trap is enough for the walk; the others are spares.
        any = (any ? need(b, true) : take(b, true)) || any;
      }
      button_reached_.push_back(any);
    }
    WalkTime(safe, walk);
  }

  // A door earns its key only when it shuts something off: with that one
  // door shut and every other open, some treasure on the floor, key of
  // another door, trap button, or guard that carries a treasure (by its
  // patrol, where it drops the treasure when it dies) that the player reaches
  // with all doors open is out of reach. Standing guards are left out of
  // the search: the question is the walls, not the timing.
  void DoorsThatGuardNothing() {
    if (layout_.doors.empty()) return;
    std::vector<std::pair<V2, bool>> targets;  // (where, reached as a button)
    for (const Point& t : layout_.treasures) targets.push_back({t.pos, false});
    for (const Trap& t : layout_.traps)
      for (V2 b : t.buttons) targets.push_back({b, true});
    std::vector<std::vector<V2>> carriers;
    for (const Guard& g : layout_.guards)
      if (!g.carried.empty()) carriers.push_back(PatrolSamples(g));
    // The door's own keys are left out: they lie on the near side anyway.
    auto reached = [&](const Reach& r, size_t skip_keys_of) {
      std::vector<bool> out;
      for (const auto& [p, button] : targets)
        out.push_back(button ? r.NearSquare(p, StageCheck::kButtonReach) : r.Near(p, StageCheck::kTakeReach));
      for (size_t i = 0; i < layout_.doors.size(); ++i)
        for (const Point& k : layout_.doors[i].keys)
          out.push_back(i != skip_keys_of && r.Near(k.pos, StageCheck::kTakeReach));
      for (const auto& path : carriers)
        out.push_back(std::any_of(path.begin(), path.end(), [&](V2 p) { return r.Near(p, StageCheck::kTakeReach); }));
      return out;
    };
    // The doors the player's search left shut stay shut for the patrol rule.
    const auto kept = grid_.extra;
    Reach open(grid_, layout_.deadly, true), shut(grid_, layout_.deadly, true);
    grid_.extra.clear();
    open.Fill(start_);
    for (size_t i = 0; i < layout_.doors.size(); ++i) {
      grid_.extra.assign(1, layout_.doors[i].box);
      shut.Fill(start_);
      const std::vector<bool> before = reached(open, i), after = reached(shut, i);
      bool guards = false;
      for (size_t k = 0; k < after.size(); ++k) guards = guards || (before[k] && !after[k]);
      if (!guards)
        Fault(layout_.doors[i].path, fmt::format("at {} guards nothing: with it shut, every treasure, key, button "
                                                 "and treasure-carrying guard is still reached from the start",
                                                 At(layout_.doors[i].pos)));
    }
    grid_.extra = kept;
  }

  void Patrols() {
    const std::vector<V2> axes = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    const float reach = StageCheck::kGuardReach + StageCheck::kGuardMargin;
    // Doors still shut after the player's search stay shut for guards too.
    for (const Guard& g : layout_.guards) {
      if (g.waypoints.size() < 2) {
        // A standing guard never moves, so only its spot matters.
        for (const Deadly& d : layout_.deadly)
          if (d.Contains(g.waypoints[0].pos, StageCheck::kGuardMargin))
            Fault(g.path, fmt::format("stands at {} in {}: the guard dies on its own", At(g.waypoints[0].pos), d.path));
        continue;
      }
      for (const Point& w : g.waypoints)
        if (!grid_.RaysFree(w.pos, axes, reach))
          Fault(w.path, fmt::format("patrol point {} is nearer than {:g} to a wall face along a probe ray; the guard "
                                    "stops short of it and walks in place",
                                    At(w.pos), reach));
      for (size_t i = 0; i + 1 < g.waypoints.size(); ++i) {
        const V2 a = g.waypoints[i].pos, b = g.waypoints[i + 1].pos;
        const std::string what = fmt::format("patrol leg {} -> {}", At(a), At(b));
        bool walled = false;
        std::set<std::string> crossed;
        std::vector<V2> samples = LegSamples(a, b);
        samples.push_back(b);
        for (V2 p : samples) {
          walled = walled || !grid_.RaysFree(p, axes, reach);
          for (const Deadly& d : layout_.deadly)
            if (d.Contains(p, StageCheck::kGuardMargin)) crossed.insert(d.path);
        }
        if (walled) Fault(g.path, what + fmt::format(" comes nearer than {:g} to a wall face", reach));
        for (const std::string& d : crossed) Fault(g.path, what + " crosses " + d + ": the guard dies on its own");
      }
    }
  }

  void Carriers() {
    for (const Guard& g : layout_.guards) {
      if (g.carried.empty()) continue;
      std::vector<V2> path = PatrolSamples(g);
      const std::vector<V2> carried = CarriedSamples(path, layout_.conveyors, grid_);
      path.insert(path.end(), carried.begin(), carried.end());
      bool killable = false;
      for (size_t i = 0; i < layout_.traps.size() && !killable; ++i) {
        if (i >= button_reached_.size() || !button_reached_[i]) continue;
        for (const Zone& z : layout_.traps[i].zones)
          for (V2 p : path) killable = killable || z.Contains(p);
      }
      if (!killable)
        Fault(g.path, "carries a treasure, but no hole, weight or turret that a reachable button sets off meets its "
                      "patrol path");
    }
  }

  std::string id_;
  ClearanceGrid& grid_;
  Layout& layout_;
  V2 start_;
  std::vector<bool> open_;
  std::vector<bool> button_reached_;
  std::set<std::string> seen_first_;  // guards already at fault on the first step
  std::vector<std::string> faults_;
  float walk_seconds_ = 0.0f;
};

// Cells in which two grids of one width differ, read straight or with b
// mirrored left to right; -1 when the widths differ. The shorter grid is
// laid over the taller at every row offset and the fewest differences over
// the overlap count: a maze with a band of rows added above or below (or
// one grown by a room) is still the other maze to the player, and the rows
// it adds are the generator's stock rooms, so they count for nothing.
int MazeDifference(const MapDataManager::FLOORDATA& a, const MapDataManager::FLOORDATA& b, bool mirror) {
  if (a.w != b.w) return -1;
  const bool a_tall = a.h >= b.h;
  const MapDataManager::FLOORDATA& tall = a_tall ? a : b;
  const MapDataManager::FLOORDATA& low = a_tall ? b : a;
  int best = -1;
  for (int offset = 0; offset <= tall.h - low.h; ++offset) {
    int n = 0;
    for (int ih = 0; ih < low.h; ++ih)
      for (int iw = 0; iw < a.w; ++iw) {
        const bool ft = tall.At(iw, ih + offset) > 0, fl = low.At(mirror ? a.w - 1 - iw : iw, ih) > 0;
        n += ft != fl ? 1 : 0;
      }
    if (best < 0 || n < best) best = n;
  }
  return best;
}

// Floor cells with wall on three sides: the builder's corner pieces for
// such a cell reserve a wall cell that no piece then fills, so the walls
// drawn and the walls that block differ there.
std::vector<std::string> DeadEnds(const std::string& id, const MapDataManager::FLOORDATA& f) {
  std::vector<std::string> out;
  for (int ih = 0; ih < f.h; ++ih)
    for (int iw = 0; iw < f.w; ++iw) {
      if (f.At(iw, ih) <= 0) continue;
      const int walls = (f.At(iw - 1, ih) == 0) + (f.At(iw + 1, ih) == 0) + (f.At(iw, ih - 1) == 0) +
                        (f.At(iw, ih + 1) == 0);
      if (walls >= 3)
        out.push_back(fmt::format("stage {}: mapdata/0001: floor cell {},{} is walled on {} sides, which the wall "
                                  "pieces leave partly open",
                                  id, iw, ih, walls));
    }
  return out;
}

bool InPlayList(const std::string& id) {
  const auto& ids = GameStageConfig::stage_id_list;
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The maps of the other stages of the play list that are this stage's
// maze. Maps outside the list (developer and test stages) are free to
// repeat one another.
std::vector<std::string> SharedMazes(const std::string& id, const MapDataManager::FLOORDATA& floor,
                                     const MapDataManager::MAPDATA_LIST& list, std::set<std::string>& shared) {
  std::vector<std::string> out;
  if (!InPlayList(id)) return out;
  std::set<std::string> named;
  for (const auto& m : list.mapdata) {
    if (m.mapname == id || !InPlayList(m.mapname) || !named.insert(m.mapname).second) continue;
    auto other = MapDataManager::CreateFloorData(m.data, nullptr);
    if (!other) continue;
    for (bool mirror : {false, true}) {
      const int d = MazeDifference(floor, *other, mirror);
      if (d >= 0 && d < StageCheck::kMinMazeDifference) {
        out.push_back(fmt::format("stage {}: mapdata/0001: the maze is stage {}'s{} with {} cell{} changed", id,
                                  m.mapname, mirror ? " mirrored" : "", d, d == 1 ? "" : "s"));
        shared.insert(m.mapname);
        break;
      }
    }
  }
  return out;
}

// The layout as the game walks it: instantiated under a "StageInfo" node
// and read by NodeCheck. False when the layout does not load.
bool ReadLayout(Engine& engine, const std::string& id, const ClearanceGrid& grid, Layout& layout) {
  AssetPtr asset = AssetLoader::Of(engine).LoadNow("stageinfo/" + id);
  if (!asset || !asset->As<TemplateAsset>()) return false;
  GameObject* info_obj = engine.CreateGameObject("StageInfo");
  auto* info = info_obj->AddComponent<StageInfo>();
  engine.Instantiate(*asset->As<TemplateAsset>()->gameObject(), &info_obj->transform());
  info->NodeCheck([&](Transform* node, const std::string& node_name, const std::string& parent_name) {
    if (parent_name.empty()) {
      if (node_name == "CameraCenter") layout.nodes.push_back({PathOf(node), Flat(node->position())});
      return;
    }
    ReadPlacement(node, parent_name, grid, layout);
  });
  engine.DestroyAndDetach(info_obj);
  return true;
}

V2 StartOf(const MapDataManager::FLOORDATA& floor) {
  return Flat(MapDataManager::PlanFloor(floor).start_pos.value_or(glm::vec3(0.0f)));
}

RoomSignature ReadRooms(const MapDataManager::FLOORDATA& floor, const Layout& layout, V2 start) {
  RoomSignature rooms(floor);
  rooms.Add(start, "start");
  for (const auto& [pos, kind] : layout.things) rooms.Add(pos, kind);
  return rooms;
}

}  // namespace

const RoomSignature* StageCheck::RoomsIn(const std::string& id, const MapDataManager::MAPDATA_LIST& list) {
  auto cached = rooms_.find(id);
  if (cached != rooms_.end()) return cached->second ? &*cached->second : nullptr;
  std::optional<RoomSignature>& rooms = rooms_[id];
  for (const auto& m : list.mapdata) {
    if (m.mapname != id) continue;
    auto floor = MapDataManager::CreateFloorData(m.data, nullptr);
    if (!floor) break;
    ClearanceGrid grid(*floor);
    Layout layout;
    if (ReadLayout(engine_, id, grid, layout)) rooms = ReadRooms(*floor, layout, StartOf(*floor));
    break;
  }
  return rooms ? &*rooms : nullptr;
}

const RoomSignature* StageCheck::Rooms(const std::string& stage_id) {
  if (!StageInfo::IsValidStageId(stage_id)) return nullptr;
  AssetPtr text = AssetLoader::Of(engine_).LoadNow("mapdata/0001");
  if (!text || !text->As<TextAsset>()) return nullptr;
  auto list = MapDataManager::ParseMapDataList(text->As<TextAsset>()->text, nullptr);
  return list ? RoomsIn(stage_id, *list) : nullptr;
}

// The other stages of the play list built from this stage's rooms, read
// straight or mirrored. Stages already reported as this maze are left out:
// one copy is one fault.
std::vector<std::string> StageCheck::SharedRooms(const std::string& id, const RoomSignature& rooms,
                                                 const MapDataManager::MAPDATA_LIST& list,
                                                 const std::set<std::string>& same_maze) {
  std::vector<std::string> out;
  if (!InPlayList(id)) return out;
  std::set<std::string> named;
  for (const auto& m : list.mapdata) {
    if (m.mapname == id || !InPlayList(m.mapname) || same_maze.count(m.mapname) || !named.insert(m.mapname).second)
      continue;
    const RoomSignature* other = RoomsIn(m.mapname, list);
    if (!other) continue;
    for (RoomSignature::Reading r : {RoomSignature::Reading::STRAIGHT, RoomSignature::Reading::LEFT_RIGHT,
                                     RoomSignature::Reading::TOP_BOTTOM, RoomSignature::Reading::BOTH})
      if (rooms.Matches(*other, r, kRoomSizeShare)) {
        out.push_back(fmt::format("stage {}: stageinfo/{}: the rooms are stage {}'s{}, room by room: {}", id, id,
                                  m.mapname, RoomSignature::Name(r), rooms.Text()));
        break;
      }
  }
  return out;
}

std::vector<std::string> StageCheck::Check(const std::string& stage_id) {
  last_walk_seconds_ = 0.0f;
  auto fault = [&](const std::string& what, const std::string& text) {
    return std::vector<std::string>{fmt::format("stage {}: {}: {}", stage_id, what, text)};
  };
  if (!StageInfo::IsValidStageId(stage_id)) return fault("stage id", "not a valid stage identifier");
  AssetLoader& loader = AssetLoader::Of(engine_);
  AssetPtr text = loader.LoadNow("mapdata/0001");
  if (!text || !text->As<TextAsset>()) return fault("mapdata/0001", "the map data cannot be loaded");
  std::string error;
  auto list = MapDataManager::ParseMapDataList(text->As<TextAsset>()->text, &error);
  if (!list) return fault("mapdata/0001", error);
  const MapDataManager::MAPDATA* entry = nullptr;
  for (const auto& m : list->mapdata)
    if (m.mapname == stage_id) entry = &m;
  if (!entry) return fault("mapdata/0001", "no map of that name");
  auto floor = MapDataManager::CreateFloorData(entry->data, &error);
  if (!floor) return fault("mapdata/0001", error);
  if (!MapDataManager::CheckPlayable(*floor, &error)) return fault("mapdata/0001", error);
  std::vector<std::string> faults = DeadEnds(stage_id, *floor);

  ClearanceGrid grid(*floor);
  Layout layout;
  if (!ReadLayout(engine_, stage_id, grid, layout))
    return fault("stageinfo/" + stage_id, "the stage layout cannot be loaded");
  std::set<std::string> same_maze;
  for (std::string& f : SharedMazes(stage_id, *floor, *list, same_maze)) faults.push_back(std::move(f));
  const V2 start = StartOf(*floor);
  const RoomSignature& rooms = rooms_.insert_or_assign(stage_id, ReadRooms(*floor, layout, start)).first->second.value();
  for (std::string& f : SharedRooms(stage_id, rooms, *list, same_maze)) faults.push_back(std::move(f));
  Rules rules(stage_id, grid, layout, start);
  for (std::string& f : rules.Run()) faults.push_back(std::move(f));
  last_walk_seconds_ = rules.walk_seconds();
  return faults;
}

std::vector<std::string> StageCheck::PackagedStages(const std::string& asset_root) {
  std::vector<std::string> ids;
  std::error_code ec;
  const std::string suffix = ".prefab.json";
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(asset_root) / "stageinfo", ec)) {
    const std::string name = e.path().filename().string();
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
      ids.push_back(name.substr(0, name.size() - suffix.size()));
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

}  // namespace heist
