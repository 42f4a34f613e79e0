#include "app/DemoScene.h"

#include <cstdio>

#include "engine/input/Input.h"
#include "engine/ui/UiFactory.h"

namespace arena {

using namespace engine;

// Waits, then loads the scene registered after the current one.
class BootLoader : public Component {
 public:
  float delay = 1;
  void Start() override { StartTask(LoadNext()); }

 private:
  Task LoadNext() {
    co_await WaitForSeconds(delay);
    int next = SceneManager::ActiveSceneBuildIndex() + 1;
    if (Engine* e = Engine::Current(); e && next < e->sceneCount()) SceneManager::LoadScene(next);
  }
};

class DemoScreen : public Component {
 public:
  Ref<Text> countText;
  Ref<Text> clockText;
  Ref<Button> countButton;
  int taps = 0;

  void Start() override {
    if (countButton) countButton->onClick.AddListener([this] { OnCount(); });
    StartTask(RunClock());
  }
  void Update() override {
    // Back leaves the demo the way a phone's Back leaves a screen.
    if (Input::backPressed()) SceneManager::LoadScene("Boot");
  }
  void OnCount() {
    ++taps;
    if (countText) countText->text = CountLabel(taps);
  }

 private:
  Task RunClock() {
    for (int seconds = 0;; ++seconds) {
      if (clockText) clockText->text = ClockLabel(seconds);
      co_await WaitForSeconds(1);
    }
  }
};

std::string CountLabel(int taps) { return "Taps: " + std::to_string(taps); }

std::string ClockLabel(int seconds) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "Time %02d:%02d", (seconds / 60) % 100, seconds % 60);
  return buf;
}

namespace {

void BuildBoot(Scene&) {
  Canvas* canvas = MakeCanvas();
  GameObject* root = canvas->gameObject();
  MakePanel("Background", root, UiRect::Stretch(), Style::background());
  Text* title = MakeText("txt_title", root, UiRect::Centered(672, 120, 0, 80), "Arena", Style::bigSize,
                         Style::primary(), TextAnchor::MiddleCenter);
  title->font = Style::boldFont;
  title->SetBold(true);
  MakeText("txt_loading", root, UiRect::Centered(672, 60, 0, -40), "Loading...", Style::bodySize,
           Style::textSecondary(), TextAnchor::MiddleCenter);
  GameObject::New("BootLoader")->AddComponent<BootLoader>();
}

void BuildDemo(Scene&) {
  Canvas* canvas = MakeCanvas();
  GameObject* root = canvas->gameObject();
  MakePanel("Background", root, UiRect::Stretch(), Style::background());
  Text* title = MakeText("txt_title", root, UiRect::TopBand(Style::headerHeight), "Demo", Style::titleSize,
                         Style::text(), TextAnchor::MiddleCenter);
  title->font = Style::boldFont;
  title->SetBold(true);
  Image* card = MakePanel("Panel", root, UiRect::Centered(Style::rowWidth, 480), Style::panel());
  Text* count = MakeText("txt_count", card->gameObject(), UiRect::TopLeft(24, 40, 624, 80), CountLabel(0),
                         Style::bigSize, Style::text(), TextAnchor::MiddleCenter);
  Text* clock = MakeText("txt_clock", card->gameObject(), UiRect::TopLeft(24, 140, 624, 60), ClockLabel(0),
                         Style::bodySize, Style::textSecondary(), TextAnchor::MiddleCenter);
  Button* button = MakeButton("BtnCount", card->gameObject(), UiRect::TopLeft(136, 320, 400, 96), "Count");
  MakeText("txt_hint", root, UiRect::BottomBand(Style::tabBarHeight),
           "<color=#FFB700>Tap</color> to count, Back to restart", Style::smallSize, Style::textSecondary(),
           TextAnchor::MiddleCenter);

  auto* screen = root->AddComponent<DemoScreen>();
  screen->countText = count;
  screen->clockText = clock;
  screen->countButton = button;
}

}  // namespace

void RegisterDemoScenes(Engine& e) {
  e.RegisterScene("Boot", BuildBoot);
  e.RegisterScene("Demo", BuildDemo);
}

void DemoSetup(Engine& e, const AppOptions&) { RegisterDemoScenes(e); }

}  // namespace arena
