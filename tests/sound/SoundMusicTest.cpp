// The music track: delay, fades, max_bgm_vol, and pausing instead of
// stopping so that the next start resumes the track where it was.
#include "SoundFixture.h"

#include <cmath>

namespace heist::test {
namespace {

using Op = AudioCall::Op;

// Drives the music player frame by frame through the fixture and checks it from two sides: the
// state it reports in bgm_state, and the null backend's record of voices, volumes and positions.
// PlayBgm and StopBgm only begin a change; the frames that follow carry it through, so the tests
// step the engine until a state is reached. A frame lasts 0.05 s, which is why durations are
// compared with one frame of slack.
TEST_F(SoundFixture, TheFirstStartWaitsThenFadesInOverFiveSecondsToMaxVolume) {
  manager->PlayBgm();
  int delay = FramesUntil(BgmState::FadeIn);
  EXPECT_NEAR(delay * kDt, 0.5f, kDt + 1e-4f);
  auto plays = Calls(Op::Play, "bgm");
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_TRUE(plays[0].loop);
  EXPECT_FLOAT_EQ(plays[0].volume, 0.0f) << "the track must not pop in loud";
  EXPECT_NEAR(null->Position(plays[0].voice), 0.0, 1e-6) << "the first start plays from the beginning";

  float last = 0.0f;
  int frames = 0;
  // The cap keeps a fade that never ends from hanging the test: 400 frames make 20 s, and the
  // duration check below then fails.
  while (bgm->bgm_state == BgmState::FadeIn && frames < 400) {
    Frames(1);
    ++frames;
    float v = MusicVolume();
    EXPECT_GE(v, last);
    EXPECT_LE(v, kMaxVol);
    if (frames == 50) {
      EXPECT_NEAR(v, kMaxVol / 2, 0.01f) << "a linear fade is half way at 2.5 s";
    }
    last = v;
  }
  EXPECT_NEAR(frames * kDt, 5.0f, kDt + 1e-4f);
  EXPECT_EQ(bgm->bgm_state, BgmState::Play);
  EXPECT_FLOAT_EQ(MusicVolume(), kMaxVol);
  EXPECT_TRUE(bgm->isPlayingBGM);
}

TEST_F(SoundFixture, StopFadesOutOverOneSecondAndPausesKeepingThePosition) {
  StartMusicFully();
  int voice = MusicVoice();
  manager->StopBgm();
  float last = MusicVolume();
  int frames = 0;
  while (bgm->bgm_state == BgmState::FadeOut && frames < 100) {
    Frames(1);
    ++frames;
    EXPECT_LE(MusicVolume(), last);
    last = MusicVolume();
  }
  EXPECT_NEAR(frames * kDt, 1.0f, kDt + 1e-4f);
  EXPECT_EQ(bgm->bgm_state, BgmState::Stop);
  EXPECT_FLOAT_EQ(MusicVolume(), 0.0f);
  EXPECT_TRUE(null->IsPaused(voice));
  // The position advances only while the voice runs. The half second of delay comes before the
  // track starts, so it adds nothing to the six seconds.
  double paused_at = null->Position(voice);
  EXPECT_NEAR(paused_at, 6.0, 2 * kDt) << "five seconds of fade-in and one of fade-out";

  Frames(200);  // ten seconds between stages
  EXPECT_DOUBLE_EQ(null->Position(voice), paused_at);
  manager->PlayBgm();
  ASSERT_GT(FramesUntil(BgmState::FadeIn), 0);
  // The call log has not been cleared since the first start, so a restart would show here as a
  // second Play.
  EXPECT_EQ(Plays("bgm"), 1u) << "a later start must resume, not restart";
  EXPECT_EQ(Calls(Op::Resume).size(), 1u);
  EXPECT_FALSE(null->IsPaused(voice));
  EXPECT_NEAR(null->Position(voice), paused_at, kDt + 1e-4);
  EXPECT_FLOAT_EQ(bgm->fade_in_duration, 1.0f);
  int fade = FramesUntil(BgmState::Play);
  EXPECT_NEAR(fade * kDt, 1.0f, kDt + 1e-4f);
  EXPECT_FLOAT_EQ(MusicVolume(), kMaxVol);
}

TEST_F(SoundFixture, PlayWhilePlayingPausesHalfASecondAndFadesBackIn) {
  StartMusicFully();
  int voice = MusicVoice();
  double before = null->Position(voice);
  manager->PlayBgm();
  // The pause must come from PlayBgm itself, since no frame has run since the call.
  EXPECT_TRUE(null->IsPaused(voice));
  int delay = FramesUntil(BgmState::FadeIn);
  EXPECT_NEAR(delay * kDt, 0.5f, kDt + 1e-4f);
  EXPECT_NEAR(null->Position(voice), before, kDt + 1e-4) << "it continues from where it was";
  EXPECT_FLOAT_EQ(bgm->fade_in_duration, 1.0f);
  EXPECT_EQ(Plays("bgm"), 1u);
}

TEST_F(SoundFixture, PlaySoonAfterStopAbandonsTheFadeOut) {
  StartMusicFully();
  int voice = MusicVoice();
  manager->StopBgm();
  Frames(6);  // 0.3 s into the fade-out
  // Six frames are 0.3 s of a one-second fade, which leaves 0.8 * 0.7 = 0.56.
  EXPECT_NEAR(MusicVolume(), kMaxVol * 0.7f, 0.01f);
  manager->PlayBgm();
  EXPECT_TRUE(null->IsPaused(voice));
  ASSERT_GT(FramesUntil(BgmState::FadeIn), 0);
  EXPECT_FALSE(null->IsPaused(voice));
  ASSERT_GT(FramesUntil(BgmState::Play), 0);
  EXPECT_FLOAT_EQ(MusicVolume(), kMaxVol);
  EXPECT_EQ(Plays("bgm"), 1u);
}

// Stops the music while it is still fading in. A fade-out that began from max_bgm_vol instead of
// the current volume would jump from about 0.16 to nearly 0.8 on its first frame.
TEST_F(SoundFixture, AFadeOutNeverRaisesTheVolume) {
  manager->PlayBgm();
  ASSERT_GT(FramesUntil(BgmState::FadeIn), 0);
  Frames(20);  // one second into five: a fifth of full volume
  float quiet = MusicVolume();
  ASSERT_NEAR(quiet, kMaxVol / 5, 0.02f);
  manager->StopBgm();
  float last = quiet;
  // 25 frames are 1.25 s, long enough for the one-second fade-out to end inside the loop.
  for (int i = 0; i < 25; ++i) {
    Frames(1);
    EXPECT_LE(MusicVolume(), last) << "frame " << i;
    last = MusicVolume();
  }
  EXPECT_EQ(bgm->bgm_state, BgmState::Stop);
}

TEST_F(SoundFixture, MaxVolumeScalesTheWholeFade) {
  bgm->max_bgm_vol = 0.25f;
  manager->PlayBgm();
  ASSERT_GT(FramesUntil(BgmState::FadeIn), 0);
  Frames(50);
  // Half way through the five-second fade the volume is half of the new maximum, 0.25 / 2.
  EXPECT_NEAR(MusicVolume(), 0.125f, 0.005f);
  ASSERT_GT(FramesUntil(BgmState::Play), 0);
  EXPECT_FLOAT_EQ(MusicVolume(), 0.25f);
}

}  // namespace
}  // namespace heist::test
