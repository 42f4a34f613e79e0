#pragma once
// Which network's reward button a panel offers: the first network in the
// panel's own order whose rewarded video is ready. The panels show that one
// button and hide the others.
//
//   RewardSources s{videoButton, nullptr, fbAdManager, mintAds};
//   RewardNetwork n = RewardButtonPreference::Pick(RewardButtonPreference::kLivesPanel, s);
//   RewardButtonPreference::ShowOnly(livesPanel, n);
#include <initializer_list>
#include <span>

#include "engine/Engine.h"

namespace arena {

class FacebookAdsManager;
class MintegralAdsManager;
class VideoAdsButton;
class VideoAdsManager;

enum class RewardNetwork { None, Video, Facebook, Mintegral };

// The readiness each network answers with; a missing source is never ready.
// The video network is asked through the panel's button, else the manager.
struct RewardSources {
  VideoAdsButton* videoButton = nullptr;
  VideoAdsManager* videoManager = nullptr;
  FacebookAdsManager* fb = nullptr;
  MintegralAdsManager* mint = nullptr;
};

struct RewardButtonPreference {
  // The lives panels of the lobby and of the game over.
  static constexpr RewardNetwork kLivesPanel[] = {RewardNetwork::Video, RewardNetwork::Facebook, RewardNetwork::Mintegral};
  // The cricket extra-chance panel.
  static constexpr RewardNetwork kExtraChance[] = {RewardNetwork::Mintegral, RewardNetwork::Video, RewardNetwork::Facebook};
  // The contest lobby's test whether any rewarded video is ready.
  static constexpr RewardNetwork kLobbyCheck[] = {RewardNetwork::Video, RewardNetwork::Mintegral, RewardNetwork::Facebook};

  static bool IsReady(RewardNetwork n, const RewardSources& s);
  static RewardNetwork Pick(std::span<const RewardNetwork> order, const RewardSources& s);
  static bool AnyReady(const RewardSources& s) { return Pick(kLobbyCheck, s) != RewardNetwork::None; }

  // The button object of a network on a panel: "BtnVideoRewardVideo",
  // "BtnFBRewardVideo", "BtnMintegralRewardVideo" ("" for None).
  static const char* ButtonName(RewardNetwork n);
  // Shows the chosen network's button among `panel`'s children and hides the
  // other two; with None all three are hidden.
  static void ShowOnly(engine::GameObject* panel, RewardNetwork chosen);
};

}  // namespace arena
