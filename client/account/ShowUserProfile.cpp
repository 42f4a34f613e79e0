/*
 * Enabling the popup reads the player id from its own text, resets the view and starts
 * RequestProfile, whose answer UserData::Parse turns into plain fields for Display. Display
 * rebuilds the game rows and starts the picture download as a separate task, so the loading
 * overlay goes away without waiting for the picture. InviteToClan uses the same player_id, where 0
 * stands for no usable player.
 */
#include "client/account/ShowUserProfile.h"

#include "client/account/AccountCommon.h"
#include "client/core/ErrorHandler.h"
#include "client/core/GameManager.h"
#include "client/core/PictureTable.h"
#include "client/core/ScreenKit.h"
#include "platform/http/Web.h"
#include "platform/image/ImageDecoder.h"
#include "platform/json/JSON.h"
#include "platform/text/Fmt.h"

namespace arena {

using engine::GameObject;
using platform::JSONNode;

namespace {
constexpr const char* kTransportText = "Something went wrong";

// An absent value becomes the text "null", the marker that Display compares with, so a missing key
// and a literal "null" are treated alike.
std::string OrNull(const JSONNode& node) { return account::IsAbsent(node) ? std::string("null") : node.Value(); }
}  // namespace

UserData UserData::Parse(const std::string& body) {
  UserData d;
  JSONNode root = platform::JSON::Parse(body);
  // Any other status returns the object as constructed, with no field read from the answer.
  if (root["status"].ValueView() != "success") return d;
  d.success = true;
  d.error = root["error"].Value();
  d.player_name = root["name"].Value();
  d.clan_name = root["clan_name"].Value();
  d.fb_pic_url = OrNull(root["fb_pic_url"]);
  d.profile_pic_url = OrNull(root["profile_pic"]);
  d.contest_joined = root["contest_joined"].Value();
  d.contest_win = root["contest_win"].Value();
  JSONNode games = root["games"];
  // A "games" value that is missing or not an array gives zero rows instead of an error.
  const int n = games.IsArray() ? games.Count() : 0;
  for (int i = 0; i < n; ++i) {
    // The three lists grow together, one entry per game. Display walks them by the size of game_id
    // and indexes the other two with the same i, so a push must not be skipped for one list alone.
    d.game_id.push_back(games[i]["id"].Value());
    d.game_name.push_back(games[i]["game_name"].Value());
    d.high_score.push_back(games[i]["highscore"].Value());
  }
  return d;
}

ShowUserProfile::ShowUserProfile() : profile_url("others_profile"), inviteToClan_url("invite") {}

engine::Image* ShowUserProfile::Picture() const {
  GameObject* g = gameObject()->FindChild("Panel/Top/Image/img");
  return g ? g->GetComponent<engine::Image>() : nullptr;
}

void ShowUserProfile::OnEnable() {
  // The popup object is reused, so the avatar and the invite buttons are put back before a new
  // player's data arrives; otherwise the last player's would show meanwhile.
  if (engine::Image* img = Picture()) img->sprite = defaultAvatar;
  engine::Text* idText = account::TextAt(gameObject(), "txt_playerId");
  std::optional<int64_t> id = idText ? platform::ParseWholeNumber(idText->text) : std::nullopt;
  // The opener must write the id text before enabling the popup. "42" gives 42, while 0, a
  // negative number, text that is not a whole number, or 3000000000, which is above INT32_MAX, all
  // give 0. The range check comes before the cast so that no value is cut short.
  player_id = id && *id > 0 && *id <= INT32_MAX ? static_cast<int>(*id) : 0;
  account::SetActive(btn_invite.get(), true);
  account::SetActive(btn_inviteSent.get(), false);
  if (player_id == 0) {
    // Nothing to ask for: an opener that wrote no id gets an empty popup, not
    // the overlay a request closed half-way left on.
    engine::Debug::Log("others_profile not asked: no player id was given");
    account::SetActive(loadingScreen.get(), false);
    return;
  }
  account::SetActive(loadingScreen.get(), true);
  StartTask(RequestProfile());
}

engine::Task ShowUserProfile::RequestProfile() {
  GameManager* gm = GameManager::instance;
  if (!gm) {
    account::SetActive(loadingScreen.get(), false);
    co_return;
  }
  form = platform::Form();
  form.AddField("player_id", player_id);
  form.AddField("login_token", gm->LOGIN_TOKEN);
  form.AddField("version_no", gm->VERSION_NO);
  platform::WebResult r = co_await platform::Web().Post(screen::MainAddress(profile_url), form);
  if (!r.ok()) {
    if (errorHandler) errorHandler->ShowError(kTransportText);
    account::SetActive(loadingScreen.get(), false);
    co_return;
  }
  UserData data = UserData::Parse(r.text);
  if (!data.success) {
    // The parsed data is stored even for a refusal, but Display is not called, so the rows and
    // texts on screen stay unchanged.
    userData = data;
    if (errorHandler) errorHandler->HandleError(r.text);
    account::SetActive(loadingScreen.get(), false);
    co_return;
  }
  userData = data;
  Display(userData);
  account::SetActive(loadingScreen.get(), false);
}

void ShowUserProfile::Display(const UserData& d) {
  GameObject* content = scrollRect.get();
  if (content) {
    // The children are gathered first, so that deactivating and destroying them does not happen
    // while walking the live child list.
    std::vector<GameObject*> old;
    for (auto& child : content->transform().children()) old.push_back(child.get());
    for (GameObject* g : old) {
      g->SetActive(false);  // gone from the list at once, removed at the end of the frame
      engine::Destroy(g);
    }
  }

  GameManager* gm = GameManager::instance;
  // An uploaded picture wins over the Facebook one. Its value is a path appended to
  // upload_imageUrl, whereas the Facebook value is already a full address.
  if (d.profile_pic_url != "null")
    StartTask(DownloadPicture((gm ? gm->upload_imageUrl : std::string()) + d.profile_pic_url));
  else if (d.fb_pic_url != "null")
    StartTask(DownloadPicture(d.fb_pic_url));
  else if (engine::Image* img = Picture())
    img->sprite = defaultAvatar;

  GameObject* panel = gameObject()->FindChild("Panel");
  account::SetChildText(panel, "Top/txt_playerName", account::PlainText(d.player_name));
  account::SetChildText(panel, "Top/txt_clanName", account::PlainText(d.clan_name));

  if (content && rowTemplate) {
    for (size_t i = 0; i < d.game_id.size(); ++i) {
      GameObject* row = engine::Instantiate(rowTemplate.get(), &content->transform());
      if (!row) continue;
      row->SetActive(true);
      // Rows are numbered from 1 for the reader: entry 0 shows 1.
      account::SetChildText(row, "index", platform::Fmt::Int(int64_t(i) + 1));
      account::SetChildText(row, "txt_gameName", account::PlainText(d.game_name[i]));
      account::SetChildText(row, "txt_highScore", account::PlainText(d.high_score[i]));
      // An unreadable game id, or no GameManager, clears the icon, so the row does not keep the
      // template's picture.
      std::optional<int64_t> id = platform::ParseWholeNumber(d.game_id[i]);
      GameObject* icon = row->FindChild("img_gameIcon");
      if (auto* img = icon ? icon->GetComponent<engine::Image>() : nullptr)
        img->sprite = gm && id ? PictureForGame(gm->gameIcons, *id) : nullptr;
    }
  }
  // Wins come first, then contests joined: "3" and "10" show as "3/10".
  account::SetChildText(panel, "Bottom/TotalWins/txt_totalWins", d.contest_win + "/" + d.contest_joined);
}

engine::Task ShowUserProfile::DownloadPicture(std::string address) {
  platform::WebResult r = co_await platform::Web().Get(address);
  if (!r.ok()) co_return;  // the default picture stays
  platform::DecodeResult decoded = co_await platform::DecodeImageAsync(std::move(r.text), "others_profile_pic");
  if (!decoded) {
    engine::Debug::Log("player picture not shown: " + decoded.error);
    co_return;
  }
  // The image is looked up again after both waits instead of being held across them.
  if (engine::Image* img = Picture()) img->sprite = engine::Sprite::Create(decoded.texture);
}

void ShowUserProfile::InviteToClan(engine::Text* playerIdText) {
  // The button passes the id text; the invitation goes to the player this
  // popup was opened for.
  if (playerIdText) (void)platform::ParseWholeNumber(playerIdText->text);
  // OnEnable leaves 0 when the id text was unusable, and then no invitation is sent.
  if (player_id == 0) return;
  StartTask(RequestInvite(player_id));
}

// The id is passed by value, so the invitation keeps its player even if the popup is opened for
// someone else before the task ends.
engine::Task ShowUserProfile::RequestInvite(int toInviteId) {
  GameManager* gm = GameManager::instance;
  if (!gm) co_return;
  platform::Form invite = screen::SessionForm();
  invite.AddField("toInvite_id", toInviteId);
  platform::WebResult r = co_await platform::Web().Post(screen::ClanAddress(inviteToClan_url), invite);
  if (!r.ok()) {
    if (errorHandler) errorHandler->ShowError(kTransportText);
    co_return;
  }
  // Only an accepted invitation switches the button to its sent state; any
  // other answer leaves it for another try.
  if (platform::JSON::Parse(r.text)["status"].ValueView() == "success") {
    account::SetActive(btn_invite.get(), false);
    account::SetActive(btn_inviteSent.get(), true);
  }
}

}  // namespace arena
