/*
 * Decides whether a finished game earns an interstitial and which source holds a given rank.
 */
#include "client/ads/AdRotation.h"

#include "client/core/GameManager.h"

namespace arena {

bool AdRotation::Decide(GameManager& gm, float gameTimer, bool& compulsoryShowAd) {
  if (gameTimer > gm.COMPULSORY_AD_TIMER && gm.SELECTED_GAME_ID != 5) compulsoryShowAd = true;
  // With AD_LIMIT 3 and the counter at 1, two games raise it to 3 and the third gets the ad.
  if (gm.AD_COUNTER == gm.AD_LIMIT || compulsoryShowAd || gm.IS_CHALLENGE) {
    gm.AD_COUNTER = 1;
    return true;
  }
  ++gm.AD_COUNTER;
  return false;
}

AdRotation::Source AdRotation::HolderOfRank(const GameManager& gm, int rank) {
  if (gm.VIDEO_AD_PRIORITY == rank) return Source::Video;
  if (gm.FB_AD_PRIORITY == rank) return Source::Facebook;
  if (gm.ADMOB_AD_PRIORITY == rank) return Source::Mintegral;
  return Source::None;
}

}  // namespace arena
