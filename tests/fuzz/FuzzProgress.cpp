// Saved progress files: the first byte picks the file, the rest is its text,
// read back the way a launch reads progress.
#include "FuzzSupport.h"
#include "engine/core/Application.h"
#include "game/app/GameStageConfig.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

namespace {

// Never destroyed: the clean-up at exit still needs it.
const std::string& DataDir() {
  static const std::string* dir = [] {
    // Saved progress is synced to disk on every write; on a memory file
    // system that costs nothing, on a disk it bounds the run to a few
    // hundred executions a second.
    std::string pattern = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm/heist_fuzz_progress_XXXXXX"
                                                          : "/tmp/heist_fuzz_progress_XXXXXX";
    const char* made = ::mkdtemp(pattern.data());
    heist::fuzz::Require(made != nullptr, "a private data folder");
    return new std::string(made);
  }();
  static const bool cleaned = [] {
    std::atexit([] { std::filesystem::remove_all(*dir); });
    return true;
  }();
  (void)cleaned;
  return *dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace heist;
  fuzz::QuietLog();
  if (size == 0) return 0;
  // A fresh engine per input, as a launch has: the component reads its data
  // folder through it and nothing carries over from the previous input.
  Engine engine;
  engine.application().SetPersistentDataPath(DataDir());
  const char* files[] = {GameStageConfig::kStageIndexFile, GameStageConfig::kLastStageIndexFile,
                         GameStageConfig::kLastCompleteIndexFile, GameStageConfig::kDataVersionFile};
  const std::string text = fuzz::Text(data + 1, size - 1);
  for (const char* f : files) std::remove((DataDir() + "/" + f).c_str());
  std::ofstream(DataDir() + "/" + files[data[0] % 4], std::ios::binary) << text;

  (void)GameStageConfig::ParseIndex(text);
  static const std::set<std::string> known(GameStageConfig::stage_id_list.begin(),
                                           GameStageConfig::stage_id_list.end());
  GameStageConfig& config = *engine.CreateGameObject("App")->AddComponent<GameStageConfig>();
  config.LoadStageVersion();
  config.LoadStage();
  fuzz::Require(config.stage_index <= GameStageConfig::kMaxStageIndex, "a loaded index is one a player reaches");
  fuzz::Require(known.count(config.stage_id) == 1, "a loaded index names a stage of the list");
  (void)config.LoadLastPlayStage();
  (void)config.LoadLastCompleteStage();
  config.NextStage();
  fuzz::Require(known.count(config.stage_id) == 1, "the next stage is one of the list");
  (void)config.GetProgressName();
  engine.Shutdown();
  return 0;
}
