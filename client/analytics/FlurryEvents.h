#pragma once
// Analytics events of UI elements (banners, tabs, legal pages, profile
// buttons), each handler bound to its element. Nothing is sent unless
// GameManager.IS_FLURRY_ON is set.
#include "engine/Engine.h"

namespace arena {

class FlurryEvents : public engine::Component {
 public:
  void BannerFacebookLike();
  void BannerShare();
  void BannerCandyCrusher();
  void BannerSnakeVsBlock();
  void BannerFlapBird();
  void BannerVelmarch();
  void TabHome();
  void TabMyLeague();
  void TabProfile();
  void TabMore();
  void PrivacyPolicy();
  void TermsAndCondition();
  void Legality();
  void ContactUs();
  void InviteFriendOpen();
  void RedeemCodeOpen();
  void AddCashOpen();
};

}  // namespace arena
