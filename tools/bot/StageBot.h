#pragma once
// Searches one stage for a clearing input. Each node of the search is the
// plan so far, replayed from the start in a probe: the prefix plays with
// the guards seeing, then the guards go blind for a horizon and their
// patrols are recorded. From the probe's scene the bot lists goals (take a
// treasure or key, open a door, press a trap's button at the right time,
// stand on one until a guard falls, show itself to a guard across a laser
// or spike so its chase runs into it, survive the last take), walks to each
// with the space-time planner and recurses depth first on the longer plan.
// A branch dies when its probe ends in a catch or a hit, or makes no
// progress. A search that runs out of branches starts again with a
// greedier planner that may spend more on each goal; the search stops at
// the first clear, after `max_attempts` probes in a round or after
// `max_seconds`.
#include "tools/bot/KeyPlan.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace heist {

class BotSession;
class GuardTimeline;
class SpaceTimePlanner;

class StageBot {
 public:
  struct Result {
    bool cleared = false;
    KeyPlan plan;
    long clear_frame = 0;  // play frame of the clear (1-based)
    int attempts = 0;      // probes run
    long steps = 0;        // game steps run over all probes
    std::string blocker;   // why not, when not cleared
    KeyPlan::Frame lead;   // the scene's lead-in before play frame 1
  };

  explicit StageBot(std::string stage_id, std::string scene = "PlayCheck")
      : stage_id_(std::move(stage_id)), scene_(std::move(scene)) {}

  int max_attempts = 400;  // per round
  double max_seconds = 120.0;  // the search gives up after this long
  long horizon = 900;  // blind frames recorded past the plan
  bool verbose = false;
  // Each session starts from a fresh install in this folder (none: the
  // default data folder as found).
  std::string data_dir;

  Result Solve();

 private:
  struct Facts;
  struct Candidate;
  // Unbuilt: the scene had no player at some frame of the plan.
  enum class Probed { Running, Cleared, Failed, Unbuilt };
  // Goals walked out per probe before it is closed.
  static constexpr size_t kPlansPerProbe = 6;

  Probed Probe(const KeyPlan& plan, int depth, Facts& facts, GuardTimeline& timeline,
               std::unique_ptr<BotSession>& session);
  bool Search(const KeyPlan& plan, int base, bool need_progress, bool after_free, int depth);
  std::vector<Candidate> Candidates(const Facts& facts, const GuardTimeline& timeline, SpaceTimePlanner& planner);

  std::string stage_id_;
  std::string scene_;
  Result result_;
  std::string last_fault_;
  std::string furthest_;
  int best_progress_ = -1;
  size_t round_ = 0;
  int round_attempts_ = 0;
  std::chrono::steady_clock::time_point deadline_;
};

}  // namespace heist
