/*
 * Carries one rewarded video from the button's state to its reward. Enabling the button
 * initialises the network and fixes whether it can be clicked. Each ShowRewardAd method first
 * passes its reward kind to BeginRewardShow, which can refuse; Show then starts the placement and
 * keeps its ticket. The listener matches that ticket against incoming events and hands the outcome
 * to HandleShowResult, which grants the reward for a finished video alone.
 */
#include "client/ads/VideoAdsButton.h"

#include "client/core/GameManager.h"
#include "client/core/SessionAnalytics.h"
#include "client/lobby/Contest.h"
#include "client/results/GameOver.h"
#include "platform/vendors/Ads.h"

namespace arena {

namespace {

platform::AdNetwork* Network() { return platform::Ads::VideoNetwork(); }

}  // namespace

void VideoAdsButton::InitializeNetwork() {
  platform::AdNetwork* net = Network();
  if (!net || !net->supported) return;
  // The second value is the test-mode flag, which VideoAdsManager takes from its scene setting; a
  // button fixes it to off.
  net->Initialize({GameManager::instance ? GameManager::instance->VIDEOAD_GAMEID : std::string(), "false"});
  net->KeepLoaded(placementId);
}

void VideoAdsButton::Start() {
  adButton = GetComponent<engine::Button>();
  InitializeNetwork();
}

void VideoAdsButton::OnEnable() {
  // Fetched here as well as in Start, so setting `interactable` below does not depend on Start
  // having run.
  adButton = GetComponent<engine::Button>();
  InitializeNetwork();
  const bool ready = IsAdAvailable();
  engine::Debug::Log(std::string("is add available ") + (ready ? "True" : "False"));
  // Set only here: later readiness changes wait for the next showing.
  if (adButton) adButton->interactable = ready;
}

bool VideoAdsButton::IsAdAvailable() {
  platform::AdNetwork* net = Network();
  return net && net->IsReady(placementId);
}

void VideoAdsButton::Show(const char* shownEvent) {
  platform::AdNetwork* net = Network();
  if (!net || !net->IsShowable(placementId)) return;
  uint64_t ticket = net->Show(placementId);
  // A zero ticket means no show was started, and zero in `showing_` likewise means that no result
  // is awaited.
  if (!ticket) return;
  showing_ = ticket;
  // The callback uses `this`, so the subscription is held in a member and ends with the button.
  result_ = net->Listen([this](const platform::AdEvent& e) {
    if (e.ticket != showing_) return;
    if (e.kind == platform::AdEvent::Kind::ShowFailed) {
      // Cleared before the result is handled, so a later event with the same ticket no longer
      // matches and one show cannot be counted twice.
      showing_ = 0;
      HandleShowResult(ShowResult::Failed);
    } else if (e.kind == platform::AdEvent::Kind::Closed) {
      showing_ = 0;
      HandleShowResult(e.completed() ? ShowResult::Finished : ShowResult::Skipped);
    }
  });
  SessionAnalytics::LogEvent(shownEvent);
}

void VideoAdsButton::ShowRewardAdInContestSelection(const std::string& contestIdText) {
  // Of the four entry points this one alone also passes a contest id as text.
  if (!BeginRewardShow(REWARD_CONTEST_LIVES, rewardAdType, contestId, gameOver.get(), "VideoAdsButton", &contestIdText))
    return;
  Show("Zintra ad shown In LeaderBoard");
}

void VideoAdsButton::ShowRewardAdInGameOver() {
  if (!BeginRewardShow(REWARD_GAMEOVER_LIVES, rewardAdType, contestId, gameOver.get(), "VideoAdsButton"))
    return;
  Show("Video ad shown In GameOver ");
}

void VideoAdsButton::ShowRewardAdInJoinContest() {
  if (!BeginRewardShow(REWARD_JOIN_CONTEST, rewardAdType, contestId, gameOver.get(), "VideoAdsButton"))
    return;
  Show("Video ad shown In Join COntest");
}

void VideoAdsButton::ShowRewardAdForExtraLife() {
  if (!BeginRewardShow(REWARD_EXTRA_CHANCE, rewardAdType, contestId, gameOver.get(), "VideoAdsButton"))
    return;
  Show("Video ad shown In Join COntest");
}

void VideoAdsButton::HandleShowResult(ShowResult result) {
  switch (result) {
    case ShowResult::Failed:
      engine::Debug::Log("Video failed to show");
      SessionAnalytics::LogEvent("Video ad Reward Failed");
      break;
    case ShowResult::Skipped:
      engine::Debug::Log("The player skipped the video - DO NOT REWARD!");
      SessionAnalytics::LogEvent("Video ad Reward Skipped");
      break;
    case ShowResult::Finished:
      engine::Debug::Log("GET THE REWARD!");
      GrantReward(rewardAdType, contestId, contest.get(), gameOver.get(), "VideoAdsButton");
      // Join-contest and extra-chance rewards are granted above as well, but send no event from
      // here.
      if (rewardAdType == REWARD_CONTEST_LIVES) SessionAnalytics::LogEvent("Video ad Reward Given In LeaderBoard");
      if (rewardAdType == REWARD_GAMEOVER_LIVES) SessionAnalytics::LogEvent("Video ad Reward Given In GameOver");
      break;
  }
}

}  // namespace arena
