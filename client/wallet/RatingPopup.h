#pragma once
// The app-rating popup: one to five stars; four or five also open the app's
// store page; every rating goes to the server, then the popup closes.
// "Later" and the Back key close it without a rating.
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Task.h"
#include "platform/http/Form.h"

namespace arena {

class ErrorHandler;
class MainTabHandler;

class RatingPopup : public engine::Component {
 public:
  platform::Form form;
  int starSelected = 0;
  std::vector<engine::Ref<engine::GameObject>> stars;  // the filled stars, first to fifth
  std::string rating_submit_url;
  engine::Ref<ErrorHandler> errorHandler;
  engine::Ref<MainTabHandler> tabHandler;
  engine::Ref<engine::GameObject> popUp_error;
  std::string packageIdentifier = "com.quorvane.arena";

  void SelectStars(int selected_star);
  void GiveRating();
  engine::Task SubmitRating();
  void Later();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
};

}  // namespace arena
