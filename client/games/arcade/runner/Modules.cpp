/*
 * Keeps the runner's shared state in statics and plays sound effects on a small pool of sources.
 * ResetGame puts back the values of a single run, while ResetProcessState also drops the settings,
 * the clips and the pool.
 */
#include "client/games/arcade/runner/Modules.h"

#include <algorithm>

namespace arena::runner {

using namespace engine;

StatusGame Modules::statusGame = StatusGame::menu;
float Modules::scorePlayer = 0;
int Modules::xPointPlayer = 1;
float Modules::totalScore = 100;
float Modules::speedGame = 0.78f;
float Modules::speedAddMoreUse = 1;
std::string Modules::gameGuide = "YES";
int Modules::distanceEnemy = 1;
int Modules::indexLanguage = 0;
int Modules::reducedEffect = 0;
int Modules::coinBonusInvite = 300;
int Modules::volumeAction = 1;
std::vector<Ref<AudioSource>> Modules::audioSource;
float Modules::minPitchCoin = 0.75f;
float Modules::maxPitchCoin = 0.95f;
float Modules::numChangePith = 0.04f;
float Modules::pitchCoin = 0.95f;
float Modules::oldTime = 0;
float Modules::oldTimePlayCoin = 0;
AudioClipPtr Modules::audioTapPlay, Modules::audioPoStart, Modules::audioButton, Modules::audioBonusText,
    Modules::audioCoin, Modules::audioCrash, Modules::audioJump, Modules::audioSwipe;
int Modules::countryEnemy = 1;
std::string Modules::fbID = "Null", Modules::fbName = "Null", Modules::fbLinkAvatar = "Null";
int Modules::winNow = 0, Modules::loseNow = 0, Modules::failNow = 0;

void Modules::ResetProcessState() {
  statusGame = StatusGame::menu;
  scorePlayer = 0;
  xPointPlayer = 1;
  totalScore = 100;
  speedGame = 0.78f;
  speedAddMoreUse = 1;
  gameGuide = "YES";
  distanceEnemy = 1;
  indexLanguage = 0;
  reducedEffect = 0;
  volumeAction = 1;
  audioSource.clear();
  pitchCoin = 0.95f;
  oldTime = oldTimePlayCoin = 0;
  audioTapPlay = audioPoStart = audioButton = audioBonusText = audioCoin = audioCrash = audioJump = audioSwipe = {};
  countryEnemy = 1;
  fbID = fbName = fbLinkAvatar = "Null";
  winNow = loseNow = failNow = 0;
}

// The best score, tutorial flag, language and volume are left alone here, so they carry over from
// run to run.
void Modules::ResetGame() {
  statusGame = StatusGame::menu;
  scorePlayer = 0;
  xPointPlayer = 1;
  speedGame = 0.78f;
  speedAddMoreUse = 1;
  distanceEnemy = 1;
  pitchCoin = 0.95f;
}

void Modules::HandleGameOver() {
  // totalScore only rises here: from 100, a run of 80 changes nothing and a run of 140 makes it
  // 140.
  if (scorePlayer > totalScore) totalScore = scorePlayer;
}

void Modules::PlayAudioClipFree(const AudioClipPtr& clip, bool coin) {
  if (!clip || volumeAction < 1) return;
  const float now = Time::time();
  if (coin) {
    // The 0.1 s gap is measured from the last coin sound that played.
    if (oldTimePlayCoin > 0 && now - oldTimePlayCoin < 0.1f) return;
    // Coins 0.2 s apart play at 0.75, 0.79, 0.83 and so on up to the 0.95 cap; a pause of 0.5 s
    // starts again at 0.75. A coin dropped by the gap above returns before this and leaves the
    // ramp as it was.
    if (oldTime == 0 || now - oldTime >= 0.5f) pitchCoin = minPitchCoin;
    else pitchCoin = std::min(pitchCoin + numChangePith, maxPitchCoin);
    oldTime = now;
  }
  AudioSource* free = nullptr;
  for (auto& s : audioSource)
    if (s && !s->isPlaying()) {
      free = s.get();
      break;
    }
  // When all sources are busy the first one is taken over, so the new sound wins over the one it
  // was playing.
  if (!free && !audioSource.empty()) free = audioSource.front().get();
  if (!free) return;
  free->clip = clip;
  // Set for plain sounds too, since a source last used for a coin still holds that coin's pitch.
  free->pitch = coin ? pitchCoin : 1;
  // Stamped only once a source is found, so a coin that made no sound does not hold back the next
  // one.
  if (coin) oldTimePlayCoin = now;
  free->Play();
}

}  // namespace arena::runner
