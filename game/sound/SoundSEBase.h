#pragma once
// What the effect player and the footstep player share: a table of named
// clips and one audio source of their own on the object, created at start,
// playing them as overlapping one-shots.
//
// Prefab fields: "se_list", a list of {"name", "vol", "clip"} records; a
// null in the list is an empty entry, which plays nothing.
#include "engine/core/Component.h"
#include "game/sound/SeInfo.h"

#include <optional>
#include <string>
#include <vector>

namespace heist {

class AudioSource;

class SoundSEBase : public Component {
 public:
  std::vector<std::optional<SeInfo>> se_list;
  AudioSource* seSource = nullptr;

  virtual void Init() {}
  // Once per frame.
  virtual void Step() {}

  // The first entry of that name at its volume; an unknown name is logged
  // and plays nothing.
  void PlaySE(const std::string& se_name);
  void StopSE();
  const SeInfo* FindSeInfo(const std::string& name) const;

  void Awake() override;
  void Start() override;
  void Update() override { Step(); }
  static const FieldList& Fields();

 protected:
  // The source, made on first use when something plays before Start.
  AudioSource& Source();
  void PlayInfo(const SeInfo& info);

 private:
  static void ReadSeList(JsonFields& f, const char* key, std::vector<std::optional<SeInfo>>& out);
};

}  // namespace heist
