// Placeholder body of the opponent search; the bot battle work replaces it.
#include "client/social/NetworkManagerBot.h"

namespace arena {

void NetworkManagerBot::FindBot() {}

}  // namespace arena
