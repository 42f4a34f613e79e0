// The runner kit's own parts: the pooled sound player with its coin rules,
// the save store with its scrambled copies, and the swipe tutorial it keeps.
#include <algorithm>
#include <cmath>
#include <functional>

#include "client/games/arcade/runner/RunnerSaveStore.h"
#include "engine/media/Audio.h"
#include "tests/client/games/runner/RunnerFixture.h"

namespace arena::test {
namespace {

using runner::RunnerSaveStore;

int Played(const std::string& clip) {
  const auto& all = engine::AudioListener::playedClips();
  return static_cast<int>(std::count(all.begin(), all.end(), clip));
}

// Whether a pool source plays the clip at this pitch.
bool PlaysAt(const engine::AudioClipPtr& clip, float pitch) {
  for (auto& s : Modules::audioSource)
    if (s && s->clip == clip && s->isPlaying() && std::fabs(s->pitch - pitch) < 1e-5f) return true;
  return false;
}

TEST_F(RunnerTest, CoinSoundsAreSpacedAndRiseInPitchWhenQuick) {
  Load("SubwaySurfer");
  RunFor(1);
  struct Step {
    double after;  // seconds since the previous call
    bool plays;
    float pitch;
  };
  const Step steps[] = {{0, true, 0.75f},    {0.05, false, 0},   {0.15, true, 0.79f}, {0.2, true, 0.83f},
                        {0.2, true, 0.87f},  {0.2, true, 0.91f}, {0.2, true, 0.95f},  {0.2, true, 0.95f},
                        {0.6, true, 0.75f}};
  int played = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.after);
    if (s.after > 0) RunFor(s.after);
    Modules::PlayAudioClipFree(Modules::audioCoin, true);
    if (s.plays) ++played;
    EXPECT_EQ(Played("runner_coin"), played);
    if (s.plays) {
      EXPECT_NEAR(Modules::pitchCoin, s.pitch, 1e-5);
      EXPECT_TRUE(PlaysAt(Modules::audioCoin, s.pitch));
    }
  }
}

TEST_F(RunnerTest, ThePoolTakesAFreeSourceThenTheFirstAndStaysSilentWhenOff) {
  Load("SubwaySurfer");
  const size_t pool = Modules::audioSource.size();
  ASSERT_GE(pool, 2u);
  for (size_t i = 0; i < pool; ++i) Modules::PlayAudioClipFree(Modules::audioPoStart, false);
  for (auto& s : Modules::audioSource) EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(Modules::audioSource.back()->clip, Modules::audioPoStart);
  // All busy: the first source is taken over.
  Modules::PlayAudioClipFree(Modules::audioCrash, false);
  EXPECT_EQ(Modules::audioSource.front()->clip, Modules::audioCrash);
  EXPECT_EQ(Modules::audioSource.front()->pitch, 1);

  Modules::volumeAction = 0;
  Modules::PlayAudioClipFree(Modules::audioJump, false);
  Modules::volumeAction = 1;
  Modules::PlayAudioClipFree(nullptr, false);
  Modules::audioSource.clear();
  Modules::PlayAudioClipFree(Modules::audioJump, false);
  EXPECT_EQ(Played("runner_jump"), 0);
}

TEST_F(RunnerTest, AProtectedValueReadsEmptyWithoutItsTrueCopy) {
  Load("SubwaySurfer");
  RunnerSaveStore::SetString("CodeCountry", "IN", true);
  EXPECT_EQ(platform::PlayerPrefs::GetString("CodeCountry"), "IN");
  const std::string copy = platform::PlayerPrefs::GetString("CodeCountrymh");
  EXPECT_NE(copy, "IN");
  EXPECT_EQ(RunnerSaveStore::Unscramble(copy), "IN");
  EXPECT_EQ(RunnerSaveStore::GetString("CodeCountry", true), "IN");

  struct Case {
    const char* what;
    std::function<void()> spoil;
  };
  const Case cases[] = {
      {"value edited", [] { platform::PlayerPrefs::SetString("CodeCountry", "US"); }},
      {"copy edited", [] { platform::PlayerPrefs::SetString("CodeCountrymh", "IN"); }},
      {"copy gone", [] { platform::PlayerPrefs::DeleteKey("CodeCountrymh"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunnerSaveStore::SetString("CodeCountry", "IN", true);
    c.spoil();
    EXPECT_EQ(RunnerSaveStore::GetString("CodeCountry", true), "");
    EXPECT_NE(RunnerSaveStore::GetString("CodeCountry", false), "");  // the plain read still sees it
  }
}

// The tutorial asks for the four swipes in turn; a wrong swipe still moves
// the hero but does not advance it; when done, "NO" is kept with its copy
// and the next scene starts without it. A spoilt copy brings it back.
TEST_F(RunnerTest, TheSwipeTutorialRunsUntilDoneAndIsKept) {
  StartRun();
  ASSERT_TRUE(IsActive("Canvas/Guide"));
  EXPECT_EQ(Text("Canvas/Guide/txt_guide"), "Swipe left");
  Swipe(SwipeDirection::Right);
  RunClear(0.3);
  EXPECT_EQ(Text("Canvas/Guide/txt_guide"), "Swipe left");
  Swipe(SwipeDirection::Left);
  RunClear(0.3);
  EXPECT_EQ(Text("Canvas/Guide/txt_guide"), "Swipe right");
  Swipe(SwipeDirection::Right);
  RunClear(0.3);
  EXPECT_EQ(Text("Canvas/Guide/txt_guide"), "Swipe up to jump");
  Swipe(SwipeDirection::Up);
  RunClear(0.8);
  EXPECT_EQ(Text("Canvas/Guide/txt_guide"), "Swipe down to roll");
  EXPECT_EQ(std::fmod(Modules::scorePlayer, 10.f), 0);  // coins only so far
  const float before = Modules::scorePlayer;
  Swipe(SwipeDirection::Down);
  EXPECT_FALSE(IsActive("Canvas/Guide"));
  EXPECT_EQ(Modules::gameGuide, "NO");
  EXPECT_EQ(RunnerSaveStore::GetString("SaveGameGuide", true), "NO");
  RunClear(1);
  EXPECT_GT(Modules::scorePlayer, before + 5);  // distance counts from now on

  // A new process: the stored flag is read back.
  Modules::ResetProcessState();
  StartRun();
  EXPECT_FALSE(IsActive("Canvas/Guide"));
  EXPECT_EQ(Modules::gameGuide, "NO");

  Modules::ResetProcessState();
  platform::PlayerPrefs::SetString("SaveGameGuidemh", "XYZ");
  StartRun();
  EXPECT_TRUE(IsActive("Canvas/Guide"));
}

}  // namespace
}  // namespace arena::test
