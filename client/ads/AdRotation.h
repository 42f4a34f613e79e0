#pragma once
// The after-game interstitial rule. Every AD_LIMIT-th game over, a game
// longer than the compulsory-ad timer, or a challenge gets an interstitial;
// the sources are tried by the ranks of the last join answer, video network
// before Audience Network before the "admob" rank (served by the Mintegral
// interstitial video) when two share a rank.
//
//   if (AdRotation::Decide(*gm, game_timer, compulsoryShowAd)) serve rank 1
//   switch (AdRotation::HolderOfRank(*gm, rank)) { ... }
namespace arena {

class GameManager;

struct AdRotation {
  enum class Source { None, Video, Facebook, Mintegral };

  // Sets `compulsoryShowAd` for a game longer than the timer (not the
  // cricket game, which judges this by its balls), then counts the game:
  // true (and the counter back to 1) when this game gets an interstitial.
  static bool Decide(GameManager& gm, float gameTimer, bool& compulsoryShowAd);
  static Source HolderOfRank(const GameManager& gm, int rank);
};

}  // namespace arena
