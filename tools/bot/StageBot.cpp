#include "tools/bot/StageBot.h"

#include "engine/core/Log.h"
#include "game/collision/WallCollision.h"
#include "game/gimmick/GimmickAnimate.h"
#include "game/gimmick/GimmickDoor.h"
#include "game/gimmick/GimmickHeavy.h"
#include "game/gimmick/GimmickHole.h"
#include "game/gimmick/GimmickLaser.h"
#include "game/gimmick/GimmickSpikeWall.h"
#include "game/gimmick/GimmickTurret.h"
#include "game/map/MapGimmick.h"
#include "game/map/MapObject.h"
#include "tools/bot/BotSession.h"
#include "tools/bot/GuardTimeline.h"
#include "tools/bot/SpaceTimePlanner.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>

namespace heist {

namespace {

using Box = SpaceTimePlanner::Box;
using Goal = SpaceTimePlanner::Goal;
using STATE = MapItem::STATE;

// Reaches asked of the walk, a little inside what the game accepts: items
// are taken within 2.0, buttons pressed within 1.5 per axis (doors 1.5 by
// 2.5).
constexpr float kTake = 1.8f;
constexpr float kButton = 1.3f;
constexpr float kDoorX = 1.35f;
constexpr float kDoorZ = 2.35f;
// A weight drops on the first touch of its button, within 1.5 per axis:
// the walk keeps out of that square until the frame the drop is timed for,
// and the goal is met by stepping into the very same square.
constexpr float kPress = 1.5f;
// The square round a button that walks keep out of unless the goal is
// that button's (a little wider than the press, for the body's push-out).
constexpr float kKeepOut = 1.75f;
// A take runs 30 steps after contact before it counts.
constexpr long kTakeSteps = 40;
// A door's leaves slide out of the way in 30 steps.
constexpr long kDoorOpenSteps = 34;
// A lured guard: 40 steps of surprise, then at most 6 units at 0.18 a step.
constexpr long kLureWait = 95;
// A pusher's ram, once out, ends this far ahead of its base (every pusher
// of the game travels the same 2 units); it is out about 9 steps after the
// press, and the shoved guard meets its trap on the next step.
constexpr float kPushReach = 2.0f;
constexpr long kPushFrom = 2, kPushTo = 10;
constexpr long kPushSteps = 16;
// The ram takes as long to go back once the button is left.
constexpr long kRetractSteps = 12;
// How long a pressed button may wait for a guard to reach its trap.
constexpr long kPressLead = 60;
// Visits of guards to one trap tried as goals, soonest first.
constexpr size_t kVisits = 3;
// Frames before a visit the player stands still on the button at least.
constexpr long kPressSettle = 4;

// The search's rounds, each from the start again while time remains: walks
// as short as the planner finds them first; then greedier walks with more
// nodes per goal, which reach goals the first round gave up on (a guard in
// the way for longer) and lead the search down other branches.
struct Round {
  float greed;
  size_t base_nodes, nodes_per_step;
};
constexpr Round kRounds[] = {{1.2f, 20000, 400}, {2.0f, 50000, 1000}, {3.0f, 50000, 1000}};

// MOVE counts as well as HIDE, so progress rises before the game has counted the take. That gap is
// why Candidates adds a goal to survive after the last treasure.
bool Taken(STATE s) { return s == STATE::MOVE || s == STATE::HIDE; }

// hx and hz are half extents, and world z goes into the box's y. Around({2, 0, 5}, 1, 0.5) gives
// lo (1, 4.5) and hi (3, 5.5).
Box Around(glm::vec3 c, float hx, float hz) { return {{c.x - hx, c.z - hz}, {c.x + hx, c.z + hz}}; }

// The square of half side `half` round each point.
std::vector<Box> Squares(const std::vector<glm::vec3>& points, float half) {
  std::vector<Box> out;
  for (const glm::vec3& p : points) out.push_back(Around(p, half, half));
  return out;
}

// Tests each axis on its own, so the zone is a rectangle with its edges included. One matching
// button is enough, and an empty list gives false.
bool InZone(glm::vec3 p, const std::vector<glm::vec3>& buttons, float hx, float hz) {
  for (const glm::vec3& b : buttons)
    if (std::abs(p.x - b.x) <= hx && std::abs(p.z - b.z) <= hz) return true;
  return false;
}

// An empty list gives the origin instead of a division by zero.
glm::vec3 Centre(const std::vector<glm::vec3>& points) {
  glm::vec3 c{0.0f};
  for (const glm::vec3& p : points) c += p;
  return points.empty() ? c : c / static_cast<float>(points.size());
}

// Distance from z to the segment a-b on the floor, and where along it.
float SegmentDistance(glm::vec3 a, glm::vec3 b, glm::vec3 z, float& t) {
  const glm::vec2 ab{b.x - a.x, b.z - a.z}, az{z.x - a.x, z.z - a.z};
  const float l2 = glm::dot(ab, ab);
  // Projects z on the segment and clamps to its ends. With a (0, 0), b (4, 0) and z (1, 3) the dot
  // product is 4 and l2 is 16, so t is 0.25 and the distance 3. When a and b nearly coincide, t is
  // 0 and the distance is taken from a.
  t = l2 > 1e-6f ? std::clamp(glm::dot(az, ab) / l2, 0.0f, 1.0f) : 0.0f;
  return glm::length(az - ab * t);
}

// The frames a live guard of the timeline spends on a trap's markers,
// from `from` on (a visit under way at `from` enters there).
struct Visit {
  long enter = 0, leave = 0;
};

std::vector<Visit> Visits(const GuardTimeline& timeline, const std::vector<Box>& markers, long from, size_t max) {
  std::vector<Visit> out;
  bool was_on = false;
  for (long f = from; f <= timeline.last() && out.size() <= max; ++f) {
    bool on = false;
    for (const auto& guard : timeline.At(f).guards)
      if (guard.live)
        for (const Box& m : markers) on = on || m.Contains({guard.pos.x, guard.pos.z});
    if (on && !was_on) out.push_back({f, timeline.last()});
    if (!on && was_on) out.back().leave = f - 1;
    was_on = on;
  }
  if (out.size() > max) out.resize(max);
  return out;
}

// Is some place within a button's reach safe on every frame from..to? A
// crossing seen from everywhere near the button costs a full failed walk.
bool SafeSpot(const SpaceTimePlanner& planner, const std::vector<glm::vec3>& zone, long from, long to) {
  constexpr float kStep = SpaceTimePlanner::kStep;
  for (const glm::vec3& b : zone)
    for (float dx = -kButton; dx <= kButton; dx += kStep)
      for (float dz = -kButton; dz <= kButton; dz += kStep) {
        const glm::vec3 p{b.x + dx, 0.0f, b.z + dz};
        bool safe = planner.Clear(p);
        for (long f = from; f <= to && safe; ++f) safe = planner.Safe(p, f);
        if (safe) return true;
      }
  return false;
}

// Null entries are dropped, so an index into the result need not match the same index in the
// object list.
std::vector<glm::vec3> Positions(const std::vector<GameObject*>& objects) {
  std::vector<glm::vec3> out;
  for (const GameObject* o : objects)
    if (o) out.push_back(o->transform().position());
  return out;
}

// For each press frame from `t0` on: how many guards stand on a marker at
// some step of the weight's killing window after the press.
std::shared_ptr<const std::vector<int>> CrushCounts(const GuardTimeline& timeline, long t0,
                                                    const std::vector<Box>& markers) {
  constexpr long kFirst = 2, kLast = 45;
  std::vector<uint32_t> on;  // guards on a marker at each frame, as bits
  for (long f = t0; f <= timeline.last() + kLast; ++f) {
    uint32_t bits = 0;
    const auto& guards = timeline.At(f).guards;
    for (size_t g = 0; g < guards.size() && g < 32; ++g)
      if (guards[g].live)
        for (const Box& m : markers)
          if (m.Contains({guards[g].pos.x, guards[g].pos.z})) bits |= 1u << g;
    on.push_back(f <= timeline.last() ? bits : 0u);
  }
  auto out = std::make_shared<std::vector<int>>();
  for (long f = t0; f <= timeline.last(); ++f) {
    uint32_t bits = 0;
    for (long s = f + kFirst; s <= f + kLast; ++s) bits |= on[static_cast<size_t>(s - t0)];
    int count = 0;
    for (; bits; bits &= bits - 1) ++count;
    out->push_back(count);
  }
  return out;
}

}  // namespace

// What the bot knows of the scene at the end of a plan.
struct StageBot::Facts {
  struct Item {
    glm::vec3 pos{0.0f};
    STATE state = STATE::NONE;
    int door = -1;  // a key's door
  };
  struct Door {
    std::vector<glm::vec3> buttons;
    // A door is a goal only while neither locked nor open. With `inside` set the player already
    // stands in its trigger and has to step out first.
    bool lock = true, open = false, inside = false;
  };
  struct Button {
    MapGimmick::GIMMICK_TYPE type = MapGimmick::GIMMICK_TYPE::TYPE_NONE;
    std::vector<glm::vec3> buttons;
    std::vector<Box> markers;  // where a falling weight crushes
    bool spent = false, inside = false;
    std::vector<std::pair<glm::vec3, glm::vec3>> pushers;  // a pusher's groups: base, forward
  };
  BotSession::Outcome outcome = BotSession::Outcome::Running;
  glm::vec3 player{0.0f};
  // Counts the lead-in too, as the timeline's frames do. Subtract lead.lead_in to get a play
  // frame.
  long frame = 0;
  std::vector<Item> treasures, keys;
  std::vector<Door> doors;
  std::vector<Button> buttons;
  std::vector<glm::vec3> lasers;
  std::vector<Box> spikes;
  const WallCollision* walls = nullptr;  // the probe's, which stays open while its goals are tried

  // Each taken item, open door and dead guard weighs one: two treasures, a key and a dead guard
  // make 4. Pressing a button adds nothing, which is why such steps are marked free.
  int Progress(const GuardTimeline::Sample& guards) const {
    int n = 0;
    for (const Item& i : treasures) n += Taken(i.state) ? 1 : 0;
    for (const Item& i : keys) n += Taken(i.state) ? 1 : 0;
    for (const Door& d : doors) n += d.open ? 1 : 0;
    for (const GuardTimeline::Guard& g : guards.guards) n += g.dead ? 1 : 0;
    return n;
  }
};

// One thing to try from a node. Search takes `fixed` when it is set and otherwise plans a walk to
// `goal`, so a candidate with an empty goal must carry a fixed plan.
struct StageBot::Candidate {
  std::string what;
  Goal goal;
  std::vector<Box> allow;  // keep-out boxes this goal may enter
  long tail = 0;           // frames to stand still after the goal
  bool free = false;       // needs no progress of its own (a press, a step out)
  std::optional<KeyPlan> fixed;  // a plan made without the planner
};

namespace {

void ReadItems(MapObject* objects, MapObject::OBJ_TYPE type, std::vector<glm::vec3>& pos,
               std::vector<STATE>& states, std::vector<int>& params) {
  auto it = objects->map_items.find(type);
  if (it == objects->map_items.end()) return;
  for (const MapItem& item : it->second) {
    pos.push_back(item.instance ? item.instance->transform().position() : glm::vec3(0.0f));
    states.push_back(item.state);
    params.push_back(item.uniq_param);
  }
}

}  // namespace

StageBot::Result StageBot::Solve() {
  result_ = Result{};
  furthest_.clear();
  best_progress_ = -1;
  last_fault_ = "no goal could be reached";
  deadline_ = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                      std::chrono::duration<double>(max_seconds));
  {
    BotSession s(stage_id_, false, scene_, data_dir);
    if (!s.FindLeadIn(result_.lead)) {
      result_.blocker = fmt::format("play did not begin in {} within {} frames", scene_, s.frames());
      return result_;
    }
  }
  KeyPlan start;
  start.Push(0);
  for (round_ = 0; round_ < std::size(kRounds); ++round_) {
    round_attempts_ = 0;
    if (Search(start, -1, false, false, 0)) return result_;
    if (std::chrono::steady_clock::now() > deadline_) break;
    if (verbose) fmt::print(stderr, "round {} ends: {}\n", round_ + 1, last_fault_);
  }
  if (result_.blocker.empty()) result_.blocker = furthest_.empty() ? last_fault_ : last_fault_ + "; " + furthest_;
  return result_;
}

// The probe: the plan with sight on, then the blind horizon. The session
// stays open for the walls the planner reads.
StageBot::Probed StageBot::Probe(const KeyPlan& plan, int depth, Facts& facts, GuardTimeline& timeline,
                                 std::unique_ptr<BotSession>& session) {
  session = std::make_unique<BotSession>(stage_id_, false, scene_, data_dir);
  {
    BotSession& s = *session;
    s.PlayLeadIn(result_.lead);
    for (size_t i = 0; i < plan.size(); ++i) {
      const bool built = s.Frame(plan.EventsAt(i));
      if (s.outcome() != BotSession::Outcome::Running) break;
      if (!built) {
        last_fault_ = fmt::format("the stage could not be built (no player at frame {})", s.frames());
        if (verbose) fmt::print(stderr, "  {}: {}\n", depth, last_fault_);
        return Probed::Unbuilt;
      }
    }
    facts.outcome = s.outcome();
    facts.frame = s.frames();
    facts.player = s.PlayerPos();
    if (facts.outcome == BotSession::Outcome::Cleared) {
      result_.steps += s.frames();
      result_.cleared = true;
      result_.plan = plan;
      result_.clear_frame = s.frames() - result_.lead.lead_in;
      result_.plan.Truncate(static_cast<size_t>(result_.clear_frame));
      return Probed::Cleared;
    }
    if (facts.outcome != BotSession::Outcome::Running) {
      result_.steps += s.frames();
      last_fault_ = fmt::format("the player was {} at frame {}",
                                facts.outcome == BotSession::Outcome::Caught ? "caught" : "hit", s.frames());
      if (verbose) fmt::print(stderr, "  {}: {}\n", depth, last_fault_);
      return Probed::Failed;
    }
    if (MapObject* objects = s.items()) {
      std::vector<glm::vec3> pos;
      std::vector<STATE> states;
      std::vector<int> params;
      ReadItems(objects, MapObject::OBJ_TYPE::TREASURE, pos, states, params);
      for (size_t i = 0; i < pos.size(); ++i) facts.treasures.push_back({pos[i], states[i]});
      pos.clear();
      states.clear();
      params.clear();
      ReadItems(objects, MapObject::OBJ_TYPE::KEY, pos, states, params);
      for (size_t i = 0; i < pos.size(); ++i) facts.keys.push_back({pos[i], states[i], params[i]});
    }
    if (MapGimmick* gimmicks = s.gimmicks()) {
      for (auto& g : gimmicks->gimmick_list) {
        if (auto* door = dynamic_cast<GimmickDoor*>(g.get())) {
          facts.doors.push_back({Positions(door->trigger_list), door->bLock, door->bOpen, door->bEnterTriger});
        } else if (auto* laser = dynamic_cast<GimmickLaser*>(g.get())) {
          laser->SetupBasePosList();
          laser->SetupPosList();
          if (laser->check_pos_list)
            facts.lasers.insert(facts.lasers.end(), laser->check_pos_list->begin(), laser->check_pos_list->end());
        } else if (dynamic_cast<GimmickSpikeWall*>(g.get())) {
          for (GameObject* t : g->target_list) {
            const glm::vec3 sc = t->transform().localScale();
            facts.spikes.push_back(Around(t->transform().position(), sc.x + 0.3f, sc.z + 0.3f));
          }
        } else if (auto* heavy = dynamic_cast<GimmickHeavy*>(g.get())) {
          Facts::Button b{MapGimmick::GIMMICK_TYPE::TYPE_HEAVY, Positions(g->trigger_list), {}, heavy->bHeavyOn,
                          g->bEnterTriger, {}};
          for (GameObject* t : g->target_list) {
            const glm::vec3 sc = t->transform().localScale();
            b.markers.push_back(Around(t->transform().position(), sc.x, sc.z));
          }
          facts.buttons.push_back(b);
        } else if (dynamic_cast<GimmickHole*>(g.get()) || dynamic_cast<GimmickTurret*>(g.get()) ||
                   dynamic_cast<GimmickAnimate*>(g.get())) {
          const auto type = dynamic_cast<GimmickHole*>(g.get())     ? MapGimmick::GIMMICK_TYPE::TYPE_HOLE
                            : dynamic_cast<GimmickTurret*>(g.get()) ? MapGimmick::GIMMICK_TYPE::TYPE_TURRET
                                                                    : MapGimmick::GIMMICK_TYPE::TYPE_ANIM;
          facts.buttons.push_back({type, Positions(g->trigger_list), {}, false, g->bEnterTriger, {}});
          if (type == MapGimmick::GIMMICK_TYPE::TYPE_HOLE)
            for (GameObject* t : g->target_list) {
              const glm::vec3 sc = t->transform().localScale();
              facts.buttons.back().markers.push_back(Around(t->transform().position(), sc.x, sc.z));
            }
          if (auto* pusher = dynamic_cast<GimmickAnimate*>(g.get()))
            for (const auto& group : pusher->transform_group)
              if (!group.empty())
                facts.buttons.back().pushers.push_back({group.front()->position(), group.front()->forward()});
        }
      }
    }
    facts.walls = s.walls();
    s.GoBlind();
    for (long k = 0; k < horizon; ++k) {
      s.Frame(plan.EventsAt(plan.size() + static_cast<size_t>(k)));
      timeline.Record(s);
    }
    result_.steps += s.frames();
  }
  if (!facts.walls) {
    result_.blocker = "the stage has no walls to plan on";
    return Probed::Failed;
  }

  return Probed::Running;
}

bool StageBot::Search(const KeyPlan& plan, int base, bool need_progress, bool after_free, int depth) {
  // Engines share the game's process-wide state, so one session is open at
  // a time: a node plans a few goals, closes its probe, tries them, and
  // probes again (the run is the same) for the next few.
  size_t resume = 0;
  std::vector<char> walked;  // goals an unseen walk reaches
  for (;;) {
    if (round_attempts_ >= max_attempts || std::chrono::steady_clock::now() > deadline_) {
      last_fault_ = fmt::format("gave up after {} attempts", result_.attempts);
      return false;
    }
    ++result_.attempts;
    ++round_attempts_;
    Facts facts;
    GuardTimeline timeline;
    std::unique_ptr<BotSession> session;
    Probed probed = Probe(plan, depth, facts, timeline, session);
    // Now and then a session of a stage that builds every other time
    // starts without its player; the same run once more tells a stage
    // that cannot be built from that.
    if (probed == Probed::Unbuilt) {
      ++result_.attempts;
      session.reset();
      facts = Facts{};
      timeline = GuardTimeline{};
      probed = Probe(plan, depth, facts, timeline, session);
    }
    if (probed == Probed::Cleared) return true;
    if (probed == Probed::Unbuilt && depth == 0) result_.blocker = last_fault_;
    if (probed != Probed::Running) return false;
    const GuardTimeline::Sample& now = timeline.At(facts.frame + 1);
    const int progress = facts.Progress(now);
    if (need_progress && progress <= base) {
      last_fault_ = "a step made no progress";
      return false;
    }
    // A press or a step out leads straight to what it was for, unless it
    // brought progress by itself (a weight that crushed at once, a guard
    // that fell into the hole it opened): then the next press is a new step.
    if (after_free && progress > base) after_free = false;
    SpaceTimePlanner planner(*facts.walls, timeline);
    planner.max_frames = horizon - 10;
    planner.lasers = facts.lasers;
    planner.greed = kRounds[round_].greed;
    planner.base_nodes = kRounds[round_].base_nodes;
    planner.nodes_per_step = kRounds[round_].nodes_per_step;
    std::vector<Candidate> candidates = Candidates(facts, timeline, planner);
    if (verbose && resume == 0)
      fmt::print(stderr, "{:>2} frame {} progress {} at ({:.2f}, {:.2f}): {} goals\n", depth, facts.frame, progress,
                 facts.player.x, facts.player.z, candidates.size());
    // Unseen walks first; then the goals no unseen walk reaches by walks
    // that may be seen, for stages where a guard has the player in view
    // from the start.
    walked.resize(candidates.size(), 0);
    struct Ready {
      KeyPlan plan;
      bool free;
    };
    std::vector<Ready> ready;
    std::vector<std::string> unwalked;
    const size_t total = 2 * candidates.size();
    size_t k = resume;
    for (; k < total && ready.size() < kPlansPerProbe; ++k) {
      const int pass = static_cast<int>(k / candidates.size());
      Candidate& c = candidates[k % candidates.size()];
      if (pass == 1 && (c.fixed || c.goal.lure_guard >= 0 || walked[k % candidates.size()])) continue;
      if (after_free && c.free) continue;
      std::optional<KeyPlan> seg = c.fixed;
      if (!seg) {
        planner.sight = pass == 0;
        planner.keep_out = facts.spikes;
        // Weights fall once and pushers shove guards off their paths, so
        // their buttons are pressed only by the goals meant for them.
        for (const Facts::Button& b : facts.buttons)
          if ((b.type == MapGimmick::GIMMICK_TYPE::TYPE_HEAVY && !b.spent) || !b.pushers.empty())
            for (const glm::vec3& p : b.buttons) {
              const Box zone = Around(p, kKeepOut, kKeepOut);
              const bool allowed = std::any_of(c.allow.begin(), c.allow.end(), [&](const Box& a) {
                return a.lo == zone.lo && a.hi == zone.hi;
              });
              // A player already inside (left there by a hold) walks out freely.
              if (!allowed && !zone.Contains({facts.player.x, facts.player.z})) planner.keep_out.push_back(zone);
            }
        seg = planner.Plan(facts.player, facts.frame, c.goal);
      }
      if (verbose)
        fmt::print(stderr, "{:>2}   {}{}: {} ({})\n", depth, c.what, pass ? " (seen)" : "",
                   seg ? fmt::format("{} frames", seg->size()) : "no walk",
                   c.fixed ? "fixed" : planner.rejected() ? "rejected" : fmt::format("{} nodes", planner.visited()));
      if (!seg) {
        if (pass == 0) unwalked.push_back(c.what);
        continue;
      }
      if (pass == 0) walked[k % candidates.size()] = 1;
      KeyPlan next = plan;
      next.Append(*seg);
      for (long t = 0; t < c.tail; ++t) next.Push(0);
      ready.push_back({std::move(next), c.free});
    }
    resume = k;
    session.reset();
    // The furthest the search got names what blocks the stage.
    if (progress >= best_progress_ && resume >= total) {
      best_progress_ = progress;
      int taken = 0, down = 0, guards = static_cast<int>(now.guards.size());
      for (const Facts::Item& i : facts.treasures) taken += Taken(i.state) ? 1 : 0;
      for (const GuardTimeline::Guard& g : now.guards) down += g.dead ? 1 : 0;
      std::string goals;
      for (const std::string& u : unwalked) goals += (goals.empty() ? "" : ", ") + u;
      furthest_ = fmt::format("furthest at play frame {} ({} of {} treasures taken, {} of {} guards down){}",
                              facts.frame - result_.lead.lead_in, taken, facts.treasures.size(), down, guards,
                              candidates.empty() ? "; nothing left to try there (no item in view, no trap that reaches a guard)"
                              : goals.empty() ? "; every goal from there failed later"
                                              : "; no safe walk to: " + goals);
    }
    for (const Ready& r : ready) {
      // A free step (a press, a step out) need not progress by itself.
      if (Search(r.plan, progress, !r.free, r.free, depth + 1)) return true;
      if (round_attempts_ >= max_attempts || std::chrono::steady_clock::now() > deadline_) return false;
    }
    if (resume >= total) return false;
  }
}

std::vector<StageBot::Candidate> StageBot::Candidates(const Facts& facts, const GuardTimeline& timeline,
                                                      SpaceTimePlanner& planner) {
  std::vector<Candidate> out;
  const long t0 = facts.frame;
  const GuardTimeline::Sample& now = timeline.At(t0 + 1);

  // A death the timeline already shows (a weight falling, a guard walking
  // over the hole the player holds open): stand still until it happens.
  for (long f = t0 + 1; f <= timeline.last(); ++f) {
    const auto& s = timeline.At(f);
    bool died = false;
    for (size_t g = 0; g < now.guards.size() && g < s.guards.size(); ++g) died = died || (now.guards[g].live && s.guards[g].dead);
    if (!died) continue;
    bool safe = true;
    for (long k = t0 + 1; k <= f + 1 && safe; ++k) safe = planner.Safe(facts.player, k);
    if (safe) {
      Candidate c{"wait for a guard to fall", {}, {}, 0, false, KeyPlan{}};
      for (long k = t0; k <= f + 1; ++k) c.fixed->Push(0);
      out.push_back(std::move(c));
    }
    break;
  }

  // The last take counts 30 steps after contact.
  const bool all_taken = !facts.treasures.empty() &&
                         std::all_of(facts.treasures.begin(), facts.treasures.end(),
                                     [](const Facts::Item& i) { return Taken(i.state); });
  if (all_taken) {
    Goal g{[t0](glm::vec3, long f) { return f >= t0 + kTakeSteps; }, facts.player, 100.0f, -1};
    g.earliest = t0 + kTakeSteps;
    out.push_back({"survive the last take", g, {}, 0, false, std::nullopt});
    return out;
  }
  // A weight that can crush two guards at once goes before the items: the
  // guards' meeting under it passes, the items stay.
  const size_t first_goal = out.size();

  // Can the body walk to a place `at` accepts past the traps and the
  // weights' buttons other than `own`, guards aside? Goals that also ask
  // for a time would otherwise learn it from a full failed search.
  auto reachable = [&](const std::function<bool(glm::vec3)>& at, const std::vector<glm::vec3>& own) {
    const std::vector<Box> saved = planner.keep_out;
    planner.keep_out = facts.spikes;
    for (const Facts::Button& b : facts.buttons)
      if (b.type == MapGimmick::GIMMICK_TYPE::TYPE_HEAVY && !b.spent && b.buttons != own)
        for (const glm::vec3& p : b.buttons) planner.keep_out.push_back(Around(p, kKeepOut, kKeepOut));
    const Goal g{[&at](glm::vec3 p, long) { return at(p); }, facts.player, 0.0f, -1, true};
    const bool r = planner.Reachable(facts.player, g);
    planner.keep_out = saved;
    return r;
  };

  // Items in view, nearest first, and those the timeline shows coming into
  // view (a guard's treasure shows once its death has played out).
  std::vector<std::pair<float, Candidate>> items;
  auto add_items = [&](const std::vector<Facts::Item>& list, const char* kind, bool keys) {
    for (size_t n = 0; n < list.size(); ++n) {
      long shown = list[n].state == STATE::STAY ? t0 : -1;
      for (long f = t0 + 1; shown < 0 && list[n].state == STATE::NONE && f <= timeline.last(); ++f) {
        const auto& states = keys ? timeline.At(f).keys : timeline.At(f).treasures;
        if (n < states.size() && states[n] == STATE::STAY) shown = f;
      }
      if (shown < 0) continue;
      const glm::vec3 q = list[n].pos;
      const long after = shown > t0 ? shown : 0;  // a walk with no guards asks at frame 0
      Goal g{[q, after](glm::vec3 p, long f) { return f >= after && glm::distance(p, q) < kTake; }, q,
             kTake / std::sqrt(2.0f), -1, after == 0};
      g.earliest = after;
      if (after > 0 && !reachable([q](glm::vec3 p) { return glm::distance(p, q) < kTake; }, {})) continue;
      items.push_back({glm::distance(facts.player, q), {fmt::format("take {} {}", kind, n), g, {}, 0, false, {}}});
    }
  };
  add_items(facts.treasures, "treasure", false);
  add_items(facts.keys, "key", true);
  std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& i : items) out.push_back(std::move(i.second));

  // A key still flying to the player unlocks its door only when it lands:
  // stand still till then, so the walk to the door cannot cross the door's
  // zone while it is locked (the zone opens on entry only).
  const bool landing_key = std::any_of(facts.keys.begin(), facts.keys.end(), [&](const Facts::Item& k) {
    return k.state == STATE::MOVE && k.door >= 0 && static_cast<size_t>(k.door) < facts.doors.size() &&
           facts.doors[static_cast<size_t>(k.door)].lock;
  });
  if (landing_key) {
    bool safe = true;
    for (long k = t0 + 1; k <= t0 + kTakeSteps && safe; ++k) safe = planner.Safe(facts.player, k);
    if (safe) {
      Candidate c{"wait for the key to land", {}, {}, 0, true, KeyPlan{}};
      for (long k = 0; k < kTakeSteps; ++k) c.fixed->Push(0);
      out.push_back(std::move(c));
    }
  }

  // Doors whose key is taken open when the player walks up to them. A key
  // still flying to the player unlocks its door when it lands, at most a
  // take's steps from now: the door's zone counts only from then.
  for (size_t n = 0; n < facts.doors.size(); ++n) {
    const Facts::Door& d = facts.doors[n];
    const bool landing = std::any_of(facts.keys.begin(), facts.keys.end(), [n](const Facts::Item& k) {
      return k.door == static_cast<int>(n) && k.state == STATE::MOVE;
    });
    if ((d.lock && !landing) || d.open || d.buttons.empty()) continue;
    const std::vector<glm::vec3> b = d.buttons;
    // (Reachable asks the spatial goals at frame 0.)
    const long from = d.lock ? t0 + kTakeSteps : 0;
    if (d.inside) {
      Goal g{[b, from](glm::vec3 p, long f) { return f >= from && !InZone(p, b, kDoorX + 0.4f, kDoorZ + 0.4f); },
             Centre(b), 3.0f, -1};
      out.push_back({fmt::format("step out of door {}", n), g, {}, 0, true, {}});
    } else {
      Goal g{[b, from](glm::vec3 p, long f) { return f >= from && InZone(p, b, kDoorX, kDoorZ); }, Centre(b), kDoorX,
             -1, !d.lock};
      // Stand by while the leaves slide apart (a 0.5 s clip): the walk
      // beyond is planned on the opened door's walls.
      out.push_back({fmt::format("open door {}", n), g, {}, kDoorOpenSteps, false, {}});
    }
  }

  bool any_live = false;
  for (const auto& g : now.guards) any_live = any_live || g.live;
  if (!any_live) return out;

  // Presses are tried nearest first: a far button is reached past guards
  // whose own traps lie nearer, and the walk back past them is often shut.
  const size_t presses = out.size();
  // A weight's button, pressed when guards will stand on its markers. A
  // weight drops once: when one press can crush more guards than one (two
  // walkers passing under a shared weight), only such a press is tried.
  std::vector<bool> shared_drop(facts.buttons.size(), false);
  for (size_t n = 0; n < facts.buttons.size(); ++n) {
    const Facts::Button& b = facts.buttons[n];
    if (b.type != MapGimmick::GIMMICK_TYPE::TYPE_HEAVY || b.spent || b.buttons.empty()) continue;
    const std::vector<Box> press = Squares(b.buttons, kPress);
    const std::shared_ptr<const std::vector<int>> crushed = CrushCounts(timeline, t0, b.markers);
    const int best = crushed->empty() ? 0 : *std::max_element(crushed->begin(), crushed->end());
    // Only the best press is offered: a single crush when two were on
    // offer would leave the other guard with no trap of its own (walkers
    // sharing a weight have none other), and the weight is spent.
    shared_drop[n] = best >= 2;
    const int least = std::max(best, 1);
    Goal g{[press, crushed, t0, least](glm::vec3 p, long f) {
             const long k = f - t0;
             return std::any_of(press.begin(), press.end(), [p](const Box& z) { return z.Contains({p.x, p.z}); }) &&
                    k >= 0 && k < static_cast<long>(crushed->size()) && (*crushed)[static_cast<size_t>(k)] >= least;
           },
           Centre(b.buttons), kPress, -1};
    g.touch_once = press;
    // No press before the first frame that crushes enough: the walk's
    // heuristic counts the wait, so the node budget goes to the timing.
    const auto first = std::find_if(crushed->begin(), crushed->end(), [least](int k) { return k >= least; });
    g.earliest = t0 + static_cast<long>(first - crushed->begin());
    Candidate c{least > 1 ? fmt::format("drop weight {} on {} guards", n, least) : fmt::format("drop weight {}", n),
                g, {}, 0, true, {}};
    c.allow = Squares(b.buttons, kKeepOut);
    if (least > 1)
      out.insert(out.begin() + static_cast<std::ptrdiff_t>(first_goal), std::move(c));
    else
      out.push_back(std::move(c));
  }
  // Weights and holes kill the guard standing on a marker while their
  // button is pressed (a weight once, a hole while held). One goal per
  // visit of a guard to the markers the timeline shows: reach the button
  // shortly before it and stand there unseen until the guard is on a
  // marker. Pressing at once fails where a guard waiting elsewhere has
  // the button in view, or where the player on it is seen before the
  // walker comes under the weight.
  const SpaceTimePlanner* safe = &planner;
  for (size_t n = 0; n < facts.buttons.size(); ++n) {
    const Facts::Button& b = facts.buttons[n];
    const bool heavy = b.type == MapGimmick::GIMMICK_TYPE::TYPE_HEAVY;
    if (!heavy && b.type != MapGimmick::GIMMICK_TYPE::TYPE_HOLE) continue;
    if (b.buttons.empty() || b.markers.empty() || b.spent || (!heavy && b.inside)) continue;
    // A weight with a marker on two walkers' lines drops once: crushing one
    // leaves the other without a trap, so only the drops above that crush
    // every guard they can are tried for it.
    if (heavy && (shared_drop[n] || b.markers.size() > 1)) continue;
    const std::vector<glm::vec3> zone = b.buttons;
    // A weight lands two steps after the press; a hole opens on the step.
    const long kill_after = heavy ? 2 : 1;
    // A weight's drop is met in the very square it keeps the walk out of.
    const float reach = heavy ? kPress : kButton;
    if (!reachable([zone](glm::vec3 p) { return InZone(p, zone, kButton, kButton); }, heavy ? zone : std::vector<glm::vec3>{}))
      continue;
    for (const Visit& v : Visits(timeline, b.markers, t0 + 1, kVisits)) {
      if (v.enter > t0 + 1 && !SafeSpot(planner, zone, v.enter - kPressSettle, v.enter + 1)) continue;
      Goal g{[zone, v, kill_after, safe, reach](glm::vec3 p, long f) {
               const long kill = std::max(f + kill_after, v.enter);
               if (kill > v.leave || f < v.enter - kPressLead || !InZone(p, zone, reach, reach)) return false;
               for (long k = f; k <= kill + 1; ++k)
                 if (!safe->Safe(p, k)) return false;
               return true;
             },
             Centre(zone), reach, -1};
      g.earliest = std::max(t0, v.enter - kPressLead / 3);
      // The game drops a weight on the first touch of its button: the walk
      // keeps off it until the timed frame.
      if (heavy) g.touch_once = Squares(zone, kPress);
      Candidate c{fmt::format("{} {} as a guard comes at frame {}", heavy ? "drop weight" : "hold hole button", n, v.enter),
                  g, {}, 0, true, {}};
      if (heavy) c.allow = Squares(zone, kKeepOut);
      out.push_back(std::move(c));
    }
  }
  // Buttons to hold: holes, turrets, pushers.
  for (size_t n = 0; n < facts.buttons.size(); ++n) {
    const Facts::Button& b = facts.buttons[n];
    if (b.type == MapGimmick::GIMMICK_TYPE::TYPE_HEAVY || b.buttons.empty() || b.inside) continue;
    const std::vector<glm::vec3> zone = b.buttons;
    Goal g{[zone](glm::vec3 p, long) { return InZone(p, zone, kButton, kButton); }, Centre(zone), kButton, -1, true};
    Candidate c{fmt::format("hold {} button {}", MapGimmick::KindName(b.type), n), g, {}, 0, true, {}};
    c.allow = Squares(zone, kKeepOut);
    out.push_back(std::move(c));
  }
  // A pusher's button, pressed when its ram will shove a guard into a beam
  // or onto spikes, and left again once it has: the ram stays out while the
  // player stands there, a wall the next walks would have to go round.
  for (size_t n = 0; n < facts.buttons.size(); ++n) {
    const Facts::Button& b = facts.buttons[n];
    if (b.pushers.empty() || b.buttons.empty() || b.inside || (facts.lasers.empty() && facts.spikes.empty())) continue;
    const std::vector<glm::vec3> zone = b.buttons;
    const auto pushers = b.pushers;
    const std::vector<glm::vec3> lasers = facts.lasers;
    const std::vector<Box> spikes = facts.spikes;
    const GuardTimeline* tl = &timeline;
    auto deadly = [lasers, spikes](glm::vec3 q) {
      for (const glm::vec3& l : lasers)
        if (glm::distance(glm::vec2(l.x, l.z), glm::vec2(q.x, q.z)) < 0.45f) return true;
      for (const Box& s : spikes)
        if (s.Contains({q.x, q.z})) return true;
      return false;
    };
    Goal g{[zone, pushers, tl, deadly](glm::vec3 p, long f) {
             if (!InZone(p, zone, kButton, kButton)) return false;
             for (long s = f + kPushFrom; s <= f + kPushTo; ++s)
               for (const auto& guard : tl->At(s).guards) {
                 if (!guard.live) continue;
                 for (const auto& [base, fwd] : pushers) {
                   const glm::vec2 fw = glm::normalize(glm::vec2(fwd.x, fwd.z) + 1e-6f);
                   const glm::vec2 side{fw.y, -fw.x};
                   const glm::vec2 d{guard.pos.x - base.x, guard.pos.z - base.z};
                   const float u = glm::dot(fw, d), t = glm::dot(side, d);
                   if (u <= GimmickAnimate::kBehind + 0.1f || u >= kPushReach + GimmickAnimate::kPushMargin ||
                       std::abs(t) >= GimmickAnimate::kHalfWidth - 0.1f)
                     continue;
                   const glm::vec2 land = glm::vec2(base.x, base.z) + side * t + fw * (kPushReach + GimmickAnimate::kPushMargin);
                   if (deadly({land.x, 0.0f, land.y})) return true;
                 }
               }
             return false;
           },
           Centre(zone), kButton, -1};
    planner.sight = true;
    planner.keep_out = facts.spikes;
    std::optional<KeyPlan> walk = planner.Plan(facts.player, t0, g);
    if (!walk) continue;
    glm::vec3 at = facts.player, dir{0.0f, 0.0f, -1.0f};  // the planner's start facing
    for (size_t k = 0; k < walk->size(); ++k)
      at = planner.Move(at, dir, KeyPlan::DeltaX(walk->at(k)), KeyPlan::DeltaZ(walk->at(k)));
    for (long k = 0; k < kPushSteps; ++k) walk->Push(0);
    Goal off{[zone](glm::vec3 p, long) { return !InZone(p, zone, 1.9f, 1.9f); }, Centre(zone), 3.0f, -1};
    std::optional<KeyPlan> away = planner.Plan(at, t0 + static_cast<long>(walk->size()), off);
    if (!away) continue;
    walk->Append(*away);
    for (long k = 0; k < kRetractSteps; ++k) walk->Push(0);
    out.push_back({fmt::format("push a guard with {} button {}", MapGimmick::KindName(b.type), n), g, {}, 0, false,
                   std::move(walk)});
  }
  const glm::vec3 from = facts.player;
  std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(presses), out.end(),
                   [from](const Candidate& a, const Candidate& b) {
                     return glm::distance(from, a.goal.center) < glm::distance(from, b.goal.center);
                   });
  // Lures: be seen across a laser or spikes, so the chase runs through it.
  std::vector<glm::vec3> lure_points = facts.lasers;
  for (const Box& s : facts.spikes) lure_points.push_back({(s.lo.x + s.hi.x) / 2, 0.0f, (s.lo.y + s.hi.y) / 2});
  if (lure_points.empty()) return out;
  const WallCollision* walls = facts.walls;
  for (size_t gi = 0; gi < now.guards.size(); ++gi) {
    if (!now.guards[gi].live) continue;
    const GuardTimeline* tl = &timeline;
    Goal g{[gi, lure_points, tl, walls](glm::vec3 p, long f) {
             const auto& s = tl->At(f);
             if (gi >= s.guards.size() || !s.guards[gi].live) return false;
             const glm::vec3 gp{s.guards[gi].pos.x, 0.0f, s.guards[gi].pos.z};
             const glm::vec2 d{p.x - gp.x, p.z - gp.z};
             const float dist = glm::length(d);
             if (dist < 2.6f || dist > 5.4f) return false;
             const glm::vec2 fw = glm::normalize(glm::vec2(s.guards[gi].fwd.x, s.guards[gi].fwd.z) + 1e-6f);
             if (glm::dot(fw, d / dist) < 0.62f) return false;
             bool across = false;
             for (const glm::vec3& z : lure_points) {
               if (glm::distance(glm::vec2(p.x, p.z), glm::vec2(z.x, z.z)) < 1.3f) return false;
               float t = 0.0f;
               across = across || (SegmentDistance(gp, p, z, t) <= 0.4f && t >= 0.1f && t <= 0.85f);
             }
             return across && !walls->CheckHit(gp, glm::vec3(p.x, 0.0f, p.z), -1);
           },
           Centre(lure_points), 6.0f, static_cast<int>(gi)};
    out.push_back({fmt::format("lure guard {} across a trap", gi), g, {}, kLureWait, false, {}});
  }
  return out;
}

}  // namespace heist
