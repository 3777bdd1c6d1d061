/*
 * Checks audio from raw bytes up to mixer voices. Helper functions build small WAV and Ogg images
 * in memory, which the clip tests parse directly and the asset tests first write to disk and load
 * by path. The AudioSource tests run a component against a null backend that records every call
 * and takes its clock from the engine, so sound ends only as frames are stepped. The SDL mixer
 * tests drive a backend directly through voice ids and pick the SDL driver through an environment
 * variable, which must be set before the backend is created.
 */
#include "engine/assets/AssetLoader.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/audio/sdl_mixer/SdlMixerBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/PrefabLoader.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace heist {
namespace {

// A quarter second is exact in binary, so stepped times land exactly on clip lengths: two frames
// make 0.5 and four make 1.0, with no rounding to blur the end-of-clip checks.
constexpr float kDt = 0.25f;
using Op = AudioCall::Op;

// Appends v in little-endian order, the byte order of both WAV and Ogg. A width above 8 is padded
// with zeros, because shifting a 64-bit value by 64 or more is undefined; the 12-byte field in
// OggVorbis relies on this.
void Put(std::vector<uint8_t>& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(i < 8 ? static_cast<uint8_t>(v >> (8 * i)) : 0);
}
void Tag(std::vector<uint8_t>& out, const char* t) { out.insert(out.end(), t, t + 4); }

// An 8-bit mono WAV file image.
std::vector<uint8_t> Wav8(int rate, int frames) {
  std::vector<uint8_t> out;
  Tag(out, "RIFF");
  // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the fmt chunk and 8
  // for the data header make 36, plus one byte per frame. Callers pass even frame counts, so the
  // data chunk needs no pad byte.
  Put(out, 36 + static_cast<uint64_t>(frames), 4);
  Tag(out, "WAVE");
  Tag(out, "fmt ");
  Put(out, 16, 4);
  // Format tag 1 is plain PCM, and the next field is the channel count. The tag starts at byte 20
  // of the image, which the rejection test overwrites.
  Put(out, 1, 2);
  Put(out, 1, 2);
  Put(out, static_cast<uint64_t>(rate), 4);
  // Bytes per second equals the sample rate here, since a frame is one channel of one byte.
  Put(out, static_cast<uint64_t>(rate), 4);
  Put(out, 1, 2);
  Put(out, 8, 2);
  Tag(out, "data");
  Put(out, static_cast<uint64_t>(frames), 4);
  // Alternates the lowest and highest unsigned 8-bit values, so even samples decode near the
  // negative limit and odd ones near the positive limit.
  for (int i = 0; i < frames; ++i) out.push_back(i % 2 ? 255 : 0);
  return out;
}

// One Ogg page (the parser checks structure, not checksums).
void OggPage(std::vector<uint8_t>& out, int64_t granule, const std::vector<uint8_t>& body) {
  Tag(out, "OggS");
  out.push_back(0);
  out.push_back(0);
  // The granule position counts samples up to the end of this page; a reader gets the stream
  // length from the one on the last page.
  Put(out, static_cast<uint64_t>(granule), 8);
  Put(out, 1234, 4);  // serial
  Put(out, 0, 4);     // sequence
  Put(out, 0, 4);     // checksum
  // One segment whose length is the body size. The body must stay below 255 bytes, as a segment
  // value of 255 would mean that the packet continues.
  out.push_back(1);
  out.push_back(static_cast<uint8_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
}

// Builds a stereo stream with a well-formed identification header but zero-filled packets after
// it. That is enough to read rate, channels and length, yet no decoder can play it. Length is
// last_granule / rate, so 88200 at 44100 Hz gives 2 seconds.
std::vector<uint8_t> OggVorbis(int rate, int64_t last_granule) {
  std::vector<uint8_t> id = {1, 'v', 'o', 'r', 'b', 'i', 's'};
  Put(id, 0, 4);
  id.push_back(2);
  Put(id, static_cast<uint64_t>(rate), 4);
  // The three 4-byte bitrate fields, left at zero.
  Put(id, 0, 12);
  id.push_back(0xb8);
  id.push_back(1);
  std::vector<uint8_t> out;
  OggPage(out, 0, id);
  // The middle page carries half the final granule, so a reader that stopped here would report
  // half the length.
  OggPage(out, last_granule / 2, std::vector<uint8_t>(10, 0));
  OggPage(out, last_granule, std::vector<uint8_t>(10, 0));
  return out;
}

TEST(AudioClipTest, DecodesWavAndReadsOggLengthFromItsHeaders) {
  std::string error;
  auto wav = AudioClip::FromFileData("beep", Wav8(8000, 4000), error);
  ASSERT_TRUE(wav) << error;
  EXPECT_FLOAT_EQ(wav->length(), 0.5f);
  EXPECT_EQ(wav->channels(), 1);
  ASSERT_EQ(wav->samples().size(), 4000u);
  EXPECT_LT(wav->samples()[0], -30000);  // 8-bit 0 is full negative once widened
  EXPECT_GT(wav->samples()[1], 30000);

  auto ogg = AudioClip::FromFileData("music", OggVorbis(44100, 88200), error);
  ASSERT_TRUE(ogg) << error;
  EXPECT_FLOAT_EQ(ogg->length(), 2.0f);
  EXPECT_EQ(ogg->channels(), 2);
  EXPECT_FALSE(ogg->encoded().empty());

  auto tone = AudioClip::Tone("a", 440.0f, 0.25f, 0.5f, 8000);
  // 0.25 s at 8000 Hz is 2000 frames.
  EXPECT_EQ(tone->frames(), 2000);
  EXPECT_FLOAT_EQ(tone->length(), 0.25f);
  EXPECT_EQ(tone->samples().front(), 0);  // faded in: no click
}

TEST(AudioClipTest, RejectsDataThatIsNotAudio) {
  std::vector<uint8_t> truncated_ogg = OggVorbis(44100, 100);
  // The last page still declares a 10-byte body but only 6 bytes remain.
  truncated_ogg.resize(truncated_ogg.size() - 4);
  std::vector<uint8_t> bad_wav = Wav8(8000, 10);
  bad_wav[20] = 0x55;  // unknown encoding tag
  std::vector<uint8_t> foreign_ogg;
  // A well-formed page whose packet starts with no known codec signature, so the failure comes
  // from identifying the codec and not from the page structure.
  OggPage(foreign_ogg, 0, std::vector<uint8_t>(30, 'x'));
  struct Case {
    std::vector<uint8_t> bytes;
    const char* fault;
  };
  const Case cases[] = {{{'h', 'e', 'l', 'l', 'o'}, "neither a WAV nor an OGG"},
                        {{}, "neither a WAV nor an OGG"},
                        {truncated_ogg, "truncated Ogg page"},
                        {foreign_ogg, "not an Ogg Vorbis or Opus stream"},
                        {bad_wav, "WAV"}};
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(AudioClip::FromFileData("x", c.bytes, error));
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
  }
}

class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() {
    // The clock reads unscaled engine time, so voices advance only when a test calls Frames. The
    // backend is registered before the source exists, so the source's calls reach this instance
    // and can be inspected.
    null = std::make_shared<NullAudioBackend>([this] { return engine.time().unscaledTime; });
    engine.SetService<AudioBackend>(null);
    obj = engine.CreateGameObject("Speaker");
    source = obj->AddComponent<AudioSource>();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kDt);
  }
  // The recorded operations in call order, without their arguments, for comparing whole sequences.
  std::vector<Op> Ops() const {
    std::vector<Op> ops;
    for (const AudioCall& c : null->calls()) ops.push_back(c.op);
    return ops;
  }

  Engine engine;
  std::shared_ptr<NullAudioBackend> null;
  GameObject* obj;
  AudioSource* source;
  // These two clips last four frames and two frames of kDt.
  std::shared_ptr<const AudioClip> second = AudioClip::Tone("second", 440.0f, 1.0f, 0.5f, 8000);
  std::shared_ptr<const AudioClip> half = AudioClip::Tone("half", 880.0f, 0.5f, 0.5f, 8000);
};

TEST_F(AudioSourceTest, PlayIsRecordedAndEndsAfterTheClipLength) {
  source->SetClip(half);
  // Set before any voice exists, so it adds no call of its own; the value travels with Play, and
  // one recorded call is expected.
  source->SetVolume(0.75f);
  source->Play();
  ASSERT_EQ(null->calls().size(), 1u);
  const AudioCall& call = null->calls()[0];
  EXPECT_EQ(call.op, Op::Play);
  EXPECT_EQ(call.clip, "half");
  EXPECT_FLOAT_EQ(call.volume, 0.75f);
  EXPECT_FALSE(call.loop);
  Frames(1);
  EXPECT_TRUE(source->isPlaying());
  // The clock now reads 0.5, equal to the clip length, and a voice that has reached its length
  // counts as finished.
  Frames(1);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, LoopingClipKeepsPlaying) {
  source->SetClip(half);
  source->loop = true;
  source->Play();
  // 2.5 seconds, five times the clip length.
  Frames(10);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_TRUE(null->calls()[0].loop);
}

TEST_F(AudioSourceTest, OneShotsOverlapEachOtherAndTheMainClip) {
  source->SetClip(second);
  source->Play();
  source->SetVolume(0.5f);
  // A one-shot's volume is its scale times the source volume at the moment it starts: 0.5 * 0.5 =
  // 0.25. The later one uses the default scale and gets 0.5.
  source->PlayOneShot(half, 0.5f);
  Frames(1);
  source->PlayOneShot(half);
  EXPECT_EQ(null->PlayingCount(), 3);
  ASSERT_EQ(null->calls().size(), 4u);  // play, volume, two one-shots
  EXPECT_FLOAT_EQ(null->calls()[2].volume, 0.25f);
  EXPECT_FLOAT_EQ(null->calls()[3].volume, 0.5f);
  source->SetVolume(1.0f);  // reaches the main clip only
  EXPECT_FLOAT_EQ(null->Volume(null->calls()[3].voice), 0.5f);
  EXPECT_FLOAT_EQ(null->Volume(null->calls()[0].voice), 1.0f);
  Frames(3);  // main clip ended at 1 s; the later one-shot sounds until 0.75 s
  EXPECT_FALSE(null->IsPlaying(null->calls()[0].voice));
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, OneShotAloneMakesTheSourcePlayUntilItEnds) {
  source->PlayOneShot(half);
  EXPECT_TRUE(source->isPlaying());
  Frames(2);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndUnPauseContinuesFromIt) {
  source->SetClip(second);
  source->Play();
  source->PlayOneShot(half);
  Frames(1);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(source->isPaused());
  // Two seconds pass while paused, longer than either clip, so a position that kept moving would
  // have run out.
  Frames(8);
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  int main_voice = null->calls()[0].voice;
  EXPECT_DOUBLE_EQ(null->Position(main_voice), 0.25);
  // Both voices go from 0.25 to 0.75. The half-second one-shot is over, and the main clip alone
  // keeps the source playing until the next frame takes it to 1.0.
  Frames(2);
  EXPECT_TRUE(source->isPlaying());
  Frames(1);
  EXPECT_FALSE(source->isPlaying());
  // Pause and Resume are issued once per voice, and voices that run out by themselves add no Stop.
  EXPECT_EQ(Ops(), (std::vector<Op>{Op::Play, Op::Play, Op::Pause, Op::Pause, Op::Resume, Op::Resume}));
}

TEST_F(AudioSourceTest, StopSilencesTheClipAndEveryOneShot) {
  source->SetClip(second);
  source->Play();
  source->PlayOneShot(second);
  source->PlayOneShot(second);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(null->PlayingCount(), 0);
  EXPECT_EQ(Ops(), (std::vector<Op>{Op::Play, Op::Play, Op::Play, Op::Stop, Op::Stop, Op::Stop}));
  source->UnPause();  // nothing was paused
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, DeactivatingTheObjectStopsItsSound) {
  source->SetClip(second);
  // A looping voice never ends by itself and no frame is stepped, so only the deactivation can
  // silence it.
  source->loop = true;
  source->Play();
  obj->SetActive(false);
  EXPECT_EQ(null->PlayingCount(), 0);
}

TEST_F(AudioSourceTest, ADisabledSourceOrInactiveObjectDoesNotPlay) {
  // Its OnDisable has run already, so a loop started now would never stop.
  LogCapture log;
  source->SetClip(second);
  source->loop = true;
  // The first pass has the object inactive with the component enabled, the second the reverse.
  // Four play requests are refused in total, yet one log line is expected. The object ends up
  // active, so enabling the source is enough to play afterwards.
  for (bool object_off : {true, false}) {
    obj->SetActive(!object_off);
    source->SetEnabled(object_off);
    source->Play();
    source->PlayOneShot(half);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(null->PlayingCount(), 0);
  }
  EXPECT_TRUE(null->calls().empty());
  EXPECT_EQ(log.Count("cannot play while it is disabled"), 1);  // once per source

  source->SetEnabled(true);
  source->Play();
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, AnInstantiatedCopyDoesNotControlTheOriginalsVoices) {
  source->SetClip(second);
  source->loop = true;
  source->Play();
  GameObject* copy = engine.Instantiate(*obj);
  auto* copied = copy->GetComponent<AudioSource>();
  EXPECT_FALSE(copied->isPlaying());
  // Compares pointers: the copy shares the same clip object, while the voices stay with the
  // original.
  EXPECT_EQ(copied->clip(), second);
  copied->Stop();
  EXPECT_TRUE(source->isPlaying());
}

TEST(AudioBackendServiceTest, SourcesFallBackToANullBackendThatFollowsRealTime) {
  Engine engine;
  auto* source = engine.CreateGameObject("S")->AddComponent<AudioSource>();
  source->SetClip(AudioClip::Tone("t", 440.0f, 0.5f, 0.5f, 8000));
  source->Play();
  auto* null = dynamic_cast<NullAudioBackend*>(engine.Service<AudioBackend>());
  ASSERT_TRUE(null);
  // Play's call shows up here, so the source and the engine lookup use the same fallback backend.
  EXPECT_EQ(null->calls().size(), 1u);
  engine.time().timeScale = 0.0f;  // a frozen game still hears its sound run out
  engine.Frame(kDt);
  EXPECT_TRUE(source->isPlaying());
  engine.Frame(kDt);
  EXPECT_FALSE(source->isPlaying());
}

class AudioAssetTest : public ::testing::Test {
 protected:
  AudioAssetTest() {
    // A directory per test keeps files apart; the missing-clip test depends on nobody writing
    // sound/none there. The test info is available because gtest constructs the fixture while its
    // test is current.
    dir = std::filesystem::path(HEIST_TEST_OUTPUT) / "audio-assets" /
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(dir / "sound");
    engine.application().SetAssetRoot(dir.string());
    null = std::make_shared<NullAudioBackend>();
    engine.SetService<AudioBackend>(null);
  }
  void Write(const std::string& rel, const std::vector<uint8_t>& bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are on disk before a
    // test loads them. The target directory must already exist.
    std::ofstream(dir / rel, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                     static_cast<std::streamsize>(bytes.size()));
  }

  std::filesystem::path dir;
  Engine engine;
  std::shared_ptr<NullAudioBackend> null;
};

TEST_F(AudioAssetTest, PrefabSourceLoadsItsClipAndPlaysOnAwake) {
  Write("sound/bell.wav", Wav8(8000, 8000));
  std::string error;
  auto tmpl = PrefabLoader::ParseNode(engine, Json::parse(R"({"name": "Bell", "components": [
      {"type": "AudioSource", "clip": "sound/bell", "volume": 0.5, "loop": true, "playOnAwake": true}]})"),
                                      error);
  ASSERT_TRUE(tmpl) << error;
  engine.Instantiate(*tmpl);
  // Exactly one call: parsing the template starts no sound, and only the instantiated copy plays.
  ASSERT_EQ(null->calls().size(), 1u);
  EXPECT_EQ(null->calls()[0].clip, "bell");
  EXPECT_FLOAT_EQ(null->calls()[0].volume, 0.5f);
  EXPECT_TRUE(null->calls()[0].loop);
  // Shared while held.
  EXPECT_EQ(AudioClip::LoadAsset(dir.string(), "sound/bell"), AudioClip::LoadAsset(dir.string(), "sound/bell"));
}

TEST_F(AudioAssetTest, TheAssetLoaderKnowsWavAndOggFiles) {
  Write("sound/bell.wav", Wav8(8000, 4000));
  Write("sound/theme.ogg", OggVorbis(48000, 96000));
  // Paths have no extension; the loader finds the .wav or .ogg itself. Expected lengths are 4000 /
  // 8000 = 0.5 s and 96000 / 48000 = 2 s.
  for (auto [path, length] : {std::pair{"sound/bell", 0.5f}, std::pair{"sound/theme", 2.0f}}) {
    AssetPtr asset = AssetLoader::Of(engine).LoadNow(path);
    ASSERT_TRUE(asset) << path;
    EXPECT_EQ(asset->kind, "audio_clip");
    auto* value = asset->As<ValueAsset<const AudioClip>>();
    ASSERT_TRUE(value && value->value) << path;
    EXPECT_FLOAT_EQ(value->value->length(), length) << path;
  }
}

TEST_F(AudioAssetTest, MissingBadOrEscapingClipLogsOneLine) {
  Write("sound/noise.ogg", {'n', 'o', 'p', 'e'});
  struct Case {
    const char* path;
    const char* fault;
  };
  const Case cases[] = {{"sound/none", "none.wav: cannot read"},
                        {"sound/noise", "noise.ogg: neither a WAV nor an OGG"},
                        {"/etc/passwd", "refused path"},
                        {"sound/../../x", "refused path"}};
  for (const Case& c : cases) {
    // A fresh capture per case, so the line count covers this load alone.
    LogCapture logs;
    EXPECT_FALSE(AudioClip::LoadAsset(dir.string(), c.path));
    EXPECT_EQ(logs.Lines().size(), 1u);
    EXPECT_TRUE(logs.Contains(c.fault)) << c.path;
  }
}

// The real mixer on SDL's dummy device: it consumes audio in real time, so
// only what does not depend on elapsed time is checked.
TEST(SdlMixerBackendTest, VoicesStartPauseResumeAndStopOnMixerChannels) {
  // The final 0 keeps a driver already chosen in the environment.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  auto backend = CreateSdlMixerBackend();
  ASSERT_TRUE(backend) << "the dummy audio device should always open";
  // Thirty seconds, so the voice cannot run out in real time during the test.
  auto tone = AudioClip::Tone("long", 440.0f, 30.0f, 0.1f, 22050);
  int v = backend->Play(tone, 0.5f, false);
  // Voice ids are positive; 0 reports that nothing was started.
  ASSERT_GT(v, 0);
  EXPECT_TRUE(backend->IsPlaying(v));
  backend->Pause(v);
  EXPECT_FALSE(backend->IsPlaying(v));
  EXPECT_TRUE(backend->IsPaused(v));
  backend->Resume(v);
  EXPECT_TRUE(backend->IsPlaying(v));

  std::vector<int> many;  // more voices than the first channel allocation
  for (int i = 0; i < 40; ++i) many.push_back(backend->Play(tone, 0.1f, true));
  for (int id : many) EXPECT_TRUE(backend->IsPlaying(id));
  backend->Stop(v);
  EXPECT_FALSE(backend->IsPlaying(v));
  EXPECT_FALSE(backend->IsPaused(v));
  int next = backend->Play(tone, 0.5f, false);  // may reuse v's channel
  backend->Stop(v);                              // a stale id touches nothing
  EXPECT_TRUE(backend->IsPlaying(next));

  std::string error;
  auto wav = AudioClip::FromFileData("wav", Wav8(8000, 80000), error);  // the mixer decodes the file itself
  ASSERT_TRUE(wav) << error;
  EXPECT_TRUE(backend->IsPlaying(backend->Play(wav, 0.2f, false)));

  // Bytes that pass the header check but that the mixer cannot decode.
  auto broken = AudioClip::FromFileData("broken", OggVorbis(44100, 44100), error);
  ASSERT_TRUE(broken) << error;
  LogCapture logs;
  EXPECT_EQ(backend->Play(broken, 1.0f, false), 0);
  // The second attempt fails the same way but must not log again, so the count below stays at 1.
  EXPECT_EQ(backend->Play(broken, 1.0f, false), 0);
  EXPECT_EQ(logs.Count("the mixer cannot decode it"), 1);
}

TEST(SdlMixerBackendTest, AOneShotOfAClipNobodyKeepsPlaysOn) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  auto backend = CreateSdlMixerBackend();
  ASSERT_TRUE(backend);
  // The caller lets go of the clip at once, as PlayOneShot(LoadAsset(...)) does.
  int v = backend->Play(AudioClip::Tone("once", 440.0f, 30.0f, 0.1f, 22050), 0.5f, false);
  ASSERT_GT(v, 0);
  auto other = AudioClip::Tone("other", 660.0f, 30.0f, 0.1f, 22050);
  ASSERT_GT(backend->Play(other, 0.5f, false), 0);  // frees the chunks of dropped clips
  // The clip's only outside reference is gone, so the backend itself must keep the samples alive
  // while the voice sounds, even through the cleanup that the second Play triggers.
  EXPECT_TRUE(backend->IsPlaying(v));
  backend->Stop(v);
  EXPECT_FALSE(backend->IsPlaying(v));
}

// No device behind a working driver: the failed mixer keeps the audio
// subsystem up (shutting it joins SDL's device watcher, a 100 ms wait) and
// holds one reference to it however often it fails.
TEST(SdlMixerBackendTest, AFailedDeviceLeavesOneIdleSubsystemReference) {
  // The final 1 replaces the dummy driver set by earlier tests, and the value stays in force for
  // the rest of the process.
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) GTEST_SKIP() << "no ALSA driver here: " << SDL_GetError();
  // SDL counts subsystem references, so this undoes the probe above and the count is back where it
  // began.
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (CreateSdlMixerBackend()) GTEST_SKIP() << "this machine has an audio device";
  EXPECT_TRUE(SDL_WasInit(SDL_INIT_AUDIO));
  EXPECT_FALSE(CreateSdlMixerBackend());
  EXPECT_FALSE(CreateSdlMixerBackend());
  // Three failed starts should have left one reference, so a single quit brings the count to zero;
  // one more reference from any failure would keep the subsystem initialized.
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO)) << "failed starts stacked references to the audio subsystem";
}

}  // namespace
}  // namespace heist
