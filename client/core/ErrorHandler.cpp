/*
 * Turns server status replies and connection failures into popups and handles what the player does
 * with them. HandleError picks the popup from the reply's status, and ShowError covers requests
 * that got no usable answer. BackButton closes a popup only when the shared panel stack has it on
 * top. An old-version reply stores its link, which UpdateVersion later downloads to the path that
 * Awake prepared.
 */
#include "client/core/ErrorHandler.h"

#include <algorithm>

#include "client/core/GameManager.h"
#include "client/core/MainTabHandler.h"
#include "client/core/ScreenKit.h"
#include "client/core/SessionAnalytics.h"
#include "engine/Check.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "platform/files/Files.h"
#include "platform/http/Web.h"
#include "platform/json/JSON.h"

namespace arena {

namespace {

using screen::Hide;
using screen::Show;

// The label at `path`: a Text there, or the "Text" child of a button there.
void SetChildText(const ErrorHandler::ObjRef& root, std::string_view path, const std::string& text) {
  if (!root) return;
  if (auto* t = screen::LabelOf(root->FindChild(path))) t->text = text;
}

// Splits without trimming or dropping: "a, b" gives "a" and " b", "a," gives "a" and an empty
// piece, and an empty text gives one empty piece.
std::vector<std::string> SplitAtCommas(const std::string& s) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (;;) {
    size_t comma = s.find(',', start);
    if (comma == std::string::npos) {
      pieces.push_back(s.substr(start));
      return pieces;
    }
    pieces.push_back(s.substr(start, comma - start));
    start = comma + 1;
  }
}

}  // namespace

void ErrorHandler::Awake() {
  apk_path = platform::Files::persistentDataPath() + "/APK/qv.apk";
}

void ErrorHandler::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) BackButton();
}

void ErrorHandler::HandleError(const std::string& body) {
  platform::JSONNode root = platform::JSON::Parse(body);
  // Replies without a status pass through untouched, and a status that no branch below names has
  // no effect either.
  if (!root.IsObject() || !root.HasKey("status")) return;
  const std::string status = root["status"].Value();
  const std::string error = root["error"].Value();

  if (status == "failed") {
    SetChildText(error_popUp, "Panel/Text", error);
    Show(error_popUp);
    SendErrorEvent(error);
  } else if (status == "pending") {
    SetChildText(withdrawalError_popUp, "Panel/Text", error);
    Show(withdrawalError_popUp);
    SendErrorEvent(error);
  } else if (status == "no_login") {
    // The player sees a fixed text here, and the event carries that same text; the reply's own
    // error is not used.
    SetChildText(error_loginSession, "Panel/Text", kSignedOutText);
    Show(error_loginSession);
    SendErrorEvent(kSignedOutText);
  } else if (status == "not_active") {
    // Taken down so the loader does not stay up along with the popup. The failed, pending and
    // no_login branches leave it as it is.
    Hide(panel_gameLoader);
    SetChildText(error_popUp, "Panel/Text", kNotActiveText);
    Show(error_popUp);
    SendErrorEvent(kNotActiveText);
  } else if (status == "empty") {
    // nothing to show
  } else if (status == "no_money") {
    Hide(panel_gameLoader);
    Show(panel_cashNotAvailable);
    SetChildText(panel_cashNotAvailable, "Panel/Text", error);
    // The panel shows the server's wording, but the event carries a fixed text, so these cases are
    // counted under one value.
    SendErrorEvent("Cash Not Available");
  } else if (status == "full") {
    Hide(panel_gameLoader);
    SetChildText(error_popUp, "Panel/Text", error);
    Show(error_popUp);
    SendErrorEvent(error);
  } else if (status == "no_lives") {
    // From this status on, the branches send no error event.
    Hide(panel_gameLoader);
    if (panel_livesNotAvailable) {
      if (auto* img = panel_livesNotAvailable->FindChild("Panel/Img"))
        if (auto* image = img->GetComponent<engine::Image>()) image->sprite = broken_heart;
    }
    Show(panel_livesNotAvailable);
    // Without a GameManager the label shows contest 0.
    const int contest = GameManager::instance ? GameManager::instance->CURRENT_CONTEST_ID : 0;
    SetChildText(panel_livesNotAvailable, "Panel/txt_contestId", std::to_string(contest));
    // An entry fee of 10 gives "Get 3 lives (₹10)". The count of 3 is fixed in this text and does
    // not come from the reply.
    SetChildText(panel_livesNotAvailable, "Panel/BtnAddLives/text2",
                 "Get 3 lives (\u20B9" + root["entry_fee"].Value() + ")");
  } else if (status == "old_version") {
    Hide(panel_gameLoader);
    ShowUpdate(root["link"].Value(), root["features"].Value());
  } else if (status == "maintain_break") {
    Hide(panel_gameLoader);
    Show(panel_maintenance);
  } else if (status == "guest_not_allowed") {
    Show(panel_loginGuest);
  }
}

// Keeps the link for UpdateVersion and turns the comma-separated features into numbered rows
// copied from the panel's "prefab" child. The panel is made visible before the list is built.
void ErrorHandler::ShowUpdate(const std::string& link, const std::string& features) {
  ENGINE_FAIL_IF_NULL(update_availablePanel);
  engine::GameObject* panel = update_availablePanel.get();
  if (auto* t = screen::LabelOf(panel->FindChild("Text"))) t->text = "New update available.";
  link_toUpdate = link;
  panel->SetActive(true);

  engine::GameObject* content = panel->FindChild("ScrollView/Viewport/Content");
  engine::GameObject* prefab = panel->FindChild("prefab");
  ENGINE_FAIL_IF_NULL(content);
  // Take the old rows out at once so the new list never mixes with them.
  std::vector<engine::GameObject*> old;
  // Collected into a separate list first, because detaching a row changes the children being
  // walked.
  for (auto& child : content->transform().children()) old.push_back(child.get());
  for (auto* row : old) {
    row->SetActive(false);
    row->transform().SetParent(nullptr, false);
    engine::Destroy(row);
  }
  // Checked only after the old rows are gone, so a missing prefab leaves no outdated feature list
  // behind.
  ENGINE_FAIL_IF_NULL(prefab);
  int position = 0;
  for (const std::string& piece : SplitAtCommas(features)) {
    engine::GameObject* row = engine::Instantiate(prefab, &content->transform());
    if (!row) continue;
    // Switched on explicitly, so the prefab itself can stay inactive in the panel.
    row->SetActive(true);
    // "Faster,New games" becomes "1. Faster" and "2. New games". The number advances only for rows
    // that have a label.
    if (auto* t = screen::LabelOf(row)) t->text = std::to_string(++position) + ". " + piece;
  }
}

void ErrorHandler::SendErrorEvent(const std::string& text) {
  // The message travels under the key "amount", so look for it there in the reports.
  SessionAnalytics::LogEvent("Error Popups", {{"amount", text}});
}

// The transport's own message is ignored: each failure shows the same fixed text, and no error
// event is sent.
void ErrorHandler::ShowError(const std::string& /*transportError*/) {
  Show(error_connectionPopup);
  SetChildText(error_connectionPopup, "txt_connectionError", kConnectionErrorText);
}

void ErrorHandler::BackButton() {
  if (!tabHandler) return;
  // Top would be wrong here: if another handler had already closed its panel in this frame, it
  // would give the popup beneath, and one press would close both.
  engine::GameObject* top = tabHandler->currentVisibleObject.TopAtBackPress();
  if (!top) return;
  for (const ObjRef* popup : {&update_availablePanel, &error_connectionPopup, &error_loginSession, &error_popUp,
                              &withdrawalError_popUp, &panel_gameLoader, &panel_cashNotAvailable,
                              &panel_livesNotAvailable, &panel_maintenance}) {
    if (popup->get() == top) {
      // Deactivating is enough for a popup with a BackButtonHandler, whose OnDisable takes it off
      // the stack. If the top is none of these popups, the press is left to the other handlers.
      top->SetActive(false);
      return;
    }
  }
}

// Clears the loading screens and content panels but keeps the session: unlike LogOut it neither
// opens the login panel nor calls `signOut`.
void ErrorHandler::ClsoeErrorConnectionPopUp() {
  for (const ObjRef* g : {&loading_screen, &loading_screenSignUp, &loading_screenLeague, &myContest_panel,
                          &availableContest_panel, &profile_panel, &confirmEnter_panel, &leaderboard_panel})
    Hide(*g);
}

void ErrorHandler::LogOut() {
  for (const ObjRef* g : {&availableGames_panel, &myContest_panel, &availableContest_panel, &profile_panel,
                          &confirmEnter_panel, &leaderboard_panel, &tabHandler_panel})
    Hide(*g);
  Show(login_panel);
  for (const ObjRef* g : {&loading_gameScreen, &loading_screen, &loading_screenSignUp, &loading_screenLeague})
    Hide(*g);
  // Called last, so the callback runs with the login panel already up and the loading screens
  // down.
  if (signOut) signOut();
}

// Runs as a task, so the click returns at once. The address is the one stored by the latest
// ShowUpdate.
void ErrorHandler::UpdateVersion() { StartTask(DownloadUpdate()); }

engine::Task ErrorHandler::DownloadUpdate() {
  // An update package is far larger than any picture.
  platform::WebResult r = co_await platform::Web().Get(link_toUpdate, {.maxBytes = 256u * 1024 * 1024});
  engine::Debug::Log("download complete");
  // A failed download writes nothing, so a package saved earlier stays as it was.
  if (!r.ok()) co_return;
  SaveApk(apk_path, std::vector<uint8_t>(r.text.begin(), r.text.end()));
}

bool ErrorHandler::SaveApk(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::string folder = platform::Files::DirectoryOf(path);
  // Must count as success when default-constructed: if the folder already exists, no directory
  // call sets it, and the write below still has to run.
  platform::FileResult result;
  if (!folder.empty() && !platform::Files::DirectoryExists(folder)) result = platform::Files::CreateDirectory(folder);
  if (result) result = platform::Files::WriteAllBytes(path, bytes);
  if (result) return true;
  std::string shown = path;
  // Only the logged copy gets backslashes; the file operations use `path` unchanged.
  std::replace(shown.begin(), shown.end(), '/', '\\');
  engine::Debug::LogWarning("Failed To Save Data to: " + shown);
  engine::Debug::LogWarning("Error: " + result.error);
  return false;
}

}  // namespace arena
