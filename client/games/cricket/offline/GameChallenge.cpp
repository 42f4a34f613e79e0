/*
 * Runs a batting challenge and the level ladder around it. Each result enters through the static
 * AddScore, changes the totals, and is then tested by LevelCheck against the goal of the level
 * saved in PlayerPrefs. Meeting the goal switches on the win menu, while an out shows the result
 * panel instead. YouWinChallenge saves the next level when enabled, and the selection screen reads
 * "unlock" to open levels and writes "level" when one is picked.
 */
#include "client/games/cricket/offline/GameChallenge.h"

#include "engine/input/Input.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/text/Fmt.h"

namespace arena {

using namespace engine;
using platform::Fmt;
using platform::PlayerPrefs;

GameChallenge* GameChallenge::instance = nullptr;
int LevelUnlock::level = 0;
int LevelUnlock1::level = 0;

namespace {
// Kept outside the component, so it outlasts a scene load and Start has to reset it.
bool over = false;
void Show(TextMesh* t, int v) {
  if (t) t->text = Fmt::Int(v);
}
}  // namespace

// The position in this list is the saved level number, so inserting a text would shift the later
// ones against the cases in LevelCheck.
const std::vector<std::string>& ChallengeTexts() {
  static const std::vector<std::string> texts = {
      "Hit 2 Consecutive Fours", "Hit 2 Consecutive Sixes", "Make a Fifty",         "Play 50 Balls",
      "Make a Century",          "Make Fifty in 20 Balls",  "Make 100 in 40 Balls", "Hit Consecutive 6 Sixes",
      "Make Double Century",     "Make Triple Century"};
  return texts;
}

bool GameChallenge::Over() { return over; }

void GameChallenge::Start() {
  instance = this;
  activeBalls = false;
  over = false;
  for (TextMesh* t : {gamePanel.fours.get(), gamePanel.sixes.get(), gamePanel.runs.get(), gamePanel.balls.get()})
    Show(t, 0);
  data = GameData{};
  consective.clear();
  consective.reserve(8);
  ClearField();
}

void GameChallenge::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void GameChallenge::AddScore(int value) {
  if (instance) instance->AddScoreInternal(value);
}

void GameChallenge::AddThrownBall(Rigidbody2D* ball, bool reused) {
  if (!instance) return;
  instance->data.balls += 1;
  instance->KeepBall(ball, reused);
}

void GameChallenge::Restart() { SceneManager::LoadScene(SceneManager::ActiveSceneName()); }

void GameChallenge::Update() {
  if (Input::GetKeyDown(KeyCode::Escape)) {
    SceneManager::LoadScene("Menu");
    return;
  }
  // Clicks count only after ShowResultPanel has set the flag, so a click during play does not
  // restart.
  if (canClickToRestart && Input::GetMouseButtonDown(0)) Restart();
  // Every level keeps the balls text up to date, not only those that count
  // balls: the result panel copies it.
  Show(gamePanel.balls, data.balls);
}

void GameChallenge::AddScoreInternal(int value) {
  // Once out, further results change neither the totals nor the level check.
  if (over) return;
  if (value >= 1) {
    if (value < static_cast<int>(soundForScore.size())) PlaySound(soundForScore[value]);
    data.runs += value;
    // Every level shows its runs, so the result panel never reads a stale 0.
    Show(gamePanel.runs, data.runs);
  } else if (!WinShown()) {
    PlaySound(howzat);
    over = true;
    ShowResultPanel();
  }
  // An out gets this far too, so a goal such as 50 balls played can still be met by the ball that
  // ended the innings.
  if (WinShown() || !playsLadder) return;
  LevelCheck(PlayerPrefs::GetInt("level", 0), value);
}

void GameChallenge::ShowResultPanel() {
  // The win menu and the result panel exclude each other here; a win already on screen keeps its
  // place.
  if (WinShown()) return;
  canClickToRestart = true;
  MoveResultPanel(true);
  if (gameOverPanel.runs && gamePanel.runs) gameOverPanel.runs->text = gamePanel.runs->text;
  if (gameOverPanel.balls && gamePanel.balls) gameOverPanel.balls->text = gamePanel.balls->text;
  if (gameOverPanel.totalScore) gameOverPanel.totalScore->text = Fmt::Int(data.runs);
}

// Tracks an unbroken streak: any value other than `of` empties it. With `of` 4 and toWin 2, the
// results 4, 1, 4 leave a count of 1, and one more 4 wins.
void GameChallenge::Run(int value, int of, int& count, TextMesh* text, size_t toWin) {
  if (value == of) {
    consective.push_back(of);
    count += 1;
  } else {
    consective.clear();
    count = 0;
  }
  Show(text, count);
  if (consective.size() >= toWin) Win();
}

void GameChallenge::LevelCheck(int level, int value) {
  // The runs already include the current value, because AddScoreInternal adds it before calling
  // here.
  const int runs = data.runs, balls = data.balls;
  switch (level) {
    case 0: Run(value, 4, data.fours, gamePanel.fours, 2); break;
    case 1: Run(value, 6, data.sixes, gamePanel.sixes, 2); break;
    case 2: if (runs >= 50) Win(); break;
    case 3:
      activeBalls = true;
      if (balls >= 50) Win();
      break;
    case 4: if (runs >= 10) Win(); break;
    case 5:
      activeBalls = true;
      // Balls are counted when thrown, so reaching 50 off the 20th ball still wins, but off the
      // 21st it does not.
      if (runs >= 50 && balls <= 20) Win();
      break;
    case 6:
      activeBalls = true;
      if (runs >= 100 && balls <= 40) Win();
      break;
    // The same streak as level 1, only longer: six sixes with nothing in between.
    case 7: Run(value, 6, data.sixes, gamePanel.sixes, 6); break;
    case 8: if (runs >= 200) Win(); break;
    case 9: if (runs >= 300) Win(); break;
    default: break;  // past the last level: no check
  }
}

void GameChallenge::Win() {
  if (winMenu) winMenu->SetActive(true);
}

void YouWinChallenge::OnEnable() {
  // Switching the menu off and on again must not advance the ladder a second time.
  if (advanced_) return;
  advanced_ = true;
  const int level = PlayerPrefs::GetInt("level", 0) + 1;
  PlayerPrefs::SetInt("level", level);
  PlayerPrefs::SetInt("unlock", level);
  PlayerPrefs::Save();
}

// Loading the same scene again is enough to move on, since the level is read from PlayerPrefs,
// where OnEnable has just raised it.
void YouWinChallenge::Win() { SceneManager::LoadScene(SceneManager::ActiveSceneName()); }

void LevelUnlock::Start() {
  // Only the chosen level goes back to 0; "unlock" is left alone, so opened levels stay open.
  if (ResetsLevel()) {
    PlayerPrefs::SetInt("level", 0);
    level = 0;
  }
  const int unlock = PlayerPrefs::GetInt("unlock", 0);
  for (size_t i = 0; i < levelArray.size(); ++i) {
    if (!levelArray[i]) continue;
    // With unlock at 2, levels 0, 1 and 2 are open; the default of 0 opens the first level.
    const bool open = unlock >= static_cast<int>(i);
    // An open level without a picture of its own falls back to the locked one.
    levelArray[i]->sprite = open && i < levelArray_tex.size() ? levelArray_tex[i] : locked;
    // A locked level shows its padlock alone, not its number through it.
    if (GameObject* number = levelArray[i]->gameObject()->FindChild("Number")) number->SetActive(open);
  }
}

void LevelUnlock::Update() {
  if (!Input::GetMouseButton(0)) return;
  const Vector3 m = Input::mousePosition();
  const int unlock = PlayerPrefs::GetInt("unlock", 0);
  for (size_t i = 0; i < levelArray.size(); ++i) {
    Image* b = levelArray[i];
    // Repeats the unlock test from Start, so pressing a locked level does nothing.
    if (!b || !b->gameObject()->activeInHierarchy() || unlock < static_cast<int>(i)) continue;
    if (b->rectTransform()->Contains(Vector2(m.x, m.y))) {
      Pick(static_cast<int>(i));
      SceneManager::LoadScene("ChallengeMode");
      // Stops at the first button hit, so overlapping buttons cannot pick two levels.
      return;
    }
  }
}

void LevelUnlock::Pick(int i) {
  PlayerPrefs::SetInt("level", i);
  PlayerPrefs::Save();
}

// Held in memory only; the saved "level" is not touched by this pick.
void LevelUnlock1::Pick(int i) { level = i; }

void ChallengeLogic::Start() {
  const int level = PlayerPrefs::GetInt("level", 0);
  const auto& texts = ChallengeTexts();
  const int n = static_cast<int>(texts.size());
  // After the last level is won the saved number equals the list size, and both texts stay as they
  // were.
  if (level >= 0 && level < n) {
    if (challengeText) challengeText->text = std::string("Challenge           : ").append(texts[level]);
    // The last level has no successor: at level 9 of 10 the next-target text is not written.
    if (level + 1 < n && nextTargetText)
      nextTargetText->text = std::string("Next Challenge : ").append(texts[level + 1]);
  }
  Debug::Log(Fmt::Int(level));
}

void Challange::OnPointerDown(PointerEventData&) { SceneManager::LoadScene("ChallengeSelection"); }

}  // namespace arena
