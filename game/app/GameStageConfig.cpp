/*
 * Turns a progress index into a stage identifier and keeps progress in small text files.
 * LoadStage, NextStage, ClearStage and SetStageID each recompute stage_id from stage_index through
 * ConvIndex2Id and put enemy_speed back to 1, so a caller that changes stage_index directly must
 * call SetStageID afterwards. Reads go through ReadIndexFile, where -1 stands for no usable value.
 */
#include "game/app/GameStageConfig.h"

#include "engine/core/Log.h"
#include "game/app/DataAccessUtil.h"
#include "game/app/VRandom.h"

#include <fmt/format.h>

#include <charconv>
#include <climits>

namespace heist {

// The position in this list is the index that gets saved, so moving an entry changes which stage
// existing progress points to. It also changes what the walk in ConvIndex2Id returns.
const std::array<const char*, GameStageConfig::kStageCount> GameStageConfig::stage_id_list = {
    "001",  "002",  "X003", "X004", "X006", "X007", "X008", "X009", "X012", "XX03",  //
    "X014", "X015", "X016", "XX13", "X018", "X019", "XX15", "X021", "X022", "X023",  //
    "X024", "X025", "X026", "X027", "X028", "X029", "XX08", "X013", "X030", "XX16",  //
    "XX17", "XX18", "XX19", "XX20", "114",  "XX34", "103",  "XX07", "085",  "XX21",  //
    "096",  "123",  "XX32", "XX36", "009",  "XX01", "081",  "XX25", "XX02", "XX31",  //
    "121",  "041",  "XX26", "XX14", "XX04", "XX24", "X017", "XX05", "XX33", "XX22",  //
    "XX23", "XX06", "XX29", "109",  "XX35", "046",  "XX37", "124",  "XX09", "XX38",  //
    "048",  "XX10", "XX30", "XX39", "050",  "XX40", "128",  "XX11", "XX41", "XX42",  //
    "XX43", "XX44", "XX45", "XX46", "XX47", "XX12", "111",  "134",  "029",  "028",   //
    "034",  "082",  "052",  "054",  "136",  "035",  "104",  "116",  "122",  "112",
};

// The wall collision answers to its owner from the moment both exist, so a
// query made before the first frame already sees this component's mode.
GameStageConfig::GameStageConfig() { InstallWallModeSource(); }

void GameStageConfig::InstallWallModeSource() {
  // The lambda reads the mode at each query, so a later change of check_wall_line takes effect
  // without installing it again. It holds this, so it is valid only as long as this component
  // lives.
  wall_collision->parent = [this] { return WallModeValue(); };
}

void GameStageConfig::Start() {
  // Replaces the LIGHT default, and also a mode copied from another instance, once the component
  // starts.
  check_wall_line = WALL_MODE::NEW2;
}

// The keys are the switches a scene may set; the stage position is copied
// too, so a clone plays the same stage.
const FieldList& GameStageConfig::Fields() {
  static const FieldList fields(
      "stage_load", &GameStageConfig::stage_load, "chase_enable", &GameStageConfig::chase_enable, "no_dead",
      &GameStageConfig::no_dead, "enemy_speed", &GameStageConfig::enemy_speed, "debug_stage_id",
      &GameStageConfig::debug_stage_id, &GameStageConfig::stage_id, &GameStageConfig::stage_index,
      &GameStageConfig::dataversion, &GameStageConfig::is_pause, &GameStageConfig::check_wall_line);
  return fields;
}

std::optional<int> GameStageConfig::ParseIndex(std::string_view text) {
  // Tolerate the line break an editor adds; anything else is not ours.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.remove_suffix(1);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return std::nullopt;
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up and the value must fit an int. "12" with a line break gives 12
  // and "-3" gives -3, while "12a" and "99999999999" give no value.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

int GameStageConfig::ReadIndexFile(const char* name) {
  std::string path = DataAccessUtil::ToAppPath(name);
  auto text = DataAccessUtil::ReadTextFile(path);
  // An empty file is absent without a warning, which is the state ClearStage leaves behind.
  if (!text || text->empty()) return -1;
  auto value = ParseIndex(*text);
  if (!value) {
    Log::Warning("{}: saved progress is not a decimal integer; treated as absent", path);
    return -1;
  }
  return *value;
}

void GameStageConfig::WriteIndexFile(const char* name, int value) {
  DataAccessUtil::WriteTextFile(DataAccessUtil::ToAppPath(name), std::to_string(value));
}

void GameStageConfig::LoadStage() {
  // Without saved progress the index becomes -1, which ConvIndex2Id maps to the first stage. A
  // following NextStage moves it to 0.
  stage_index = ReadIndexFile(kStageIndexFile);
  stage_id = ConvIndex2Id(stage_index);
  enemy_speed = 1.0f;
}

void GameStageConfig::SaveStage() { WriteIndexFile(kStageIndexFile, stage_index); }

void GameStageConfig::ClearStage() {
  DataAccessUtil::WriteTextFile(DataAccessUtil::ToAppPath(kStageIndexFile), "");
  stage_index = 0;
  stage_id = ConvIndex2Id(0);
  enemy_speed = 1.0f;
}

void GameStageConfig::NextStage() {
  // The save comes first, so the file holds the index being left: leaving 4 writes 4 and goes on
  // with 5.
  SaveStage();
  // Saturate rather than overflow on an absurd saved index.
  if (stage_index < INT_MAX) stage_index += 1;
  stage_id = ConvIndex2Id(stage_index);
  enemy_speed = 1.0f;
}

void GameStageConfig::SetStageID() {
  stage_id = ConvIndex2Id(stage_index);
  enemy_speed = 1.0f;
}

int GameStageConfig::LoadLastPlayStage() { return ReadIndexFile(kLastStageIndexFile); }

void GameStageConfig::SaveLastPlayStage() { WriteIndexFile(kLastStageIndexFile, stage_index); }

// Asking also writes the index, so a second call for the same stage answers false. Only the last
// index is remembered: 3, 3, 4, 3 gives true, false, true, true.
bool GameStageConfig::IsFirstPlayStage() {
  if (LoadLastPlayStage() == stage_index) return false;
  SaveLastPlayStage();
  return true;
}

int GameStageConfig::LoadLastCompleteStage() { return ReadIndexFile(kLastCompleteIndexFile); }

void GameStageConfig::SaveLastCompleteStage() { WriteIndexFile(kLastCompleteIndexFile, stage_index); }

void GameStageConfig::LoadStageVersion() {
  auto text = DataAccessUtil::ReadTextFile(DataAccessUtil::ToAppPath(kDataVersionFile));
  dataversion = text ? *text : "";
}

void GameStageConfig::SaveStageVersion() {
  dataversion = kStageDataVersion;
  DataAccessUtil::WriteTextFile(DataAccessUtil::ToAppPath(kDataVersionFile), dataversion);
}

std::string GameStageConfig::ConvIndex2Id(int index) {
  constexpr int n = kStageCount;
  if (index < 0) return stage_id_list[0];
  if (index < n) return stage_id_list[index];
  // Re-seeded on every call, so the answer depends on the index alone. Each
  // draw moves b by 1..n-4 modulo n-3: never the same entry twice in a row.
  VRandom rnd(rnd_seed);
  int b = 0;
  for (int64_t i = 0, draws = int64_t{index} + 1; i < draws; ++i) {
    int r = rnd.Range(0, n - 5);
    // With 100 entries b stays in 0..96 and the result in 2..98. From b = 90 a draw of 10 gives
    // 101 % 97 = 4, hence entry 6. Index 100 takes 101 draws, so the cost grows with the index.
    b = (b + r + 1) % (n - 3);
  }
  return stage_id_list[b + 2];
}

// For an identifier from the walk this gives its place in the list, not the progress index that
// produced it.
int GameStageConfig::ConvStatgeIndex(std::string_view id) {
  for (int i = 0; i < kStageCount; ++i)
    if (id == stage_id_list[i]) return i;
  return -1;
}

// Widened before adding 1, so the largest index does not overflow; index 0 shows as STAGE 1.
std::string GameStageConfig::GetDispName() const { return fmt::format("STAGE {0}", int64_t{stage_index} + 1); }

std::string GameStageConfig::GetProgressName() const { return fmt::format("{0} [{1}]", GetDispName(), stage_id); }

}  // namespace heist
