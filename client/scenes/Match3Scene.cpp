/*
 * Builds the "CandyCrusher" scene in code: sound objects, camera, board, HUD, popups, game-over
 * screens and the controllers that drive them. Small helpers make rows and popups whose children
 * are later found by name, so those names are a contract between the code that builds and the code
 * that reads. BuildMatch3Scene creates the visual objects first, then adds the controllers and
 * hands them pointers to those objects. One fps component is shared by the HUD and the board as
 * Time_Stop, and one GameOver by fps and the board.
 */
#include "client/scenes/Match3Scene.h"

#include "client/core/GameManager.h"
#include "client/games/arcade/match3/KitObjects.h"
#include "client/games/arcade/match3/Match3Kit.h"
#include "client/results/GameOver.h"
#include "client/scenes/AdObjects.h"
#include "client/scenes/GameArt.h"
#include "client/scenes/GameOverPanels.h"
#include "client/scenes/Scenes.h"
#include "engine/media/Audio.h"
#include "engine/media/Camera.h"
#include "engine/ui/Icons.h"
#include "engine/ui/UiFactory.h"

namespace arena {

using namespace engine;
using namespace match3;

namespace {

// The HUD band ends just above the board (its top edge at world y 2.3), so new tiles
// fall in from behind it.
constexpr float kHudHeight = 396;

Text* Label(const std::string& name, GameObject* parent, const UiRect& r, const std::string& text, int size,
            Color colour = Style::text(), TextAnchor a = TextAnchor::MiddleCenter, bool bold = false) {
  Text* t = MakeText(name, parent, r, text, size, colour, a);
  t->SetBold(bold);
  return t;
}

// Goal rows "Goal0".."Goal2": the tile to collect (or a star for the score
// goal) and what is left of it.
GameObject* GoalRows(const std::string& name, GameObject* parent, const UiRect& r, float rowGap) {
  GameObject* goals = MakeRect(name, parent, r)->gameObject();
  for (int i = 0; i < 3; ++i) {
    // Rows lie rowGap apart from the top: the HUD's 76 puts them at 0, 76 and 152, and the last
    // ends at 212, inside its 240 high rect. A gap under 60 would make them overlap.
    GameObject* row = MakeRect("Goal" + std::to_string(i), goals, UiRect::TopLeft(0, i * rowGap, 200, 60))->gameObject();
    MakeImage("img_tile", row, UiRect::TopLeft(0, 2, 56, 56));
    // Mark and tile share one 56 by 56 box and both are left active here; choosing between them
    // happens outside this function.
    Label("txt_mark", row, UiRect::TopLeft(0, 2, 56, 56), Icons::star, 48, Style::primary());
    Label("txt_amount", row, UiRect::TopLeft(68, 0, 132, 60), "", Style::bodySize, Style::text(),
          TextAnchor::MiddleLeft, true);
  }
  return goals;
}

// Splits the rect into three equal cells with a star in each: 360 wide gives 120 per star, the
// HUD's 220 about 73. Stars start in the disabled colour, so an untouched row reads as none
// earned. The names Star0 to Star2 matter, since the HUD's stars are looked up by them.
GameObject* StarRow(GameObject* parent, const UiRect& r, int size) {
  GameObject* row = MakeRect("Stars", parent, r)->gameObject();
  const float w = r.sizeDelta.x / 3;
  for (int i = 0; i < 3; ++i)
    Label("Star" + std::to_string(i), row, UiRect::TopLeft(i * w, 0, w, r.sizeDelta.y), Icons::star, size,
          Style::disabled());
  return row;
}

// A kit popup: a dim over the screen with a centred "Panel".
GameObject* KitPopup(const std::string& name, GameObject* parent, float height) {
  // Everything hangs under the dim, so switching this one root shows or hides the whole popup.
  // Callers fill it after it is hidden, through FindChild("Panel"), so the lookup has to work
  // below an inactive root.
  GameObject* root = MakeDim(name, parent)->gameObject();
  MakePanel("Panel", root, UiRect::Centered(Style::popupWidth, height), Style::panel());
  root->SetActive(false);
  return root;
}

// The two end popups differ only in object name, title and colour. The END tag and the child names
// are the same in both, so code that fills in stars and score can treat them alike.
GameObject* EndPopup(const std::string& name, GameObject* parent, const std::string& title, Color colour) {
  GameObject* root = KitPopup(name, parent, 420);
  root->tag = "END";
  GameObject* panel = root->FindChild("Panel");
  Label("txt_title", panel, UiRect::TopLeft(0, 32, Style::popupWidth, 60), title, Style::titleSize, colour,
        TextAnchor::MiddleCenter, true);
  // A 360 wide row starting at 132 is centred in a 624 wide panel, as (624 - 360) / 2 = 132. A
  // change of Style::popupWidth means working this offset out again.
  StarRow(panel, UiRect::TopLeft(132, 120, 360, 110), 96);
  Label("txt_scoreTitle", panel, UiRect::TopLeft(0, 250, Style::popupWidth, 40), "SCORE", Style::smallSize,
        Style::textSecondary());
  Label("txt_score", panel, UiRect::TopLeft(0, 290, Style::popupWidth, 80), "0", Style::bigSize, Style::text(),
        TextAnchor::MiddleCenter, true);
  return root;
}

}  // namespace

void BuildMatch3Scene(const AppConfig& config) {
  MakeGameManagerObject(config);

  // --- the kit's objects that outlive the scene (copies from a later load remove themselves)
  GameObject* music = GameObject::New("BackgroundMusic");
  music->AddComponent<AudioSource>();
  music->AddComponent<BackgroundMusic>()->music = AudioClip::Create("match3_music", 48);
  GameObject* sounds = GameObject::New("SoundManager");
  sounds->AddComponent<AudioSource>();
  auto* sm = sounds->AddComponent<SoundManager>();
  for (const char* s : {"swap", "swap_back", "match", "cascade", "win", "time_up"})
    sm->clips.push_back(AudioClip::Create(s, 0.4f));
  GameObject::New("PuzzleMatchManager")->AddComponent<PuzzleMatchManager>();

  GameObject* camObj = GameObject::New("Main Camera");
  camObj->tag = "MainCamera";
  camObj->transform().localPosition = Vector3(0, 0, -10);
  auto* cam = camObj->AddComponent<Camera>();
  cam->orthographic = true;
  // Half the visible height in world units, so the view spans 12.8 from top to bottom. On a canvas
  // 1280 units high that makes 100 units per world unit, and the HUD's 396 end at 6.4 - 3.96 =
  // 2.44, just over the board's top edge. This size and kHudHeight have to change together.
  cam->orthographicSize = 6.4f;
  cam->backgroundColor = Style::background();

  // --- the board in the world
  GameObject* boardObj = GameObject::New("Board");
  GameObject* frame = Block("Frame", boardObj, Vector2(0, 0), Vector2(1, 1), Color::Hex("#17263C"), -30);
  GameObject* cells = GameObject::New("Cells", boardObj);
  GameObject* tiles = GameObject::New("Tiles", boardObj);
  // Burst stands outside the Board object and is switched off once set up: the board receives it
  // as burstTemplate, a pattern to work from, not an effect to show as it is.
  GameObject* burst = GameObject::New("Burst");
  Sparks(burst, Vector2(0, 0), Color::white(), 30)->startSize = 0.34f;
  burst->SetActive(false);

  // --- the UI
  Canvas* canvas = MakeCanvas("Canvas");
  GameObject* ui = canvas->gameObject();
  GameObject* hud = MakePanel("HUD", ui, UiRect::TopLeft(0, 0, 720, kHudHeight), Style::background())->gameObject();
  Label("txt_scoreTitle", hud, UiRect::TopLeft(24, 40, 220, 36), "SCORE", Style::smallSize, Style::textSecondary(),
        TextAnchor::MiddleLeft);
  Text* score = Label("txt_score", hud, UiRect::TopLeft(24, 76, 220, 70), "0", Style::bigSize, Style::text(),
                      TextAnchor::MiddleLeft, true);
  MakePanel("ProgressBar", hud, UiRect::TopLeft(24, 170, 220, 20), Style::disabled());
  // The fill has the bar's exact rect and is created after it, so it is drawn on top. fillAmount
  // uncovers it sideways: 0 shows nothing, 0.5 shows 110 of the 220 units.
  Image* fill = MakeImage("ProgressFill", hud, UiRect::TopLeft(24, 170, 220, 20), nullptr, Style::primary());
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Horizontal;
  fill->fillAmount = 0;
  fill->raycastTarget = false;
  GameObject* stars = StarRow(hud, UiRect::TopLeft(24, 200, 220, 60), 48);
  Text* limitTitle = Label("txt_limitTitle", hud, UiRect::TopLeft(240, 40, 240, 36), "Time", Style::smallSize,
                           Style::textSecondary());
  // This box is wider than its title's, x 220 to 500 against 240 to 480, but both are centred on
  // 360, the middle of the 720 wide HUD.
  Text* limit = Label("txt_limit", hud, UiRect::TopLeft(220, 70, 280, 230), "", Style::bigSize, Style::text(),
                      TextAnchor::MiddleCenter, true);
  Label("txt_goalsTitle", hud, UiRect::TopLeft(500, 40, 196, 36), "GOALS", Style::smallSize, Style::textSecondary(),
        TextAnchor::MiddleLeft);
  GameObject* goals = GoalRows("Goals", hud, UiRect::TopLeft(500, 84, 196, 240), 76);

  // Before play: a dim over the board, then the countdown disc.
  Image* bg = MakePanel("bg", ui, UiRect::Inset(0, kHudHeight, 0, 0), Color(0, 0, 0, 0.45f));
  Image* countdown = MakeImage("CountdownPanel", ui, UiRect::Centered(280, 280, 0, -120), DiscSprite(),
                               Style::primary());
  countdown->raycastTarget = false;
  // Disc and digits are siblings with the same rect, not parent and child. The text has to be
  // created second to be drawn over the disc, and each must be shown and hidden by itself.
  Text* countdownText = Label("Timer_Txt", ui, UiRect::Centered(280, 280, 0, -120), "3", 160, Style::primaryText(),
                              TextAnchor::MiddleCenter, true);
  countdown->gameObject()->SetActive(false);
  countdownText->gameObject()->SetActive(false);

  // Shown while a board with no move reshuffles; the clock holds meanwhile.
  GameObject* shuffle = MakePanel("GenerateCandy", ui, UiRect::Centered(Style::popupWidth, 120, 0, -120),
                                  Color(0.05f, 0.1f, 0.17f, 0.9f))->gameObject();
  shuffle->tag = "GENERATE_CANDY";
  // The notice takes no pointer hits, so it cannot be relied on to block moves on the board
  // beneath it.
  shuffle->GetComponent<Image>()->raycastTarget = false;
  Label("Text", shuffle, UiRect::Stretch(16), "No moves left: shuffling", Style::bodySize);
  shuffle->SetActive(false);

  // --- the kit's popups
  GameObject* popups = MakeRect("Popups", ui, UiRect::Stretch())->gameObject();
  GameObject* goalsPopup = KitPopup("LevelGoalsPopup", popups, 560);
  GameObject* gp = goalsPopup->FindChild("Panel");
  Label("txt_title", gp, UiRect::TopLeft(0, 32, Style::popupWidth, 60), "Level", Style::titleSize, Style::primary(),
        TextAnchor::MiddleCenter, true);
  Label("txt_subtitle", gp, UiRect::TopLeft(24, 100, 576, 80), "Reach the goals before the time runs out",
        Style::smallSize, Style::textSecondary());
  // The same builder as in the HUD, so the child names match. With a gap of 80 the last row ends
  // at 200 + 220 = 420, clear of the hint at 470.
  GoalRows("Goals", gp, UiRect::TopLeft(212, 200, 200, 240), 80);
  Label("txt_hint", gp, UiRect::TopLeft(24, 470, 576, 60), "Drag a gem onto its neighbour to swap",
        Style::smallSize, Style::textSecondary());
  GameObject* win = EndPopup("WinPopup", popups, "Level complete!", Style::primary());
  GameObject* outOfTime = EndPopup("OutOfTimePopup", popups, "Time's up!", Style::error());
  GameObject* message = KitPopup("MessagePopup", popups, 360);
  GameObject* mp = message->FindChild("Panel");
  Label("txt_message", mp, UiRect::TopLeft(24, 40, 576, 160), "", Style::bodySize);
  auto* ender = message->AddComponent<game_end>();
  // The listener tests this Ref on each click, so a click does nothing once game_end is gone. The
  // component sits on the popup's root, not on the button.
  Ref<game_end> enderRef(ender);
  MakeButton("BtnBack", mp, UiRect::TopLeft(112, 240, 400, 88), "Back")->onClick.AddListener([enderRef] {
    if (enderRef) enderRef->GAme_Over();
  });

  // Between the end and the hand-over: the final score along the bottom.
  GameObject* endUi = MakePanel("End_ui", ui, UiRect::TopLeft(48, 1060, Style::popupWidth, 160))->gameObject();
  Label("txt_title", endUi, UiRect::TopLeft(0, 16, Style::popupWidth, 40), "FINAL SCORE", Style::smallSize,
        Style::textSecondary());
  Text* endScore = Label("End_Scoretxt", endUi, UiRect::TopLeft(0, 60, Style::popupWidth, 80), "0", Style::bigSize,
                         Style::primary(), TextAnchor::MiddleCenter, true);
  endUi->SetActive(false);
  // Created after the HUD, the popups and the final score, so it is drawn over them once active.
  GameObject* overScreen = MakePanel("GameOverScreen", ui, UiRect::Stretch(), Style::background())->gameObject();
  overScreen->SetActive(false);

  // --- the session component, the ad managers and the game-over panels
  GameObject* session = GameObject::New("GameOverManager");
  // The ad managers and GameOver must both exist before the panels, because BuildGameOverPanels
  // takes them as arguments.
  AdManagers ads = MakeAdManagers(session);
  auto* gameOver = session->AddComponent<GameOver>();
  BuildGameOverPanels(ui, gameOver, ads);

  // --- the platform's components and the kit's controllers
  GameObject* control = GameObject::New("GameScene");
  // Added before the other controllers, since GameUi and GameBoard both store its pointer. It
  // receives the countdown's disc and text separately because they are separate objects.
  auto* f = control->AddComponent<fps>();
  f->Panel = countdown;
  f->Timer_Txt = countdownText;
  f->End_ui = endUi;
  f->bg = bg->gameObject();
  f->gameOverScreen = overScreen;
  f->gameOver_manager = gameOver;

  auto* gameUi = hud->AddComponent<GameUi>();
  gameUi->Time_Stop = f;
  gameUi->End_Scoretxt = endScore;
  gameUi->End_Timer = "00";
  gameUi->limitTitle = limitTitle;
  gameUi->limitText = limit;
  gameUi->scoreText = score;
  gameUi->progressFill = fill;
  // Pushed in name order, so an index in stars is also the star's place from the left. The names
  // must match those StarRow gives.
  for (int i = 0; i < 3; ++i)
    gameUi->stars.emplace_back(stars->FindChild("Star" + std::to_string(i))->GetComponent<Text>());
  gameUi->goalsRoot = goals;

  auto* board = boardObj->AddComponent<GameBoard>();
  board->Time_Stop = f;
  board->gameOver = gameOver;
  board->ui = gameUi;
  board->tileRoot = tiles;
  board->cellRoot = cells;
  board->frame = frame;
  board->burstTemplate = burst;
  board->generateCandy = shuffle;

  auto* scene = control->AddComponent<GameScene>();
  scene->board = board;
  scene->ui = gameUi;
  scene->levelGoalsPopup = goalsPopup;
  scene->winPopup = win;
  scene->outOfTimePopup = outOfTime;
  scene->messagePopup = message;
  // Board and scene point at each other, so this half of the link has to wait until the scene
  // component exists.
  board->scene = scene;
  goalsPopup->AddComponent<LevelGoalsPopup>()->scene = scene;
}

void RegisterMatch3Scene(Engine& engine, const AppConfig& config) {
  // The config is captured by value because the callback runs later, when the caller's object may
  // be gone. Each load builds from that same copy.
  engine.RegisterScene("CandyCrusher", [config](Scene&) { BuildMatch3Scene(config); });
}

}  // namespace arena
