// Placeholder bodies of the session component's ad operations; the ad work replaces them.
#include "client/results/GameOver.h"

namespace arena {

void GameOver::ShowAds() {}
void GameOver::CheckNextAd() {}
void GameOver::ShowWatchAdToContinue() {}

}  // namespace arena
