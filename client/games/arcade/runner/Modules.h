#pragma once
// The runner's process-wide manager: the run's status, score, speed factors,
// the tutorial flag, the chaser's distance, the language index, the sound
// pool with its coin pitch ramp and the inputs of the ranking post. Its values
// live for the whole process; each runner scene resets the run when it starts.
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/media/Audio.h"

namespace arena::runner {

enum class StatusGame { menu = 0, start = 1, play = 2, pause = 3, flyScene = 4, over = 5, bonusEffect = 6, stop = 7 };

struct Modules {
  static StatusGame statusGame;
  static float scorePlayer;
  static int xPointPlayer;
  static float totalScore;
  static float speedGame;
  static float speedAddMoreUse;
  static std::string gameGuide;
  static int distanceEnemy;
  static int indexLanguage;
  static int reducedEffect;
  static int coinBonusInvite;

  // Sound effects.
  static int volumeAction;
  static std::vector<engine::Ref<engine::AudioSource>> audioSource;
  static float minPitchCoin, maxPitchCoin, numChangePith, pitchCoin;
  static float oldTime, oldTimePlayCoin;
  static engine::AudioClipPtr audioTapPlay, audioPoStart, audioButton, audioBonusText, audioCoin, audioCrash,
      audioJump, audioSwipe;

  // Inputs of the ranking post.
  static int countryEnemy;
  static std::string fbID, fbName, fbLinkAvatar;
  static int winNow, loseNow, failNow;

  // A new run: status menu, score 0, multiplier 1, speeds 0.78 and 1, the
  // chaser close behind, the coin pitch back at its top.
  static void ResetGame();
  // The kit's end bookkeeping after a death.
  static void HandleGameOver();
  // One sound effect on the pool; `coin` applies the coin rules (no second
  // coin sound within 0.1 s, the pitch rising for quick coins).
  static void PlayAudioClipFree(const engine::AudioClipPtr& clip, bool coin);
  // Settings saves of the kit keep nothing: the language and the sound
  // settings begin anew with every start of the app.
  static void SaveSettings() {}

  // Values as the process starts them (a fresh engine in tests is a fresh process).
  static void ResetProcessState();
};

}  // namespace arena::runner
