#pragma once
// One sound object as the application root carries it (the manager and its
// three players) over a recording null backend, with short tones for clips.
// The manager is added first, so its siblings are bound at Start as they
// are when an object is put together in code.
#include "engine/audio/AudioClip.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/sound/SoundBGM.h"
#include "game/sound/SoundFootSE.h"
#include "game/sound/SoundManager.h"
#include "game/sound/SoundSE.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace heist::test {

inline SeInfo Entry(const std::string& name, float vol) {
  return SeInfo{name, vol, AudioClip::Tone(name, 440.0f, 0.2f, 0.5f, 8000), name};
}

class SoundFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 0.05f;
  static constexpr float kMaxVol = 0.8f;

  SoundFixture() {
    null = std::make_shared<NullAudioBackend>([this] { return engine.time().unscaledTime; });
    engine.SetService<AudioBackend>(null);
    obj = engine.CreateGameObject("Sound");
    manager = obj->AddComponent<SoundManager>();
    bgm = obj->AddComponent<SoundBGM>();
    se = obj->AddComponent<SoundSE>();
    foot = obj->AddComponent<SoundFootSE>();
    bgm->bgm = AudioClip::Tone("bgm", 220.0f, 120.0f, 0.5f, 8000);
    bgm->max_bgm_vol = kMaxVol;
    for (const char* name : {"scream", "dead_mofu", "stage_clear", "gimmick_button", "gimmick_press", "item_get",
                             "warning", "biribiri", "waw"})
      se->se_list.push_back(Entry(name, 0.5f));
    for (const char* name : {"foot_01", "foot_02", "foot_03"}) foot->se_list.push_back(Entry(name, 0.3f));
    Frames(1);  // Start: bindings and sources
    null->ClearCalls();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kDt);
  }
  // Runs frames until the music reaches `state`; the frames it took, or -1
  // when it did not within `limit`.
  int FramesUntil(BgmState state, int limit = 400) {
    for (int i = 1; i <= limit; ++i) {
      Frames(1);
      if (bgm->bgm_state == state) return i;
    }
    return -1;
  }
  // Copies: the backend's call log grows (and moves) with every later call.
  std::vector<AudioCall> Calls(AudioCall::Op op, const std::string& clip = "") const {
    std::vector<AudioCall> out;
    for (const AudioCall& c : null->calls())
      if (c.op == op && (clip.empty() || c.clip == clip)) out.push_back(c);
    return out;
  }
  size_t Plays(const std::string& clip = "") const { return Calls(AudioCall::Op::Play, clip).size(); }
  // The music's voice: the last one started with the track.
  int MusicVoice() const {
    auto plays = Calls(AudioCall::Op::Play, "bgm");
    return plays.empty() ? 0 : plays.back().voice;
  }
  float MusicVolume() const { return null->Volume(MusicVoice()); }
  // First start of the track through to full volume.
  void StartMusicFully() {
    manager->PlayBgm();
    ASSERT_GT(FramesUntil(BgmState::Play), 0);
  }

  Engine engine;
  std::shared_ptr<NullAudioBackend> null;
  GameObject* obj = nullptr;
  SoundManager* manager = nullptr;
  SoundBGM* bgm = nullptr;
  SoundSE* se = nullptr;
  SoundFootSE* foot = nullptr;
};

}  // namespace heist::test
