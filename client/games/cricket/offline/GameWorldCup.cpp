/*
 * Runs a tournament across scene reloads: WorldCupLogic draws the order of opponents, shows the
 * match card and stores the target, and GameWorldCup plays one innings against it. Zones report
 * results through Score and the machine reports balls through Thrown; runs at or past the target
 * open the win menu, an out before that ends the innings. YouWin on the win menu then sets the
 * static win, which WorldCupLogic::Start reads after the next load to choose between the next
 * match and a fresh draw. ShowCard has to store the target before GameWorldCup::Start reads it.
 */
#include "client/games/cricket/offline/GameWorldCup.h"

#include "platform/prefs/PlayerPrefs.h"
#include "platform/text/Fmt.h"

namespace arena {

using namespace engine;
using platform::Fmt;
using platform::PlayerPrefs;

GameWorldCup* GameWorldCup::instance = nullptr;
bool YouWin::win = false;
int WorldCupLogic::playerNum = 0;
int WorldCupLogic::rand = 0;
int WorldCupLogic::country = 0;
std::array<int, 9> WorldCupLogic::Opp{};

const std::array<const char*, 10> WorldCupLogic::countries = {
    "Pakistan", "India", "New Zealand", "England", "South Africa",
    "West Indies", "Sir Lanka", "Australia", "Bangladesh", "Zimbabwe"};

const int WorldCupLogic::OPPONENT[6][10] = {
    {9, 8, 5, 1, 0, 2, 4, 3, 6, 7}, {8, 9, 7, 5, 1, 6, 2, 4, 3, 0}, {3, 9, 8, 2, 1, 0, 7, 5, 6, 4},
    {1, 8, 9, 7, 6, 5, 4, 3, 0, 2}, {2, 3, 4, 9, 0, 8, 7, 6, 5, 1}, {4, 6, 8, 3, 2, 1, 9, 0, 7, 5}};
const int WorldCupLogic::TARGET[6][10] = {
    {40, 50, 60, 70, 80, 90, 100, 110, 120, 130}, {42, 52, 63, 74, 82, 93, 102, 111, 124, 135},
    {38, 47, 57, 68, 77, 88, 99, 108, 118, 120},  {45, 55, 65, 75, 85, 95, 105, 115, 125, 140},
    {48, 58, 68, 79, 90, 99, 108, 120, 135, 150}, {50, 60, 70, 80, 90, 100, 110, 130, 150, 170}};

namespace {
// Static, so it outlives a scene reload; Start has to clear it or the next innings would begin as
// lost.
bool over = false;
const char* TeamName(int id) { return id >= 0 && id < 10 ? WorldCupLogic::countries[id] : ""; }
}  // namespace

bool GameWorldCup::Over() { return over; }

void GameWorldCup::Start() {
  instance = this;
  ClearField();
  over = false;
  const int target = PlayerPrefs::GetInt("Target", 0);
  if (gamePanel.runs) gamePanel.runs->text = "0";
  if (gamePanel.balls) gamePanel.balls->text = "50";
  if (gamePanel.target) gamePanel.target->text = Fmt::Int(target);
  data = GameData{0, target, 50};
}

void GameWorldCup::OnDestroy() {
  // The check leaves a newer innings registered if its Start has run before this one is destroyed.
  if (instance == this) instance = nullptr;
}

void GameWorldCup::Update() {
  if (gamePanel.balls) gamePanel.balls->text = Fmt::Int(data.balls);
}

void GameWorldCup::AddScore(int value) {
  if (instance) instance->AddScoreInternal(value);
}

void GameWorldCup::AddThrownBall(Rigidbody2D* ball, bool reused) {
  if (!instance) return;
  // Counts down for a reused ball too, while KeepBall lists only new ones, so a pooled ball is not
  // listed twice.
  instance->data.balls -= 1;
  instance->KeepBall(ball, reused);
}

void GameWorldCup::AddScoreInternal(int value) {
  if (over) return;
  if (value >= 1) {
    if (value < static_cast<int>(soundForScore.size())) PlaySound(soundForScore[value]);
    data.runs += value;
    if (gamePanel.runs) gamePanel.runs->text = Fmt::Int(data.runs);
    // Reaching the target is enough: with 46 runs against 50, a four wins. The flag over stays
    // false here; it is the open win menu that makes a later out harmless.
    if (data.runs >= data.target && winMenu) winMenu->SetActive(true);
  } else if (!WinShown()) {
    PlaySound(howzat);
    over = true;
    ShowGameOverPanel();
  }
}

void GameWorldCup::ShowGameOverPanel() {
  if (WinShown()) return;
  canClickToRestart = true;
  MoveResultPanel(true);
  if (gameOverPanel.runs && gamePanel.runs) gameOverPanel.runs->text = gamePanel.runs->text;
  if (gameOverPanel.balls && gamePanel.balls) gameOverPanel.balls->text = gamePanel.balls->text;
  if (gameOverPanel.totalScore) gameOverPanel.totalScore->text = Fmt::Int(PlayerPrefs::GetInt("Target", 0));
}

void WorldCupLogic::Start() {
  if (YouWin::win) nextMatch();
  else NewTournament();
}

void WorldCupLogic::NewTournament() {
  YouWin::win = false;
  rand = Random::RangeInclusive(0, 5);
  country = 0;
  // The drawn row without the player's team: nine opponents in row order.
  size_t n = 0;
  // Row 0 with team 1 gives 9, 8, 5, 0, 2, 4, 3, 6, 7. The loop stops at nine opponents, so a
  // player's team in last place is never reached.
  for (int i = 0; i < 10 && n < Opp.size(); ++i) {
    const int id = OPPONENT[rand][i];
    if (id == playerNum) {
      if (i == 9) break;
      continue;
    }
    Opp[n++] = id;
    Debug::Log("aaaa" + Fmt::Int(id) + "=" + Fmt::Int(id));
  }
  ShowCard();
  if (matchText) matchText->text = "Match " + Fmt::Int(country + 1);
}

void WorldCupLogic::nextMatch() {
  // Used up at once, so that a reload after a lost match starts a new tournament rather than the
  // next match.
  YouWin::win = false;
  // Past the final there is no further match: a new tournament instead.
  if (country >= 8) {
    NewTournament();
    return;
  }
  country += 1;
  ShowCard();
  if (matchText) {
    if (country <= 5) matchText->text = "Match " + Fmt::Int(country + 1);
    else if (country == 6) matchText->text = "Quarter Final";
    else if (country == 7) matchText->text = "Semi Final";
    else matchText->text = "Worldcup Final";
  }
  if (subMenu) subMenu->SetActive(true);
}

void WorldCupLogic::ShowCard() {
  const int opponent = Opp[country];
  auto flag = [this](int id) { return id >= 0 && id < static_cast<int>(flags.size()) ? flags[id] : nullptr; };
  if (yourFlag) yourFlag->texture = flag(playerNum);
  if (opponentFlag) opponentFlag->texture = flag(opponent);
  if (titleText) titleText->text = std::string(TeamName(playerNum)) + " VS " + TeamName(opponent);
  // The target belongs to the match number, not to the opponent: leaving out the player's team
  // shifts the opponents but not the targets. Row 2 with country 3 gives 68.
  const int target = TARGET[rand][country];
  if (scoreText) scoreText->text = "Target   : " + Fmt::Int(target);
  PlayerPrefs::SetInt("Target", target);
  PlayerPrefs::Save();
}

void YouWin::OnEnable() {
  if (shown_) return;
  shown_ = true;
  win = true;
  if (WorldCupLogic::country == 8) {
    Debug::Log(std::string("WINER") + TeamName(WorldCupLogic::playerNum));
    SceneManager::LoadScene("WIN");
  }
}

void YouWin::Win() { SceneManager::LoadScene("WcupScene"); }

void WScenePlay::Awake() {
  if (!swipeCtrl) swipeCtrl = GetComponent<PagedScrollRect>();
  // Forgets a win left from an earlier tournament, so that the picked team starts with a new draw.
  YouWin::win = false;
}

void WScenePlay::OnPointerDown(PointerEventData&) {
  if (click)
    if (auto* src = GetComponent<AudioSource>()) src->PlayOneShot(click);
  if (play && play_tex[1]) play->sprite = play_tex[1];
}

void WScenePlay::OnPointerUp(PointerEventData&) {
  if (play && play_tex[0]) play->sprite = play_tex[0];
  // Set before the load, since the new scene's WorldCupLogic reads it when drawing the opponents.
  // Without a pager the earlier team stays.
  if (swipeCtrl) WorldCupLogic::playerNum = swipeCtrl->currentPage();
  SceneManager::LoadScene("WcupScene");
}

void UniformCotroller_::Start() {
  // The head sprites decide for the whole figure: without them no part is changed.
  if (headArr.empty()) return;
  const int id = WorldCupLogic::playerNum;
  auto dress = [id](GameObject* part, const std::vector<SpritePtr>& arr) {
    if (!part || id < 0 || id >= static_cast<int>(arr.size())) return;
    if (auto* r = part->GetComponent<SpriteRenderer>()) {
      r->sprite = arr[id];
      r->color = Color::white();
    }
  };
  dress(head, headArr);
  dress(RFoot, RFootArr);
  dress(LFoot, LFootArr);
  dress(RThigh, RThighArr);
  dress(LThigh, LThighArr);
  dress(body, bodyArr);
}

void worldcupWin::Start() {
  if (title) title->text = std::string(TeamName(WorldCupLogic::playerNum)) + " World Champions";
}

}  // namespace arena
