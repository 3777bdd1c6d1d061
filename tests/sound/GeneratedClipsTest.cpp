// The clips the build synthesised, decoded as a player would hear them:
// the right length and rate, loud enough to hear, never clipping, and the
// music loop joining its start without a step.
#include "engine/audio/AudioClip.h"
#include "engine/audio/sdl_mixer/SdlMixerBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PrefabLoader.h"
#include "game/sound/SoundAssets.h"
#include "game/sound/SoundBGM.h"
#include "game/sound/SoundFootSE.h"
#include "game/sound/SoundSE.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace heist::test {
namespace {

struct Decoded {
  int rate = 0;
  int channels = 0;
  std::vector<int16_t> samples;  // interleaved
  size_t frames() const { return channels ? samples.size() / static_cast<size_t>(channels) : 0; }
  double Sample(size_t frame, int channel) const {
    return samples[frame * static_cast<size_t>(channels) + static_cast<size_t>(channel)];
  }
};

bool Decode(const std::string& file, Decoded& out, std::string& error) {
  OggVorbis_File vf;
  if (ov_fopen(file.c_str(), &vf) != 0) {
    error = file + ": not a readable Ogg Vorbis file";
    return false;
  }
  const vorbis_info* info = ov_info(&vf, -1);
  out.rate = static_cast<int>(info->rate);
  out.channels = info->channels;
  char buf[16384];
  int section = 0;
  long n = 0;
  while ((n = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &section)) > 0) {
    const auto* s = reinterpret_cast<const int16_t*>(buf);
    out.samples.insert(out.samples.end(), s, s + n / 2);
  }
  ov_clear(&vf);
  if (n < 0) error = file + ": decoding failed";
  return n == 0;
}

std::string File(const std::string& name) { return SoundAssets::Root() + "/" + name + ".ogg"; }

struct ClipCase {
  const char* name;
  double min_s, max_s;
  int channels;
};
// Effects short enough not to hold up play; the music long enough that a
// stage does not hear it go round too often.
const ClipCase kClips[] = {
    {"scream", 0.6, 1.5, 1},          {"dead_mofu", 0.1, 0.5, 1},     {"stage_clear", 1.0, 3.0, 1},
    {"gimmick_button", 0.03, 0.2, 1}, {"gimmick_press", 0.2, 0.8, 1}, {"item_get", 0.3, 1.2, 1},
    {"warning", 0.4, 1.2, 1},         {"biribiri", 0.3, 1.0, 1},      {"waw", 0.3, 1.0, 1},
    {"foot_01", 0.05, 0.25, 1},       {"foot_02", 0.05, 0.25, 1},     {"foot_03", 0.05, 0.25, 1},
    {"foot_04", 0.05, 0.25, 1},       {"bgm", 60.0, 180.0, 2},
};

TEST(GeneratedClipsTest, EveryClipHasItsLengthRateAndAHeadroomBelowClipping) {
  for (const ClipCase& c : kClips) {
    SCOPED_TRACE(c.name);
    Decoded d;
    std::string error;
    ASSERT_TRUE(Decode(File(c.name), d, error)) << error;
    EXPECT_EQ(d.rate, 44100);
    EXPECT_EQ(d.channels, c.channels);
    double seconds = static_cast<double>(d.frames()) / d.rate;
    EXPECT_GE(seconds, c.min_s);
    EXPECT_LE(seconds, c.max_s);
    int peak = 0;
    for (int16_t s : d.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_LT(peak, 32767 * 0.9) << "too close to clipping once the mixer adds a few together";
    EXPECT_GT(peak, 32767 * 0.3) << "too quiet to balance against the others";
    if (c.channels == 1) {
      // A one-shot that starts or stops away from silence clicks.
      EXPECT_LT(std::abs(d.samples.front()), 32767 * 0.02);
      EXPECT_LT(std::abs(d.samples.back()), 32767 * 0.02);
    }
    // What the game itself reads from the file agrees with the decoder.
    std::string why;
    auto clip = AudioClip::ReadFile(File(c.name), why);
    ASSERT_TRUE(clip) << why;
    EXPECT_EQ(clip->frames(), static_cast<int64_t>(d.frames()));
    EXPECT_EQ(clip->name(), c.name);
  }
}

// A loop that does not join sounds a click each time round: the last
// sample must lead into the first as it leads from its own neighbour.
TEST(GeneratedClipsTest, TheMusicLoopJoinsItsStartWithoutAStep) {
  Decoded d;
  std::string error;
  ASSERT_TRUE(Decode(File("bgm"), d, error)) << error;
  size_t n = d.frames();
  ASSERT_GT(n, 4u);
  for (int c = 0; c < d.channels; ++c) {
    SCOPED_TRACE(c);
    std::vector<double> steps;
    for (size_t i = 1; i < n; ++i) steps.push_back(std::fabs(d.Sample(i, c) - d.Sample(i - 1, c)));
    std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2), steps.end());
    double typical = steps[steps.size() / 2];  // median step between neighbours
    ASSERT_GT(typical, 0.0) << "the track is silent";
    double jump = d.Sample(0, c) - d.Sample(n - 1, c);
    double slope_end = d.Sample(n - 1, c) - d.Sample(n - 2, c), slope_start = d.Sample(1, c) - d.Sample(0, c);
    EXPECT_LE(std::fabs(jump), 2 * typical) << "step across the loop point";
    EXPECT_LE(std::fabs(slope_start - slope_end), 2 * typical) << "kink across the loop point";
  }
}

// RMS of each 10 ms window of the first channel.
std::vector<double> Loudness(const Decoded& d) {
  const size_t window = static_cast<size_t>(d.rate) / 100;
  std::vector<double> out;
  for (size_t at = 0; at + window <= d.frames(); at += window) {
    double sum = 0.0;
    for (size_t i = at; i < at + window; ++i) sum += d.Sample(i, 0) * d.Sample(i, 0);
    out.push_back(std::sqrt(sum / static_cast<double>(window)));
  }
  return out;
}

// The warning is heard as two pulses: two runs of sound, each holding its
// level. Detuned voices that beat against each other split a pulse into
// blips.
TEST(GeneratedClipsTest, TheWarningIsTwoSteadyPulses) {
  Decoded d;
  std::string error;
  ASSERT_TRUE(Decode(File("warning"), d, error)) << error;
  const std::vector<double> loud = Loudness(d);
  const double peak = *std::max_element(loud.begin(), loud.end());
  std::vector<std::pair<size_t, size_t>> runs;  // [first, last] windows above a tenth of the peak
  for (size_t i = 0; i < loud.size(); ++i) {
    if (loud[i] < 0.1 * peak) continue;
    if (runs.empty() || runs.back().second + 1 != i)
      runs.emplace_back(i, i);
    else
      runs.back().second = i;
  }
  ASSERT_EQ(runs.size(), 2u);
  for (const auto& [first, last] : runs) {
    SCOPED_TRACE("pulse from " + std::to_string(first * 10) + " ms");
    ASSERT_GT(last, first + 4);
    // The body, without the ramps at its ends.
    auto lo = std::min_element(loud.begin() + static_cast<std::ptrdiff_t>(first + 2),
                               loud.begin() + static_cast<std::ptrdiff_t>(last - 1));
    auto hi = std::max_element(loud.begin() + static_cast<std::ptrdiff_t>(first + 2),
                               loud.begin() + static_cast<std::ptrdiff_t>(last - 1));
    EXPECT_GE(*lo, 0.5 * *hi) << "the pulse dips at " << (lo - loud.begin()) * 10 << " ms";
  }
}

double Peak(const std::string& name) {
  Decoded d;
  std::string error;
  if (!Decode(File(name), d, error)) ADD_FAILURE() << error;
  int peak = 0;
  for (int16_t s : d.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak / 32767.0;
}

// The mixer adds the voices and clips their sum: any effect of the shipped
// table at its volume, over the music at full volume, stays below full scale.
TEST(GeneratedClipsTest, EveryEffectAtItsTableVolumeOverTheMusicStaysBelowFullScale) {
  Engine engine;
  auto prefab = PrefabLoader::LoadFile(engine, engine.application().assetRoot() + "/sound/sound_manager.prefab.json");
  ASSERT_TRUE(prefab);
  GameObject* sound = engine.Instantiate(*prefab);
  auto* bgm = sound->GetComponent<SoundBGM>();
  ASSERT_TRUE(bgm);
  const double music = Peak(bgm->bgm_name) * bgm->max_bgm_vol;
  int checked = 0;
  for (const SoundSEBase* table : {static_cast<SoundSEBase*>(sound->GetComponent<SoundSE>()),
                                   static_cast<SoundSEBase*>(sound->GetComponent<SoundFootSE>())}) {
    ASSERT_TRUE(table);
    for (const auto& entry : table->se_list) {
      if (!entry) continue;
      EXPECT_LT(Peak(entry->clip_name) * entry->vol + music, 1.0) << entry->name;
      ++checked;
    }
  }
  EXPECT_GE(checked, 10);
}

// The window build plays through the mixer, which decodes Ogg itself: every
// clip must be one it can decode (on SDL's dummy device here).
TEST(GeneratedClipsTest, TheMixerDecodesEveryClip) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  auto backend = CreateSdlMixerBackend();
  ASSERT_TRUE(backend) << "the dummy audio device should always open";
  LogCapture log;
  for (const ClipCase& c : kClips) {
    auto clip = AudioClip::LoadFile(File(c.name));
    ASSERT_TRUE(clip) << c.name;
    int voice = backend->Play(clip, 0.0f, false);
    EXPECT_GT(voice, 0) << c.name;
    backend->Stop(voice);
  }
  EXPECT_EQ(log.Count("cannot decode"), 0) << log.Lines().front();
}

}  // namespace
}  // namespace heist::test
