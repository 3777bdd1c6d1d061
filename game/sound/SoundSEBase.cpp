/*
 * Holds the sound table and the source that plays it. Loading fills se_list with names and
 * volumes, Awake turns clip names into clips, and playing goes from PlaySE through FindSeInfo to
 * PlayInfo. Derived players add their own ways to choose or time an entry and end in the same
 * PlayInfo.
 */
#include "game/sound/SoundSEBase.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/sound/SoundAssets.h"

#include <fmt/format.h>

#include <algorithm>

namespace heist {

void SoundSEBase::ReadSeList(JsonFields& f, const char* key, std::vector<std::optional<SeInfo>>& out) {
  const Json* list = f.Raw(key);
  // An absent key is no error and leaves the table as it was.
  if (!list) return;
  if (!list->is_array()) {
    f.Fail(fmt::format("'{}' must be a list of sound records", key));
    return;
  }
  // Records are collected aside and moved to the output only after the last one passes, so a bad
  // record never leaves a half-read table.
  std::vector<std::optional<SeInfo>> read;
  for (size_t i = 0; i < list->size(); ++i) {
    const Json& item = (*list)[i];
    if (item.is_null()) {
      // An empty entry keeps its place, so later entries hold the same index as in the prefab.
      read.emplace_back();
      continue;
    }
    if (!item.is_object()) {
      f.Fail(fmt::format("'{}[{}]' must be a sound record or null", key, i));
      return;
    }
    JsonFields entry(item);
    SeInfo info;
    entry.Field("name", info.name);
    entry.Field("vol", info.vol);
    entry.Field("clip", info.clip_name);
    if (!entry.ok()) {
      f.Fail(fmt::format("'{}[{}]': {}", key, i, entry.error()));
      return;
    }
    info.vol = std::clamp(info.vol, 0.0f, 1.0f);
    read.push_back(std::move(info));
  }
  out = std::move(read);
}

const FieldList& SoundSEBase::Fields() {
  static const FieldList fields("se_list", &SoundSEBase::se_list, &SoundSEBase::ReadSeList);
  return fields;
}

void SoundSEBase::Awake() {
  // SoundAssets logs the file of a clip that does not load; its entry stays
  // and plays nothing.
  for (auto& entry : se_list)
    if (entry && !entry->clip && !entry->clip_name.empty()) entry->clip = SoundAssets::LoadClip(entry->clip_name);
}

void SoundSEBase::Start() {
  Source();
  Init();
}

AudioSource& SoundSEBase::Source() {
  if (!seSource) seSource = gameObject()->AddComponent<AudioSource>();
  return *seSource;
}

// The pointer leads into se_list and holds only until the table changes. Of duplicate names, the
// first wins.
const SeInfo* SoundSEBase::FindSeInfo(const std::string& name) const {
  for (const auto& entry : se_list)
    if (entry && entry->name == name) return &*entry;
  return nullptr;
}

void SoundSEBase::PlaySE(const std::string& se_name) {
  const SeInfo* info = FindSeInfo(se_name);
  if (!info) {
    Log::Debug(fmt::format("================ SE NOT FOUND [{}]", se_name));
    return;
  }
  PlayInfo(*info);
}

void SoundSEBase::PlayInfo(const SeInfo& info) {
  AudioSource& source = Source();
  // The volume belongs to the shared source, so it has to be set again before each one-shot.
  source.SetVolume(info.vol);
  if (info.clip) source.PlayOneShot(info.clip);
}

void SoundSEBase::StopSE() {
  // Reads the pointer instead of calling Source, so stopping never creates a source.
  if (seSource && seSource->isPlaying()) seSource->Stop();
}

}  // namespace heist
