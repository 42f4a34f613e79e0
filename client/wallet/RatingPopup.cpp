/*
 * Runs the rating popup from the star tap to the closing. SelectStars stores the score, GiveRating
 * acts on it and starts SubmitRating, and that task waits for the server before it hides the
 * object. Hiding leads to OnDisable, which takes the popup off the Back stack that OnEnable put it
 * on.
 */
#include "client/wallet/RatingPopup.h"

#include "client/core/MainTabHandler.h"
#include "client/core/SessionAnalytics.h"
#include "client/wallet/WalletCommon.h"
#include "engine/input/Input.h"
#include "platform/device/Device.h"
#include "platform/http/Web.h"
#include "platform/json/JSON.h"

namespace arena {

void RatingPopup::OnEnable() {
  if (rating_submit_url.empty()) rating_submit_url = "update_rating";
  // On top of the Back stack, so Back closes this popup and not the screen behind.
  if (tabHandler) tabHandler->currentVisibleObject.Add(gameObject());
}

void RatingPopup::OnDisable() {
  if (tabHandler) tabHandler->currentVisibleObject.Remove(gameObject());
}

void RatingPopup::Update() {
  if (engine::Input::backPressed() && tabHandler && tabHandler->currentVisibleObject.TopAtBackPress() == gameObject())
    Later();
}

void RatingPopup::Later() { gameObject()->SetActive(false); }

void RatingPopup::SelectStars(int selected_star) {
  if (selected_star < 0) selected_star = 0;
  if (selected_star > 5) selected_star = 5;
  // A score of 3 lights entries 0, 1 and 2 and turns 3 and 4 off; a list with fewer than five
  // entries ends the loop early.
  for (int i = 0; i < 5 && i < static_cast<int>(stars.size()); ++i)
    wallet::SetActive(stars[static_cast<size_t>(i)].get(), i < selected_star);
  starSelected = selected_star;
}

void RatingPopup::GiveRating() {
  if (starSelected >= 4) platform::Device::OpenURL("market://details?id=" + packageIdentifier);
  StartTask(SubmitRating());
}

engine::Task RatingPopup::SubmitRating() {
  form = wallet::SessionForm();
  form.AddField("rating", starSelected);
  platform::WebResult r = co_await platform::Web().Post(screen::MainAddress(rating_submit_url), form);
  if (!r.ok()) {
    // Filled for whoever shows it; the popup itself stays hidden.
    wallet::SetChildText(popUp_error.get(), "txt_head", "Oops!");
    wallet::SetChildText(popUp_error.get(), "text", "You are not connected to the internet");
  } else if (platform::JSON::Parse(r.text)["status"].Value() == "success") {
    SessionAnalytics::LogEvent("Rating Submitted");
  }
  // Reached after a failed or refused post as well, so the rating is not sent again from here.
  gameObject()->SetActive(false);
}

}  // namespace arena
