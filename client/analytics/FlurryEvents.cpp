/*
 * Gives each banner, tab and profile element an argument-free handler that can be bound straight
 * to a click. Each handler passes one fixed name to SessionAnalytics::LogEvent and keeps no state,
 * so order and repetition do not matter here.
 */
#include "client/analytics/FlurryEvents.h"

#include "client/core/SessionAnalytics.h"

namespace arena {

// The names go out exactly as written, blanks and capitals included.
void FlurryEvents::BannerFacebookLike() { SessionAnalytics::LogEvent("Facebook Like Banner"); }
void FlurryEvents::BannerShare() { SessionAnalytics::LogEvent("App Share Banner"); }
void FlurryEvents::BannerCandyCrusher() { SessionAnalytics::LogEvent("Candy Crush Banner"); }
void FlurryEvents::BannerSnakeVsBlock() { SessionAnalytics::LogEvent("Snake Block Banner"); }
void FlurryEvents::BannerFlapBird() { SessionAnalytics::LogEvent("Flap Bird Banner"); }
void FlurryEvents::BannerVelmarch() { SessionAnalytics::LogEvent("Velmarch Banner"); }
void FlurryEvents::TabHome() { SessionAnalytics::LogEvent("Tab Home"); }
void FlurryEvents::TabMyLeague() { SessionAnalytics::LogEvent("Tab My League"); }
void FlurryEvents::TabProfile() { SessionAnalytics::LogEvent("Tab Profile"); }
void FlurryEvents::TabMore() { SessionAnalytics::LogEvent("Tab More"); }
// This name and the next run together while "Contact Us" has a blank; tidying them would split the
// counts under two names.
void FlurryEvents::PrivacyPolicy() { SessionAnalytics::LogEvent("PrivacyPolicy"); }
void FlurryEvents::TermsAndCondition() { SessionAnalytics::LogEvent("TermsAndCondition"); }
void FlurryEvents::Legality() { SessionAnalytics::LogEvent("Legality"); }
void FlurryEvents::ContactUs() { SessionAnalytics::LogEvent("Contact Us"); }
void FlurryEvents::InviteFriendOpen() { SessionAnalytics::LogEvent("Invite friend from Profile opened"); }
void FlurryEvents::RedeemCodeOpen() { SessionAnalytics::LogEvent("RedeemCode opened from profile"); }
// The event says AddMoney where the method says AddCash, so trace a reported event by its string.
void FlurryEvents::AddCashOpen() { SessionAnalytics::LogEvent("AddMoney opened from profile"); }

}  // namespace arena
