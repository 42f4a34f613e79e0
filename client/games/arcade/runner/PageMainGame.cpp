/*
 * Leads a run from the menu into play. Start resets the shared run state, ClickPlayGame clears the
 * menu away and starts the camera move and the timer, and StartMainGame, also callable by name,
 * sets both runners behind their marks. Update then slides them forward until the intro time is
 * up, switches the status to play and opens the tutorial if it is still due. From there GuideSwipe
 * moves the tutorial on.
 */
#include "client/games/arcade/runner/PageMainGame.h"

#include <cmath>

#include "client/games/arcade/runner/AllLanguages.h"
#include "client/games/arcade/runner/HeroController.h"
#include "client/games/arcade/runner/Modules.h"
#include "client/games/arcade/runner/RunnerParts.h"
#include "client/games/arcade/runner/RunnerRankingServer.h"
#include "client/games/arcade/runner/RunnerSaveStore.h"
#include "client/results/GameOver.h"

namespace arena::runner {

using namespace engine;

PageMainGame* PageMainGame::instance = nullptr;

namespace {
// Where the intro starts the two runners, behind their marks.
constexpr float kHeroStartZ = -7.5f;
constexpr float kChaserStartBehind = 4.0f;
// The tutorial's prompts, in the order of SwipeDirection.
const LangRow* const kGuideTexts[4] = {&AllLanguages::playSwipeLeft, &AllLanguages::playSwipeRight,
                                       &AllLanguages::playSwipeUp, &AllLanguages::playSwipeDown};
}  // namespace

void PageMainGame::Awake() {
  instance = this;
  RegisterMethod("StartMainGame", [this] { StartMainGame(); });
  RegisterMethod("RewriteTexts", [this] { RewriteTexts(); });
  // The data loader reads the tutorial flag back, then the manager keeps it.
  const std::string stored = RunnerSaveStore::GetString(kSaveGameGuide, true);
  // An empty result keeps the flag already in memory, which is then written back, so the store
  // holds a value from here on.
  if (!stored.empty()) Modules::gameGuide = stored;
  RunnerSaveStore::SetString(kSaveGameGuide, Modules::gameGuide, true);
}

void PageMainGame::OnDestroy() {
  // Cleared only by its owner, so a page that has since taken the pointer keeps it.
  if (instance == this) instance = nullptr;
}

void PageMainGame::Start() {
  Modules::ResetGame();
  if (ranking) ranking->SendScore();
  if (containUIMenu) containUIMenu->SetActive(true);
  if (guide) guide->SetActive(false);
  RewriteTexts();
}

void PageMainGame::RewriteTexts() {
  if (txt_tapToPlay) {
    txt_tapToPlay->text = AllLanguages::Get(AllLanguages::menuTapToPlay);
    txt_tapToPlay->font = AllLanguages::FontB();
  }
  if (txt_language) {
    txt_language->text = AllLanguages::Get(AllLanguages::menuLanguage);
    txt_language->font = AllLanguages::FontA();
  }
  if (txt_title) txt_title->text = AllLanguages::gameName;
  if (txt_guide) txt_guide->font = AllLanguages::FontA();
  // guideStep_ is not touched, so a language change in mid-tutorial shows the same step in the new
  // language.
  if (Modules::gameGuide == "YES") ShowGuideStep();
}

// The status is not changed here; the intro begins when StartMainGame runs.
void PageMainGame::ClickPlayGame(bool withTapSound) {
  if (withTapSound) Modules::PlayAudioClipFree(Modules::audioTapPlay, false);
  Modules::PlayAudioClipFree(Modules::audioPoStart, false);
  if (cameraAnimator) cameraAnimator->SetTrigger("TriPlay");
  if (rateBox) rateBox->SetActive(false);
  if (containUIMenu) containUIMenu->SetActive(false);
  if (gameOver_manager) gameOver_manager->StartTimer();
}

void PageMainGame::StartMainGame() {
  Modules::statusGame = StatusGame::start;
  if (hero) {
    Vector3 p = hero->transform().localPosition;
    p.z = kHeroStartZ;
    hero->transform().localPosition = p;
    hero->statusHero = StatusHero::run;
    hero->PlayAnimation(TypeAniRun::run, "run", true, 1, 0, -1);
  }
  if (chaser) {
    Vector3 p = chaser->transform().localPosition;
    // The chaser starts at -7.5 - 4 = -11.5. At 7.5 units per second for 1 s the hero just reaches
    // 0, while the chaser gets to about -4 and covers the rest to closeZ in its own Update once
    // play begins.
    p.z = kHeroStartZ - kChaserStartBehind;
    chaser->transform().localPosition = p;
  }
  // Zero starts the intro clock; a negative value means no intro is running.
  intro_ = 0;
}

void PageMainGame::Update() {
  if (intro_ < 0 || Modules::statusGame != StatusGame::start) return;
  const float dt = Time::deltaTime();
  const float step = introSpeed * dt;
  auto toward = [step](Transform& t, float z) {
    Vector3 p = t.localPosition;
    // A last step that would pass the mark lands exactly on it, so the runner does not swing
    // around it.
    p.z = std::fabs(z - p.z) <= step ? z : p.z + (z > p.z ? step : -step);
    t.localPosition = p;
  };
  if (hero) toward(hero->transform(), 0);
  if (chaser) toward(chaser->transform(), chaser->closeZ);
  intro_ += dt;
  if (intro_ >= timeAniStart) {
    intro_ = -1;
    Modules::statusGame = StatusGame::play;
    if (guide && Modules::gameGuide == "YES") {
      guideStep_ = 0;
      guide->SetActive(true);
      ShowGuideStep();
    }
  }
}

void PageMainGame::ShowGuideStep() {
  // The bound keeps the index inside the four prompts, as the step reaches 4 when the tutorial is
  // done.
  if (txt_guide && guideStep_ < 4) txt_guide->text = AllLanguages::Get(*kGuideTexts[guideStep_]);
}

void PageMainGame::GuideSwipe(int direction) {
  if (Modules::gameGuide != "YES" || !guide || !guide->activeSelf()) return;
  // Steps follow the order of SwipeDirection, so at step 0 only Left (0) counts and an Up (2)
  // changes nothing. The fourth match takes the step to 4 and falls through to the end below,
  // where the saved "NO" keeps the tutorial from opening again.
  if (direction != guideStep_) return;
  if (++guideStep_ < 4) {
    ShowGuideStep();
    return;
  }
  guide->SetActive(false);
  Modules::gameGuide = "NO";
  RunnerSaveStore::SetString(kSaveGameGuide, Modules::gameGuide, true);
}

}  // namespace arena::runner
