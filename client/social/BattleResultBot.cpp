/*
 * Drives a result panel in two stages: a wait that shows the scores so far, then a final result
 * read from the server. OnEnable runs SetUp once, which fills in names, pictures and scores and
 * arms watching_. Update then waits for is_p2Out on the ScoreUpdaterBot, or for no such object,
 * and calls SetGameOver. That starts GetLeaderboard, which stores scores and prizes in the p1_ and
 * p2_ fields and starts itself again while the answer is not final; DisplayScore reads those
 * fields.
 */
#include "client/social/BattleResultBot.h"

#include "client/ads/FacebookAdsManager.h"
#include "client/ads/ShowAdWhenReady.h"
#include "client/core/GameManager.h"
#include "client/core/PictureDownload.h"
#include "client/core/ScreenKit.h"
#include "client/social/ScoreUpdaterBot.h"
#include "platform/http/Web.h"
#include "platform/json/JSON.h"
#include "platform/text/Fmt.h"

namespace arena {

using namespace engine;
using platform::Fmt;

// Paths are relative to this component's own object; callers take null as a missing part and skip
// it.
GameObject* BattleResultBot::Part(const std::string& path) const { return gameObject()->FindChild(path); }

namespace {

void SetSprite(GameObject* g, const SpritePtr& s) {
  if (!g) return;
  if (auto* i = g->GetComponent<Image>()) i->sprite = s;
}

}  // namespace

void BattleResultBot::OnEnable() {
  // Enabling the panel again must not repeat the downloads or arm the wait a second time.
  if (!setUp_) SetUp();
}

void BattleResultBot::SetUp() {
  setUp_ = true;
  watching_ = true;
  placementId = "videoAdLive";
  if (GameObject* o = GameObject::Find("ScoreUpdaterBot")) scoreUpdaterBot = o->GetComponent<ScoreUpdaterBot>();
  GameManager* gm = GameManager::instance;
  if (scoreUpdaterBot) {
    SetP1Score(scoreUpdaterBot->p1_score);
    SetP2Score(scoreUpdaterBot->p2_score);
  }
  if (gm) {
    screen::SetChildText(gameObject(), "Panel/txt_nameP1", gm->PLAYER_NAME);
    screen::SetChildText(gameObject(), "Panel/txt_nameP2", gm->opponent_players_name);
    auto frame = [this](const char* path) {
      GameObject* g = Part(path);
      return Ref<RawImage>(g ? g->GetComponent<RawImage>() : nullptr);
    };
    // PLAYER_FB_URL wins and is used as it stands; PLAYER_PIC_URL is only the tail of an address
    // and needs upload_imageUrl in front.
    if (!gm->PLAYER_FB_URL.empty()) StartTask(DownloadPicture(frame("Panel/img_p1/ring/img"), gm->PLAYER_FB_URL));
    else if (!gm->PLAYER_PIC_URL.empty())
      StartTask(DownloadPicture(frame("Panel/img_p1/ring/img"), gm->upload_imageUrl + gm->PLAYER_PIC_URL));
    if (!gm->opponent_players_url.empty()) StartTask(DownloadPicture(frame("Panel/img_p2/ring/img"), gm->opponent_players_url));
  }
  // Without a replayer there is no innings to wait for: the result is asked at once.
  if (scoreUpdaterBot && !scoreUpdaterBot->is_p2Out) {
    SetSprite(Part("Panel/Result"), img_resultLose);
    screen::SetChildText(gameObject(), "Panel/Result/Text", "Waiting For Result");
    // Hidden only for the wait; Update shows it again once the innings is over.
    if (GameObject* b = Part("BtnReMatch")) b->SetActive(false);
  }
}

void BattleResultBot::Update() {
  if (!watching_) return;
  if (scoreUpdaterBot && !scoreUpdaterBot->is_p2Out) return;
  // Cleared before SetGameOver so that later frames return at the top and the result is requested
  // from here once.
  watching_ = false;
  if (scoreUpdaterBot) scoreUpdaterBot->is_p2Out = false;
  if (GameObject* b = Part("BtnReMatch")) b->SetActive(true);
  SetGameOver();
}

void BattleResultBot::SetP1Score(int score) {
  if (txt_p1Score) txt_p1Score->text = Fmt::Int(score);
}
void BattleResultBot::SetP2Score(int score) {
  if (txt_p2Score) txt_p2Score->text = Fmt::Int(score);
}
void BattleResultBot::DisplayHitScore(int hit_score) {
  if (txt_p2hitScore) txt_p2hitScore->text = "Scored " + Fmt::Int(hit_score);
}

void BattleResultBot::SetGameOver() {
  // The last scores must be copied before the object that holds them is destroyed below.
  if (scoreUpdaterBot) {
    SetP1Score(scoreUpdaterBot->p1_score);
    SetP2Score(scoreUpdaterBot->p2_score);
  }
  StartTask(GetLeaderboard());
  if (GameObject* o = GameObject::Find("ScoreUpdaterBot")) engine::Destroy(o);
  scoreUpdaterBot = nullptr;
}

Task BattleResultBot::GetLeaderboard() {
  GameManager* gm = GameManager::instance;
  if (!gm) co_return;
  form = platform::Form();
  form.AddField("player_id", gm->PLAYER_ID);
  form.AddField("contest_id", gm->CURRENT_CONTEST_ID);
  form.AddField("login_token", gm->LOGIN_TOKEN);
  form.AddField("version_no", gm->VERSION_NO);
  platform::WebResult r = co_await platform::Web().Post(screen::MainAddress(leaderboard_url), form);
  // A failed request or a status other than "success" ends the polling, and the panel keeps what
  // it shows.
  if (!r.ok()) co_return;
  platform::JSONNode answer = platform::JSON::Parse(r.text);
  if (answer["status"].Value() != "success") co_return;
  // Read again because the manager may have changed or gone while the request was pending.
  gm = GameManager::instance;
  if (!gm) co_return;
  const std::string me = Fmt::Int(gm->PLAYER_ID);
  platform::JSONNode rows = answer["row"];
  for (int i = 0; i < rows.Count(); ++i) {
    platform::JSONNode row = rows[i];
    // Any row that is not the player's own is stored as p2.
    const bool mine = row["player_id"].Value() == me;
    const int score = row["highscore"].AsInt();
    const int cash = row["winnings"].AsInt();
    int& s = mine ? p1_final_score : p2_final_score;
    int& w = mine ? p1_final_winningAmt : p2_final_winningAmt;
    int& c = mine ? p1_final_coinWinningAmt : p2_final_coinWinningAmt;
    s = score;
    // Cash goes before coins: winnings 5 sets the cash field to 5 and leaves coins alone, while
    // winnings 0 with coin_winnings 200 sets coins to 200.
    if (cash >= 1) w = cash;
    else c = row["coin_winnings"].AsInt();
  }
  // The rows are stored even when the result is not final; the next answer writes over them.
  if (answer["is_result"].Value() == "1") DisplayScore();
  else StartTask(GetLeaderboard());
}

void BattleResultBot::DisplayScore() {
  GameObject* box1 = Part("Panel/ScoreBox1");
  GameObject* box2 = Part("Panel/ScoreBox2");
  auto prize = [](int cash, int coins) {
    return cash >= 1 ? "YOU WON $" + Fmt::Int(cash) : "YOU WON *" + Fmt::Int(coins);
  };
  // Compares the server's scores, not the running ones shown during the wait. A loss shows no
  // prize label.
  if (p1_final_score > p2_final_score) {
    SetSprite(box1, img_scoreWin);
    SetSprite(box2, img_scoreLose);
    if (GameObject* w = Part("Panel/p1_winner")) w->SetActive(true);
    screen::SetChildText(gameObject(), "Panel/Result/Text", "YOU WIN");
    SetSprite(Part("Panel/Result"), img_resultWin);
    if (GameObject* l = Part("Panel/winnings_p1")) {
      l->SetActive(true);
      screen::SetChildText(l, "text", prize(p1_final_winningAmt, p1_final_coinWinningAmt));
    }
  } else if (p1_final_score < p2_final_score) {
    SetSprite(box1, img_scoreLose);
    SetSprite(box2, img_scoreWin);
    if (GameObject* w = Part("Panel/p2_winner")) w->SetActive(true);
    screen::SetChildText(gameObject(), "Panel/Result/Text", "YOU LOSE");
    SetSprite(Part("Panel/Result"), img_resultLose);
  } else {
    SetSprite(box1, img_scoreWin);
    SetSprite(box2, img_scoreWin);
    screen::SetChildText(gameObject(), "Panel/Result/Text", "MATCH DRAW");
    SetSprite(Part("Panel/Result"), img_resultLose);
    // On a draw p1's cash picks the currency for both labels.
    const bool cash = p1_final_winningAmt >= 1;
    if (GameObject* l = Part("Panel/winnings_p1")) {
      l->SetActive(true);
      screen::SetChildText(l, "text", cash ? "YOU WON $" + Fmt::Int(p1_final_winningAmt)
                                         : "YOU WON *" + Fmt::Int(p1_final_coinWinningAmt));
    }
    if (GameObject* l = Part("Panel/winnings_p2")) {
      l->SetActive(true);
      screen::SetChildText(l, "text", cash ? "YOU WON $" + Fmt::Int(p2_final_winningAmt)
                                         : "YOU WON *" + Fmt::Int(p2_final_coinWinningAmt));
    }
  }
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  // The counter restarts at 1, not 0: with AD_LIMIT 3 it goes 1, 2, 3, and the result that finds
  // it at 3 shows the ad, so every third one does.
  if (gm->BATTLE_AD_COUNTER == gm->AD_LIMIT) {
    gm->BATTLE_AD_COUNTER = 1;
    // The callback holds its own Ref, so it doesn't reach through this component when it runs
    // later.
    Ref<FacebookAdsManager> fb = fbAds;
    StartTask(ShowAdWhenReady(placementId, 1.0, [fb] {
      if (fb) fb->ShowInterstitial();
    }));
  } else {
    gm->BATTLE_AD_COUNTER += 1;
  }
}


}  // namespace arena
