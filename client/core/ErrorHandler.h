#pragma once
// The shared reactions to failed requests in "LoginScene": popups for the
// server's failure words (HandleError), one fixed popup for transport failures
// (ShowError), Back closing those popups, tidying the lobby after a connection
// error, signing out, and saving the update an "old_version" answer offers.
//
//   if (!r.ok()) errorHandler->ShowError(r.error);
//   else if (status != "success") errorHandler->HandleError(r.text);
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Task.h"
#include "engine/media/Texture2D.h"

namespace arena {

class MainTabHandler;

class ErrorHandler : public engine::Component {
 public:
  using ObjRef = engine::Ref<engine::GameObject>;

  // Popups.
  ObjRef update_availablePanel, error_connectionPopup, error_loginSession, error_popUp, withdrawalError_popUp,
      panel_gameLoader, panel_cashNotAvailable, panel_livesNotAvailable, panel_maintenance, panel_loginGuest;
  // Lobby panels.
  ObjRef login_panel, availableGames_panel, myContest_panel, availableContest_panel, profile_panel,
      confirmEnter_panel, leaderboard_panel, tabHandler_panel;
  // Loading screens.
  ObjRef loading_gameScreen, loading_screen, loading_screenSignUp, loading_screenLeague;
  engine::SpritePtr broken_heart;
  // The sign-in manager's sign-out, wired by the scene builder; core knows no
  // account code.
  std::function<void()> signOut;
  engine::Ref<MainTabHandler> tabHandler;

  std::string link_toUpdate;
  std::string apk_path;

  static constexpr const char* kConnectionErrorText =
      "Oyeeeee! Looks like something went wrong. We are trying to fix it, please try again!";
  static constexpr const char* kSignedOutText =
      "You were signed out because your account was logged in on another device.";
  static constexpr const char* kNotActiveText = "The contest you are trying to join is no longer active.";

  void HandleError(const std::string& body);
  void ShowError(const std::string& transportError);
  void SendErrorEvent(const std::string& text);
  void BackButton();
  void ClsoeErrorConnectionPopUp();
  void LogOut();
  void UpdateVersion();
  engine::Task DownloadUpdate();
  // Writes the file atomically; false (with two log lines) when it fails.
  static bool SaveApk(const std::string& path, const std::vector<uint8_t>& bytes);

  void Awake() override;
  void Update() override;

 private:
  void ShowUpdate(const std::string& link, const std::string& features);
};

}  // namespace arena
