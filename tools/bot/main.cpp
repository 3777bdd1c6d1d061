// heist_bot [--out DIR] [--table FILE] [--plot FILE] [STAGE_ID...]: finds a
// clearing input for each stage (default: every packaged layout, in play
// order) and writes it to DIR/<id>.txt as an --input script for the
// "PlayCheck" view or, with --scene MainScene, for the game itself (its
// lead-in found by play, the taps after the clear from --clear-tap).
// Prints what each search took; exits 1 when a stage was not cleared, 2 on
// a wrong command line, 3 when an outcome could not be written or read.
//
// Engines share process-wide state, so stages are searched side by side by
// running one process per stage: each writes its outcome with --results
// DIR, and `--merge DIR` then writes the table, the blocked list and the
// plot of them all in play order without searching (tools/bot/regen.sh).
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/app/GameStageConfig.h"
#include "game/develop/GameComponents.h"
#include "tools/bot/KeyPlan.h"
#include "tools/bot/RampPlot.h"
#include "tools/bot/StageBot.h"
#include "tools/bot/StageFigures.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <istream>
#include <string>
#include <random>
#include <vector>

namespace {

using heist::KeyPlan;

// Takes the ids from the file names in the stageinfo folder. A folder that cannot be opened yields
// an empty list rather than an exception, because the iterator is given an error code.
std::vector<std::string> PackagedStages(const std::string& asset_root) {
  std::vector<std::string> ids;
  std::error_code ec;
  const std::string suffix = ".prefab.json";
  for (const auto& e : std::filesystem::directory_iterator(asset_root + "/stageinfo", ec)) {
    const std::string name = e.path().filename().string();
    // The name must be longer than the suffix, so a file called just ".prefab.json" does not
    // become a stage with an empty id.
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
      ids.push_back(name.substr(0, name.size() - suffix.size()));
  }
  // Play order first, then the rest by name.
  std::sort(ids.begin(), ids.end(), [](const std::string& a, const std::string& b) {
    // As unsigned, a negative index turns into a huge number (-1 becomes 4294967295 with 32 bits),
    // which puts stages outside the play order last. Equal indices fall back to the name.
    const unsigned ia = static_cast<unsigned>(heist::GameStageConfig::ConvStatgeIndex(a));
    const unsigned ib = static_cast<unsigned>(heist::GameStageConfig::ConvStatgeIndex(b));
    return ia != ib ? ia < ib : a < b;
  });
  return ids;
}

// "FRAME:X:Y" -> a tap.
bool ParseTap(const std::string& text, KeyPlan::Tap& tap) {
  long f = 0;
  float x = 0, y = 0;
  char extra = 0;
  // The trailing %c catches leftovers: "470:853:1670" converts three fields and passes, while
  // "470:853:1670x" converts four and is refused. The tap is left untouched on failure.
  if (std::sscanf(text.c_str(), "%ld:%f:%f%c", &f, &x, &y, &extra) != 3 || f < 0) return false;
  tap.frame = f;
  tap.pos = {x, y};
  return true;
}

// What the reports need of one stage. The table, the blocked list and the plot all read the same
// rows, whether a search or a merge filled them.
struct Row {
  heist::StageFigures figures;
  heist::StageBot::Result result;
};

// One stage's outcome for a later merge, as one line:
// "<id> <cleared 0|1> <clear frame> <attempts> <steps> <blocker>".
bool WriteResult(const std::string& dir, const std::string& id, const heist::StageBot::Result& r) {
  // If the file does not open, the write below does nothing and the stream's state reports the
  // failure.
  std::ofstream out(dir + "/" + id + ".result");
  out << fmt::format("{} {} {} {} {} {}\n", id, r.cleared ? 1 : 0, r.clear_frame, r.attempts, r.steps, r.blocker);
  return static_cast<bool>(out);
}

// The outcome `WriteResult` left for `id`; false (with the reason in the
// blocker) when there is none or it does not read.
bool ReadResult(const std::string& dir, const std::string& id, heist::StageBot::Result& r) {
  const std::string path = dir + "/" + id + ".result";
  std::ifstream in(path);
  std::string name;
  int cleared = 0;
  if (!(in >> name >> cleared >> r.clear_frame >> r.attempts >> r.steps) || name != id) {
    // A failed read may already have filled some fields, so they are reset before the reason is
    // set. The stream is still good here only when every field parsed but the id belongs to
    // another stage.
    r = heist::StageBot::Result{};
    r.blocker = in ? fmt::format("{} does not read as this stage's result", path)
                   : fmt::format("no result in {} (its search did not finish)", path);
    return false;
  }
  r.cleared = cleared != 0;
  // The blocker comes last on the line because it may contain spaces. With nothing left to read
  // this leaves it as it was, and the outcome still counts as read.
  std::getline(in >> std::ws, r.blocker);
  return true;
}

// Sums the three kinds and then lists them: 2, 1 and 0 give "3 (2 standing, 1 walking, 0 chain)".
std::string Guards(const heist::StageFigures& f) {
  const int n = f.standing + f.walking + f.chain;
  if (n == 0) return "-";
  return fmt::format("{} ({} standing, {} walking, {} chain)", n, f.standing, f.walking, f.chain);
}

// Writes one table line per row in the order given, then the reasons for stages not cleared. It
// does no sorting, so play order has to come from the caller.
bool WriteTable(const std::string& path, const std::vector<Row>& rows) {
  std::ofstream out(path);
  if (!out) return false;
  out << "# Stages\n\n"
         "Every packaged stage in play order, as the game builds it, with the bot's shortest clear\n"
         "(game steps from the first step to the clear) and the probes its search ran. Written by\n"
         "`tools/bot/regen.sh`; the ramp plot beside it is `stages.png` (steps above, attempts below).\n\n"
         "| Index | Id | Maze | Guards | Traps | Treasures | Doors | Clear (steps) | Attempts |\n"
         "|---|---|---|---|---|---|---|---|---|\n";
  for (const Row& r : rows) {
    const heist::StageFigures& f = r.figures;
    out << fmt::format("| {} | {} | {}x{} | {} | {} | {} | {} | {} | {} |\n", f.index, f.id, f.width, f.height,
                       Guards(f), f.TrapText(), f.treasures, f.doors,
                       r.result.cleared ? std::to_string(r.result.clear_frame) : "not cleared", r.result.attempts);
  }
  // Collected first so that the heading appears only when some stage is blocked. The pointers stay
  // valid because rows does not change here.
  std::vector<const Row*> blocked;
  for (const Row& r : rows)
    if (!r.result.cleared) blocked.push_back(&r);
  if (!blocked.empty()) {
    out << "\nNot cleared:\n\n";
    for (const Row* r : blocked) out << fmt::format("- {}: {}\n", r->figures.id, r->result.blocker);
  }
  return static_cast<bool>(out);
}

}  // namespace

// Settles the options, taps and folders before the first stage, so a wrong command line ends with
// 2 before any search time is spent. Each stage then adds one row, by search or by merge, and the
// reports are written from those rows at the end.
int main(int argc, char** argv) {
  CLI::App app{"Finds a clearing input for each stage and writes it as an --input script", "heist_bot"};
  std::string out_dir = ".", table, plot, scene = "PlayCheck", blocked;
  std::vector<std::string> ids, clear_taps;
  std::vector<KeyPlan::Tap> clear;
  int attempts = 400;
  double seconds = 120.0;
  // Read from a throwaway bot, so the default stays the one StageBot itself uses.
  long horizon = heist::StageBot("").horizon;
  bool verbose = false, list = false, log = false;
  std::string results, merge, data_dir;
  app.add_option("--out", out_dir, "Folder for the <id>.txt scripts");
  app.add_flag("--list", list, "Print the packaged stages in play order, one a line, and stop");
  app.add_option("--results", results, "Write each stage's outcome to DIR/<id>.result for a later --merge");
  app.add_option("--merge", merge, "Search nothing: read the outcomes --results left in DIR");
  app.add_option("--data-dir", data_dir,
                 "Saved-progress folder; each session starts from a fresh install in DIR/<id> (default: a new "
                 "folder under the system's temporary folder)");
  app.add_flag("--log", log, "Copy the game's log to stderr");
  app.add_option("--table", table, "Write the stage table (Markdown) to FILE");
  app.add_option("--plot", plot, "Write the ramp plot (PNG) to FILE");
  app.add_option("--scene", scene, "Scene the scripts are for (named in their first line)");
  app.add_option("--blocked", blocked, "Write the stages not cleared, one \"<id>: <reason>\" a line, to FILE");
  app.add_option("--clear-tap", clear_taps,
                 "A tap DELAY:X:Y that many frames after the clear (repeatable; MainScene: the ad's close, then next)");
  app.add_option("--attempts", attempts, "Probes per stage before giving up")->check(CLI::PositiveNumber);
  app.add_option("--seconds", seconds, "Search time per stage before giving up")->check(CLI::PositiveNumber);
  app.add_option("--horizon", horizon, "Blind frames each probe records past its plan (the longest walk planned)")
      ->check(CLI::Range(60L, 5000L));
  app.add_flag("-v,--verbose", verbose, "Log the search");
  app.add_option("stages", ids, "Stage identifiers (default: every packaged layout)");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Asking for help also arrives as a parse error, but its exit code is 0 and is kept; other
    // codes become 2.
    return app.exit(e) == 0 ? 0 : 2;
  }
  // After a clear the main scene shows an interstitial whose close button
  // appears after 5 seconds, then the clear screen's next button.
  if (clear_taps.empty() && scene != "PlayCheck") clear_taps = {"470:853:1670", "510:540:520"};
  for (const std::string& t : clear_taps) {
    KeyPlan::Tap tap;
    if (!ParseTap(t, tap)) {
      fmt::print(stderr, "heist_bot: a tap is DELAY:X:Y, got '{}'\n", t);
      return 2;
    }
    // The tap's frame holds a delay after the clear at this point: "470:853:1670" gives frame 470
    // at (853, 1670).
    clear.push_back(tap);
  }

  heist::Log::SetStderr(log);
  heist::RegisterAllComponents();
  // The engine is created here only to ask for the asset root. Stages named on the command line
  // are kept in the order given and are not checked against the packaged ones.
  if (ids.empty()) ids = PackagedStages(heist::Engine().application().assetRoot());
  if (list) {
    for (const std::string& id : ids) fmt::print("{}\n", id);
    return 0;
  }
  std::error_code ec;
  // A folder of our own: sessions empty it, and other runs may be going on.
  const bool own_data = data_dir.empty() && merge.empty();
  // The random suffix keeps runs started side by side out of each other's folders. A merge runs no
  // sessions and so needs none.
  if (own_data)
    data_dir = (std::filesystem::temp_directory_path(ec) / fmt::format("heist_bot-{:08x}", std::random_device{}())).string();
  for (const std::string& dir : {out_dir, results, data_dir}) {
    // An empty results folder means the option was not given. A merge writes to none of these
    // folders, so it creates none.
    if (dir.empty() || !merge.empty()) continue;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
      fmt::print(stderr, "heist_bot: cannot make the folder {}: {}\n", dir, ec.message());
      return 2;
    }
  }

  std::vector<Row> rows;
  // Turns false for a stage not cleared or an output not written, and leads to exit code 1.
  // Trouble with a result file is kept apart in faults, which leads to 3.
  bool all = true;
  long total_steps = 0;
  const auto t_all = std::chrono::steady_clock::now();
  bool faults = false;
  for (const std::string& id : ids) {
    // The figures are built for a merge too, since a result file carries only the search's
    // outcome.
    Row row{heist::StageFigures::Of(id), {}};
    if (!merge.empty()) {
      if (!ReadResult(merge, id, row.result)) {
        fmt::print(stderr, "heist_bot: {}\n", row.result.blocker);
        // The row is still added below, so a stage without a readable result appears in the
        // reports as not cleared, with this reason.
        faults = true;
      }
      all = all && row.result.cleared;
      rows.push_back(std::move(row));
      continue;
    }
    heist::StageBot bot(id, scene);
    bot.max_attempts = attempts;
    bot.max_seconds = seconds;
    bot.horizon = horizon;
    bot.verbose = verbose;
    bot.data_dir = data_dir + "/" + id;
    const auto t0 = std::chrono::steady_clock::now();
    row.result = bot.Solve();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    // The stage's own subfolder goes even under a folder given with --data-dir. Errors are
    // ignored, as the outcome is already in hand.
    std::filesystem::remove_all(bot.data_dir, ec);
    total_steps += row.result.steps;
    if (!results.empty() && !WriteResult(results, id, row.result)) {
      fmt::print(stderr, "heist_bot: cannot write {}/{}.result\n", results, id);
      faults = true;
    }
    if (row.result.cleared) {
      // The search supplies the lead-in; the taps from the command line are added before the plan
      // is turned into a script.
      KeyPlan::Frame frame = row.result.lead;
      frame.clear_taps = clear;
      const std::string path = out_dir + "/" + id + ".txt";
      std::ofstream file(path);
      file << fmt::format("# heist_bot: stage {} scene {} clears at play frame {} after lead-in {} ({} attempts)\n", id,
                          scene, row.result.clear_frame, frame.lead_in, row.result.attempts)
           << row.result.plan.ToScript(frame, row.result.clear_frame).ToText();
      if (!file) {
        fmt::print(stderr, "heist_bot: cannot write {}\n", path);
        all = false;
      }
      fmt::print("stage {}: cleared in {} steps after {} attempts ({} steps run in {:.0f} ms, {:.1f} steps/ms)\n", id,
                 row.result.clear_frame, row.result.attempts, row.result.steps, ms,
                 static_cast<double>(row.result.steps) / std::max(ms, 1e-3));
    } else {
      all = false;
      fmt::print("stage {}: not cleared after {} attempts: {}\n", id, row.result.attempts, row.result.blocker);
    }
    // Shows each stage's line as soon as it is done, even when the output goes to a file or a
    // pipe.
    std::fflush(stdout);
    rows.push_back(std::move(row));
  }
  const double all_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t_all).count();
  // Only the temporary folder made by this run is removed whole; one the user named stays.
  if (own_data) std::filesystem::remove_all(data_dir, ec);
  if (merge.empty())
    fmt::print("heist_bot: {} stages in {:.1f} s, {} steps run, {:.1f} steps/ms\n", ids.size(), all_ms / 1000.0,
             total_steps, static_cast<double>(total_steps) / std::max(all_ms, 1e-3));
  if (!table.empty() && !WriteTable(table, rows)) {
    fmt::print(stderr, "heist_bot: cannot write {}\n", table);
    all = false;
  }
  if (!blocked.empty()) {
    std::ofstream out(blocked);
    out << "# Packaged stages heist_bot could not clear, and what stopped it.\n";
    for (const Row& r : rows)
      if (!r.result.cleared) out << fmt::format("{}: {}\n", r.figures.id, r.result.blocker);
    if (!out) {
      fmt::print(stderr, "heist_bot: cannot write {}\n", blocked);
      all = false;
    }
  }
  if (!plot.empty()) {
    std::vector<heist::RampPlot::Column> cols;
    for (const Row& r : rows) cols.push_back({r.result.clear_frame, r.result.attempts, r.result.cleared});
    if (!heist::RampPlot::Write(plot, cols)) all = false;
  }
  // Checked first because an unreadable result also counts as not cleared: a merge lacking one
  // file exits with 3, not 1.
  if (faults) return 3;
  return all ? 0 : 1;
}
