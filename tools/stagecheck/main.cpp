// heist_stagecheck [--assets DIR] [--walks] [--signature] [STAGE_ID...]:
// checks the stage content rules (see StageCheck.h) on the named stages, or
// on every layout under the asset root. Prints one line per fault (with
// --walks each stage's walk past every target, with --signature its rooms
// and the maze cut into them) and exits 1 when there is any fault, 2 when
// the command line is wrong.
#include "StageCheck.h"

#include "engine/core/Engine.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  CLI::App app{"Checks the packaged stages against the game's content rules", "heist_stagecheck"};
  std::string assets;
  std::vector<std::string> ids;
  app.add_option("--assets", assets, "Packaged asset root (default: the game's own)");
  app.add_option("stages", ids, "Stage identifiers (default: every layout under the asset root)");
  bool walks = false;
  app.add_flag("--walks", walks, "Also print each stage's walk past every target, in seconds");
  bool signature = false;
  app.add_flag("--signature", signature,
               "Also print each stage's rooms as the look-alike rule reads them, and its maze with each room's cells "
               "lettered ('+' doorways)");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e) == 0 ? 0 : 2;
  }
  heist::Engine engine;
  if (!assets.empty()) engine.application().SetAssetRoot(assets);
  if (ids.empty()) ids = heist::StageCheck::PackagedStages(engine.application().assetRoot());
  if (ids.empty()) {
    fmt::print(stderr, "heist_stagecheck: no stage layouts under {}/stageinfo\n", engine.application().assetRoot());
    return 1;
  }
  heist::StageCheck check(engine);
  size_t faults = 0;
  for (const std::string& id : ids) {
    for (const std::string& line : check.Check(id)) {
      fmt::print("{}\n", line);
      ++faults;
    }
    if (walks) fmt::print("stage {}: walk {:.1f} s\n", id, check.last_walk_seconds());
    if (!signature) continue;
    if (const heist::RoomSignature* rooms = check.Rooms(id)) {
      fmt::print("stage {}: rooms: {}\n", id, rooms->Text(true));
      for (const std::string& row : rooms->Drawing()) fmt::print("  {}\n", row);
    }
  }
  fmt::print("heist_stagecheck: {} stages, {} faults\n", ids.size(), faults);
  return faults == 0 ? 0 : 1;
}
