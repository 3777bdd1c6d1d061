// Named effects, delayed plays, the spread of guard deaths and footsteps,
// as the null backend was asked to play them.
#include "SoundFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <functional>
#include <map>
#include <set>

namespace heist::test {
namespace {

using Op = AudioCall::Op;

TEST_F(SoundFixture, EachOperationPlaysItsEffectAtTheTableVolume) {
  struct Case {
    std::function<void(SoundManager&)> play;
    const char* clip;
  };
  const Case cases[] = {{[](SoundManager& m) { m.PlayDeadPC(); }, "scream"},
                        {[](SoundManager& m) { m.PlayDeadEnemy(); }, "dead_mofu"},
                        {[](SoundManager& m) { m.PlayStageClear(); }, "stage_clear"},
                        {[](SoundManager& m) { m.PlayGimmickButton(); }, "gimmick_button"},
                        {[](SoundManager& m) { m.PlayGimmickPress(); }, "gimmick_press"},
                        {[](SoundManager& m) { m.PlayItemGet(); }, "item_get"},
                        {[](SoundManager& m) { m.PlayWarning(); }, "warning"},
                        {[](SoundManager& m) { m.PlayBiriBiri(); }, "biribiri"},
                        {[](SoundManager& m) { m.PlayWaw(); }, "waw"}};
  float vol = 0.1f;
  for (const Case& c : cases) {
    // Every entry its own volume, so a lookup of the wrong entry shows.
    for (auto& e : se->se_list)
      if (e->name == c.clip) e->vol = vol;
    null->ClearCalls();
    c.play(*manager);
    auto plays = Calls(Op::Play);
    ASSERT_EQ(plays.size(), 1u) << c.clip;
    EXPECT_EQ(plays[0].clip, c.clip);
    EXPECT_FLOAT_EQ(plays[0].volume, vol) << c.clip;
    EXPECT_FALSE(plays[0].loop);
    vol += 0.05f;
  }
}

TEST_F(SoundFixture, TheFirstEntryOfANameWinsAndEffectsOverlap) {
  se->se_list.insert(se->se_list.begin(), Entry("waw", 0.9f));
  manager->PlayWaw();
  manager->PlayWaw();
  auto plays = Calls(Op::Play, "waw");
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_FLOAT_EQ(plays[0].volume, 0.9f);
  EXPECT_TRUE(null->IsPlaying(plays[0].voice));  // the second did not cut the first off
  EXPECT_TRUE(null->IsPlaying(plays[1].voice));
  se->StopSE();
  EXPECT_FALSE(null->IsPlaying(plays[0].voice));
}

TEST_F(SoundFixture, AnUnknownNameLogsOneLineAndPlaysNothing) {
  LogCapture log;
  se->PlaySE("no_such_effect");
  EXPECT_EQ(Plays(), 0u);
  EXPECT_EQ(log.Count("================ SE NOT FOUND [no_such_effect]"), 1);
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(SoundFixture, EntriesWithoutARecordOrAClipPlayNothing) {
  se->se_list.insert(se->se_list.begin(), std::nullopt);
  se->se_list.push_back(SeInfo{"silent", 1.0f, nullptr, "silent"});
  se->PlaySE("silent");
  EXPECT_EQ(Plays(), 0u);
  se->PlaySE("scream");  // found past the empty entry
  EXPECT_EQ(Plays("scream"), 1u);
}

// The frame (1 = the first after queueing) on which each play happened.
std::vector<int> PlayFrames(const std::function<size_t()>& plays, int frames, const std::function<void()>& frame) {
  std::vector<int> at;
  for (int i = 1; i <= frames; ++i) {
    size_t before = plays();
    frame();
    for (size_t n = plays(); n > before; --n) at.push_back(i);
  }
  return at;
}

TEST_F(SoundFixture, ADelayedPlayWaitsItsCountOfFramesInQueueOrder) {
  se->PlaySE_delay("scream", 0);
  se->PlaySE_delay("waw", 0);
  se->PlaySE_delay("item_get", 3);
  se->PlaySE_delay("warning", 1);
  std::vector<std::string> order;
  std::vector<int> frames;
  for (int i = 1; i <= 6; ++i) {
    size_t before = null->calls().size();
    Frames(1);
    for (size_t c = before; c < null->calls().size(); ++c)
      if (null->calls()[c].op == Op::Play) order.push_back(null->calls()[c].clip), frames.push_back(i);
  }
  // Two entries due together both play: the walk goes on with the entry
  // that moved into the removed one's place.
  EXPECT_EQ(order, (std::vector<std::string>{"scream", "waw", "warning", "item_get"}));
  EXPECT_EQ(frames, (std::vector<int>{1, 1, 2, 4}));
  EXPECT_TRUE(se->delayPlayDataList.empty());

  se->PlaySE_delay("scream", 2);
  se->ClearDelayData();
  Frames(4);
  EXPECT_EQ(Plays("scream"), 1u);
}

TEST_F(SoundFixture, ThreeGuardDeathsInOneFrameAreSpreadOverTheNextFrames) {
  std::set<int> second, third;
  for (int seed = 1; seed <= 200; ++seed) {
    Random::InitState(seed);
    null->ClearCalls();
    manager->PlayDeadEnemy();
    manager->PlayDeadEnemy();
    manager->PlayDeadEnemy();
    ASSERT_EQ(Plays("dead_mofu"), 1u) << "the first pops at once";
    ASSERT_EQ(se->delayPlayDataList.size(), 2u);
    int d2 = se->delayPlayDataList[0].cnt, d3 = se->delayPlayDataList[1].cnt;
    second.insert(d2);
    third.insert(d3);
    std::vector<int> at = PlayFrames([this] { return Plays("dead_mofu"); }, 12, [this] { Frames(1); });
    ASSERT_EQ(at, (std::vector<int>{d2 + 1, d3 + 1})) << "seed " << seed;
    EXPECT_EQ(manager->enemy_dead_num, 0) << "the count is per frame";
  }
  EXPECT_EQ(second, (std::set<int>{1, 2, 3, 4}));
  EXPECT_EQ(third, (std::set<int>{6, 7, 8, 9}));
}

TEST_F(SoundFixture, DeathsInDifferentFramesEachPopAtOnce) {
  for (int i = 0; i < 3; ++i) {
    manager->PlayDeadEnemy();
    Frames(1);
  }
  EXPECT_EQ(Plays("dead_mofu"), 3u);
  EXPECT_TRUE(se->delayPlayDataList.empty());
}

TEST_F(SoundFixture, FootstepsPickEveryEntryAtItsVolume) {
  foot->se_list[1]->vol = 0.6f;
  Random::InitState(7);
  std::map<std::string, int> count;
  for (int i = 0; i < 300; ++i) manager->PlayFootSE();
  for (const AudioCall& c : Calls(Op::Play)) {
    ++count[c.clip];
    EXPECT_FLOAT_EQ(c.volume, c.clip == "foot_02" ? 0.6f : 0.3f);
  }
  ASSERT_EQ(count.size(), 3u);
  for (auto& [clip, n] : count) EXPECT_GT(n, 60) << clip << " is picked far less than a third of the time";
}

// An empty footstep table is a set-up fault, not a reason to stop: the
// steps are silent and it is said once, not on every step.
TEST_F(SoundFixture, AnEmptyFootstepTableIsSilentWithOneWarning) {
  foot->se_list.clear();
  LogCapture log;
  for (int i = 0; i < 5; ++i) manager->PlayFootSE();
  EXPECT_EQ(Plays(), 0u);
  EXPECT_EQ(log.Count("the footstep table is empty"), 1);

  foot->se_list = {std::nullopt};  // an entry without a record
  manager->PlayFootSE();
  EXPECT_EQ(Plays(), 0u);
}

}  // namespace
}  // namespace heist::test
