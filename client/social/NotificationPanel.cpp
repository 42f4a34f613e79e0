/*
 * Lists the player's clan invitations and sends the answer to each. Enabling the panel fetches the
 * list, ProcessJson turns the body into parallel vectors, and DisplayData puts one entry for each
 * invitation into a recycled list whose rows BindRow fills. The records in shown_ and the flags in
 * rejected_ share one index and must stay the same length. Accepting moves the player to another
 * tab and hides the panel, while rejecting only flips the row to its note.
 */
#include "client/social/NotificationPanel.h"

#include "client/core/ErrorHandler.h"
#include "client/core/GameManager.h"
#include "client/core/MainTabHandler.h"
#include "client/core/ScreenKit.h"
#include "client/social/AnswerCheck.h"
#include "engine/ui/RecycledList.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UI.h"
#include "platform/http/Web.h"
#include "platform/json/JSON.h"
#include "platform/text/Fmt.h"

namespace arena {

using engine::GameObject;

namespace {
platform::Form InviteForm(const GameManager& gm, int inviteId) {
  platform::Form f;
  f.AddField("player_id", gm.PLAYER_ID);
  f.AddField("invite_id", inviteId);
  f.AddField("login_token", gm.LOGIN_TOKEN);
  f.AddField("version_no", gm.VERSION_NO);
  return f;
}

// Reads back the id that BindRow wrote into the row's text, so that text must remain a plain whole
// number. A missing text or anything else gives no id, and no request is sent.
std::optional<int> IdOf(GameObject* idText) {
  engine::Text* t = screen::TextAt(idText, "");
  return t ? screen::StrictWholeNumber(t->text) : std::nullopt;
}
}  // namespace

void NotificationPanel::OnEnable() {
  screen::Hide(loadingScreen);
  StartTask(RequestInvites());
}

engine::Task NotificationPanel::RequestInvites() {
  GameManager* gm = GameManager::instance;
  if (!gm) co_return;
  form = screen::SessionForm();
  engine::Debug::Log("PLAYER_ID" + platform::Fmt::Int(gm->PLAYER_ID));
  platform::WebResult r = co_await platform::Web().Post(screen::ClanAddress(myInvites_url), form);
  if (!r.ok()) {
    if (errorHandler) errorHandler->ShowError(r.error);
    co_return;
  }
  NotificationData d = ProcessJson(r.text);
  // Copied here because the move below empties d.
  notificationData = d;
  if (d.status == 1) {
    shown_ = std::move(d);  // a long list's records are not copied again
    DisplayData(shown_);
    screen::Hide(loadingScreen);
  } else if (d.status == 2) {
    screen::Show(txt_noNotification);
    // An empty record set clears rows left from an earlier fetch.
    DisplayData(NotificationData{});
    screen::Hide(loadingScreen);
  } else if (errorHandler) {
    errorHandler->HandleError(r.text);
  }
}

// Status becomes 1 for "success" and 2 for "empty"; for anything else the caller hands the raw
// body to the error handler. The three vectors grow together, so a skipped row shifts the later
// ones: if the second of three rows has no usable id, the third invitation ends up at index 1 in
// all of them.
NotificationData NotificationPanel::ProcessJson(const std::string& body) {
  const platform::JSONNode root = platform::JSON::Parse(body);
  NotificationData d;
  const std::string status = root["status"].Value();
  if (status == "success") {
    d.status = 1;
    const platform::JSONNode rows = root["row"];
    for (int i = 0; i < rows.Count(); ++i) {
      bool ok = false;
      const int id = rows[i]["invitation_id"].AsInt(&ok);
      if (!ok) continue;  // a row without a usable id could be neither accepted nor rejected
      d.invitation_id.push_back(id);
      d.inviter_name.push_back(rows[i]["inviter_name"].Value());
      d.clan_name.push_back(rows[i]["clan_name"].Value());
    }
    screen::Hide(txt_noNotification);
  } else if (status == "empty") {
    d.status = 2;
  }
  return d;
}

void NotificationPanel::DisplayData(const NotificationData& d) {
  auto* rows = scrolRect ? scrolRect->GetComponent<engine::RecycledList>() : nullptr;
  if (!rows) return;
  // The row kind is registered on the first display only; later calls reuse it as kind 0.
  if (rows->kinds() == 0) rows->AddKind(rowTemplate.get(), [this](GameObject* r, int i) { BindRow(r, i); });
  // RequestInvites passes shown_ itself, which needs no copy.
  if (&d != &shown_) shown_ = d;
  // Sized to the new list, since BindRow indexes it with the same i. This also forgets earlier
  // rejections, so RequestReject must not redraw through here.
  rejected_.assign(d.invitation_id.size(), false);
  rows->Clear();
  if (rowTemplate)
    for (size_t i = 0; i < d.invitation_id.size(); ++i) rows->Add(0, static_cast<int>(i));
  rows->Refresh();
}

void NotificationPanel::BindRow(GameObject* row, int idx) {
  const NotificationData& d = shown_;
  const size_t i = static_cast<size_t>(idx);
  if (i >= d.invitation_id.size()) return;
  // Both names come from the server and are escaped so that markup characters in them show as
  // text.
  screen::SetChildText(row, "Panel1/Text",
                       engine::RichText::Escape(d.inviter_name[i]) + " has invited you to join " +
                           engine::RichText::Escape(d.clan_name[i]));
  screen::SetChildText(row, "Panel1/txt_inviteId", platform::Fmt::Int(d.invitation_id[i]));
  // A rejected invitation keeps its note when its row is reused.
  screen::SetActive(row->FindChild("Panel1"), !rejected_[i]);
  screen::SetActive(row->FindChild("Panel2"), rejected_[i]);
  // Wired once: the row is reused for other invitations, so the tap reads the one it shows.
  engine::Ref<NotificationPanel> self(this);
  engine::Ref<GameObject> idText(row->FindChild("Panel1/txt_inviteId"));
  for (const char* name : {"Panel1/BtnAccept", "Panel1/BtnReject"}) {
    GameObject* b = row->FindChild(name);
    auto* btn = b ? b->GetComponent<engine::Button>() : nullptr;
    if (!btn || btn->onClick.listenerCount() > 0) continue;
    // "Panel1/Btn" is ten characters long, so index 10 is the 'A' of Accept or the 'R' of Reject.
    // Renaming these objects means changing this test too.
    const bool accept = name[10] == 'A';
    btn->onClick.AddListener([self, idText, accept] {
      if (!self) return;
      if (accept) self->AcceptInvitation(idText.get());
      else self->RejectInvitation(idText.get());
    });
  }
}

void NotificationPanel::AcceptInvitation(GameObject* idText) {
  if (std::optional<int> id = IdOf(idText)) StartTask(RequestAccept(*id));
}

void NotificationPanel::RejectInvitation(GameObject* idText) { StartTask(RequestReject(engine::Ref<GameObject>(idText))); }

engine::Task NotificationPanel::RequestAccept(int inviteId) {
  GameManager* gm = GameManager::instance;
  if (!gm) co_return;
  form = InviteForm(*gm, inviteId);
  platform::WebResult r = co_await platform::Web().Post(screen::ClanAddress(acceptInvites_url), form);
  if (!SuccessAnswer(r, errorHandler.get())) co_return;
  // Switch tabs first: hiding the panel ends this task.
  MainTabHandler* tabs = tabHandler.get();
  GameObject* self = gameObject();
  if (tabs) {
    // The panel is taken out of the tab handler's visible objects before the tab changes, and
    // hidden by hand at the end.
    tabs->currentVisibleObject.Remove(self);
    tabs->ChangeTab(3);
  }
  self->SetActive(false);
}

engine::Task NotificationPanel::RequestReject(engine::Ref<GameObject> idText) {
  GameManager* gm = GameManager::instance;
  // The id is read before the request goes out, so a row reused during the wait cannot change
  // which invitation is marked.
  std::optional<int> id = IdOf(idText.get());
  if (!gm || !id) co_return;
  form = InviteForm(*gm, *id);
  platform::WebResult r = co_await platform::Web().Post(screen::ClanAddress(rejectInvites_url), form);
  if (!SuccessAnswer(r, errorHandler.get())) co_return;
  // Matched by id and not by row position, as the list may have been fetched again during the
  // wait. If the id is gone, nothing is marked.
  for (size_t i = 0; i < shown_.invitation_id.size() && i < rejected_.size(); ++i)
    if (shown_.invitation_id[i] == *id) rejected_[i] = true;
  // Rebind fills the rows again from shown_ and rejected_, which keeps the flag just set.
  if (auto* rows = scrolRect ? scrolRect->GetComponent<engine::RecycledList>() : nullptr) rows->Rebind();
}

}  // namespace arena
