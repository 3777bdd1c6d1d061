// heist_bot [--out DIR] [--table FILE] [--plot FILE] [STAGE_ID...]: finds a
// clearing input for each stage (default: every packaged layout, in play
// order) and writes it to DIR/<id>.txt as an --input script for the
// "PlayCheck" view or, with --scene MainScene, for the game itself (its
// lead-in found by play, the taps after the clear from --clear-tap).
// Prints what each search took; exits 1 when a stage was not cleared, 2 on
// a wrong command line.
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
#include <string>
#include <vector>

namespace {

using heist::KeyPlan;

std::vector<std::string> PackagedStages(const std::string& asset_root) {
  std::vector<std::string> ids;
  std::error_code ec;
  const std::string suffix = ".prefab.json";
  for (const auto& e : std::filesystem::directory_iterator(asset_root + "/stageinfo", ec)) {
    const std::string name = e.path().filename().string();
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
      ids.push_back(name.substr(0, name.size() - suffix.size()));
  }
  // Play order first, then the rest by name.
  std::sort(ids.begin(), ids.end(), [](const std::string& a, const std::string& b) {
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
  if (std::sscanf(text.c_str(), "%ld:%f:%f%c", &f, &x, &y, &extra) != 3 || f < 0) return false;
  tap.frame = f;
  tap.pos = {x, y};
  return true;
}

struct Row {
  heist::StageFigures figures;
  heist::StageBot::Result result;
};

std::string Guards(const heist::StageFigures& f) {
  const int n = f.standing + f.walking + f.chain;
  if (n == 0) return "-";
  return fmt::format("{} ({} standing, {} walking, {} chain)", n, f.standing, f.walking, f.chain);
}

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

int main(int argc, char** argv) {
  CLI::App app{"Finds a clearing input for each stage and writes it as an --input script", "heist_bot"};
  std::string out_dir = ".", table, plot, scene = "PlayCheck", blocked;
  std::vector<std::string> ids, clear_taps;
  std::vector<KeyPlan::Tap> clear;
  int attempts = 400;
  double seconds = 120.0;
  bool verbose = false;
  app.add_option("--out", out_dir, "Folder for the <id>.txt scripts");
  app.add_option("--table", table, "Write the stage table (Markdown) to FILE");
  app.add_option("--plot", plot, "Write the ramp plot (PNG) to FILE");
  app.add_option("--scene", scene, "Scene the scripts are for (named in their first line)");
  app.add_option("--blocked", blocked, "Write the stages not cleared, one \"<id>: <reason>\" a line, to FILE");
  app.add_option("--clear-tap", clear_taps,
                 "A tap DELAY:X:Y that many frames after the clear (repeatable; MainScene: the ad's close, then next)");
  app.add_option("--attempts", attempts, "Probes per stage before giving up")->check(CLI::PositiveNumber);
  app.add_option("--seconds", seconds, "Search time per stage before giving up")->check(CLI::PositiveNumber);
  app.add_flag("-v,--verbose", verbose, "Log the search");
  app.add_option("stages", ids, "Stage identifiers (default: every packaged layout)");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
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
    clear.push_back(tap);
  }

  heist::Log::SetStderr(getenv("BOT_LOG") != nullptr);
  heist::RegisterAllComponents();
  if (ids.empty()) ids = PackagedStages(heist::Engine().application().assetRoot());
  std::error_code ec;
  std::filesystem::create_directories(out_dir, ec);

  std::vector<Row> rows;
  bool all = true;
  long total_steps = 0;
  const auto t_all = std::chrono::steady_clock::now();
  for (const std::string& id : ids) {
    Row row{heist::StageFigures::Of(id), {}};
    heist::StageBot bot(id, scene);
    bot.max_attempts = attempts;
    bot.max_seconds = seconds;
    bot.verbose = verbose;
    const auto t0 = std::chrono::steady_clock::now();
    row.result = bot.Solve();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    total_steps += row.result.steps;
    if (row.result.cleared) {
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
    std::fflush(stdout);
    rows.push_back(std::move(row));
  }
  const double all_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t_all).count();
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
  return all ? 0 : 1;
}
