/*
 * Sets up a tap-to-fly game as a tree of objects with their components, and registers that setup
 * under a scene name. The helpers at the top make one bar, obstacle, scenery tile or bird, and the
 * builder below them supplies positions, colours and tags. UI_Manager is made early because its
 * distance sets the obstacle spacing, while Hero is added last because it takes pointers to the
 * scenery, sounds, effects and end screen made before it. After this wiring the components share
 * the one UI_Manager and the one GameOver.
 */
#include "client/scenes/FlappyScene.h"

#include <string>

#include "client/games/arcade/flappy/Background.h"
#include "client/games/arcade/flappy/BlockFlappy.h"
#include "client/games/arcade/flappy/Destroy.h"
#include "client/games/arcade/flappy/Hero.h"
#include "client/games/arcade/flappy/Sounds.h"
#include "client/games/arcade/flappy/UI_Manager.h"
#include "client/results/GameOver.h"
#include "client/scenes/ArcadeSession.h"
#include "client/scenes/GameArt.h"
#include "client/scenes/Scenes.h"
#include "client/scenes/TextPop.h"
#include "engine/media/Audio.h"
#include "engine/media/Camera.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/ui/UiFactory.h"

namespace arena {

using namespace engine;
using namespace arena::flappy;

namespace {

// The world in units: the camera shows 4.5 x 8 around the origin, so the
// put-back point (x < -2.6) lies just past the left edge and the end height
// (y < -4.41) just below the bottom. The bird flies at x = -1.
constexpr float kHalfH = 4;
constexpr float kBirdX = -1;
// Negative because the world moves left past a bird that stays at kBirdX.
constexpr float kStartSpeed = -2.5f;
constexpr float kBarWidth = 0.7f;
constexpr float kGapCentre = -1.6f;  // below the obstacle's origin
// Wider than the 4.5 units in view, so two tiles side by side can cover the screen while one is
// leaving: at the start they span -2.5 to 7.5.
constexpr float kTileWidth = 5;
constexpr int kObstacles = 3;

const Color kSky = Color::Hex("#4F86C6");
const Color kHazard = Color::Hex("#FF5A5F");
const Color kHazardEdge = Color::Hex("#C8424A");

// One bar of an obstacle, its rounded end at `endY` facing the gap (`dir` -1
// for the upper bar, whose body goes up; +1 for the lower one).
void Bar(const char* name, GameObject* obstacle, float endY, float dir, Color colour) {
  // Longer than the 8 units in view, so the bar's far end stays off the screen. For an obstacle at
  // height 0 with a half gap of 1.35, the upper bar runs from -0.25 to 9.1, and the top edge of
  // the view is at 4.
  const float length = 9;
  GameObject* bar = GameObject::New(name, obstacle);
  const float r = kBarWidth / 2;
  // Backing off by the radius makes the tip of the cap, not the body, land on endY. Upper bar with
  // endY -0.25: the cap's centre is at -0.25 + 0.35 = 0.1 and the body's centre at 0.1 + 4.5 =
  // 4.6.
  const float bodyFrom = endY - dir * r;  // the body starts at the cap's centre
  const float centre = bodyFrom - dir * length / 2;
  Block("Body", bar, Vector2(0, centre), Vector2(kBarWidth, length), colour, 10);
  // A darker strip right of the middle for a rounded look; order 11 puts it over the body.
  Block("Edge", bar, Vector2(r * 0.55f, centre), Vector2(kBarWidth * 0.18f, length), kHazardEdge, 11);
  Disc("Cap", bar, Vector2(0, bodyFrom), kBarWidth, colour, 10);
  // The box and the circle repeat the drawn body and cap, so the bird hits the rounded end where
  // it is seen. Change the sizes in both places together.
  auto* box = bar->AddComponent<BoxCollider2D>();
  box->SetOffset(Vector2(0, centre));
  box->SetSize(Vector2(kBarWidth, length));
  auto* cap = bar->AddComponent<CircleCollider2D>();
  cap->SetOffset(Vector2(0, bodyFrom));
  cap->SetRadius(r);
}

// The origin is not in the gap: the gap's middle lies 1.6 below it, so an obstacle at height 1
// with a half gap of 1.35 is open from -1.95 to 0.75. The root carries the tag and the one body,
// and the bars and the pass are its children and move with it.
GameObject* Obstacle(const std::string& name, Vector2 at, float gapHalf, Color colour) {
  GameObject* o = GameObject::New(name);
  o->tag = "Block";
  o->transform().localPosition = Vector3(at.x, at.y, 0);
  o->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
  Bar("Top", o, kGapCentre + gapHalf, -1, colour);
  Bar("Bottom", o, kGapCentre - gapHalf, 1, colour);
  // The pass: a thin trigger across the gap at the obstacle's far side.
  GameObject* pass = GameObject::New("Pass", o);
  // Centred on the right edge of the bars, x = 0.35, which reaches the bird last as the obstacle
  // moves left. Its height is exactly the gap's, so it does not reach into the bars.
  auto* t = pass->AddComponent<BoxCollider2D>();
  t->SetIsTrigger(true);
  t->SetOffset(Vector2(kBarWidth / 2, kGapCentre));
  t->SetSize(Vector2(0.1f, gapHalf * 2));
  o->AddComponent<BlockFlappy>();
  return o;
}

// A scenery layer: two tiles side by side, each a kinematic body with the tag
// that sets its speed; `paint` adds a tile's shapes.
template <class Paint>
Background* Layer(const std::string& name, const char* tag, int index, Paint paint) {
  GameObject* g = GameObject::New(name);
  g->tag = tag;
  // Tile 0 sits at x = 0 and tile 1 at 5, so their edges meet at 2.5.
  g->transform().localPosition = Vector3(index * kTileWidth, 0, 0);
  auto* rb = g->AddComponent<Rigidbody2D>();
  rb->SetBodyType(RigidbodyType2D::Kinematic);
  // Smooths the drawn position between physics steps; without it the scrolling could look jerky.
  rb->SetInterpolation(RigidbodyInterpolation2D::Interpolate);
  paint(g, index);
  auto* b = g->AddComponent<Background>();
  // Must equal the width used for the placement above, or the tiles would no longer line up when
  // one is moved on.
  b->tileWidth = kTileWidth;
  return b;
}

GameObject* Bird() {
  GameObject* bird = GameObject::New("Bird");
  bird->tag = "Bird";
  bird->transform().localPosition = Vector3(kBirdX, 0.5f, 0);
  auto* rb = bird->AddComponent<Rigidbody2D>();
  rb->SetBodyType(RigidbodyType2D::Kinematic);  // until the first flap
  // Has no effect while the body is kinematic; it counts once the body turns dynamic.
  rb->SetGravityScale(2);
  rb->SetFreezeRotation(true);
  rb->SetInterpolation(RigidbodyInterpolation2D::Interpolate);
  // Checks the path between two steps, so a fast bird does not jump through a collider.
  rb->SetCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
  auto* col = bird->AddComponent<PolygonCollider2D>();
  std::vector<Vector2> outline;
  // An octagon turned by 22.5 degrees so that flat sides face up, down, left and right; the first
  // corner is at about (0.23, 0.10). Its radius of 0.25 is a little less than the drawn body's
  // 0.29, so a slight visual touch does not count as a hit.
  for (int i = 0; i < 8; ++i) {
    const float a = Mathf::PI / 4 * i + Mathf::PI / 8;
    outline.emplace_back(0.25f * std::cos(a), 0.25f * std::sin(a));
  }
  col->SetPoints(outline);
  // The look turns with the flight; the body under it does not.
  GameObject* look = GameObject::New("Look", bird);
  // Orders 15 to 18 keep the bird in front of the bars (10 and 11) and the ground (12 and 13).
  Disc("Body", look, Vector2(0, 0), 0.58f, Color::Hex("#FFB700"), 15);
  Disc("Belly", look, Vector2(0.03f, -0.1f), 0.34f, Color::Hex("#FFD466"), 16);
  GameObject* wing = Disc("Wing", look, Vector2(-0.1f, -0.01f), 0.3f, Color::Hex("#E09A00"), 17);
  // Replaces the round scale set by Disc to make an oval.
  wing->transform().localScale = Vector3(0.32f, 0.2f, 1);
  Disc("Eye", look, Vector2(0.13f, 0.1f), 0.2f, Color::white(), 17);
  Disc("Pupil", look, Vector2(0.16f, 0.1f), 0.09f, Color::Hex("#0E1A2B"), 18);
  GameObject* beak = Block("Beak", look, Vector2(0.31f, -0.03f), Vector2(0.17f, 0.17f), Color::Hex("#FF7A1A"), 16);
  // Turns the square into a diamond whose right corner, at about 0.31 + 0.12 = 0.43, sticks out
  // past the body's edge at 0.29.
  beak->transform().localRotation = Quaternion::Euler(0, 0, 45);
  return bird;
}

}  // namespace

void BuildFlappyScene(const AppConfig& config) {
  MakeGameManagerObject(config);

  GameObject* camObj = GameObject::New("Main Camera");
  camObj->tag = "MainCamera";
  camObj->transform().localPosition = Vector3(0, 0, -10);
  auto* cam = camObj->AddComponent<Camera>();
  cam->orthographic = true;
  // Half the visible height, so 4 gives the 8 units the layout relies on.
  cam->orthographicSize = kHalfH;
  cam->backgroundColor = kSky;

  // --- the state, the sounds and the session component
  GameObject* uiObj = GameObject::New("UI_Manager");
  uiObj->tag = "ui";
  auto* ui = uiObj->AddComponent<UI_Manager>();
  ui->Scroll_Speed = kStartSpeed;
  GameObject* soundsObj = GameObject::New("Sounds");
  auto* sounds = soundsObj->AddComponent<Sounds>();
  // Gives each sound its own source under "Sounds", so one can play while another is still
  // sounding. The clip's name is the object's with a prefix: "flap" becomes "flappy_flap".
  auto source = [&](const char* name, float length) {
    auto* s = GameObject::New(name, soundsObj)->AddComponent<AudioSource>();
    s->clip = AudioClip::Create(std::string("flappy_") + name, length);
    return s;
  };
  sounds->flap = source("flap", 0.2f);
  sounds->hit = source("hit", 0.6f);
  sounds->points = source("points", 0.4f);
  ui->au = sounds;

  // --- scenery, far to near: stars, clouds, hills, then the ground
  auto stars = [](GameObject* tile, int index) {
    // The remainders scatter the stars without random numbers, so the sky is the same each time.
    // In tile 0, star 2 gets x = -2.3 + 1.1 + 0.17 * 4 = -0.52 and y = 1.2 + 0.45 * 4 = 3.
    for (int i = 0; i < 9; ++i) {
      const float x = -2.3f + 0.55f * i + 0.17f * ((i * 7 + index * 3) % 5);
      const float y = 1.2f + 0.45f * ((i * 5 + index) % 6);
      Disc("Star" + std::to_string(i), tile, Vector2(x, y), 0.06f + 0.03f * (i % 3), Color(1, 1, 1, 0.75f), 1);
    }
  };
  auto clouds = [](GameObject* tile, int index) {
    const Color c(1, 1, 1, 0.85f);
    for (int k = 0; k < 2; ++k) {
      // The first cloud is high on the left, the second lower on the right; the index shifts both
      // so that the two tiles differ.
      const float x = -1.4f + 2.6f * k + 0.4f * index, y = 2.4f - 1.6f * k + 0.3f * index;
      Disc("Puff" + std::to_string(k) + "a", tile, Vector2(x, y), 0.9f, c, 2);
      Disc("Puff" + std::to_string(k) + "b", tile, Vector2(x + 0.5f, y + 0.2f), 1.1f, c, 2);
      Disc("Puff" + std::to_string(k) + "c", tile, Vector2(x + 1.0f, y), 0.8f, c, 2);
    }
  };
  auto hills = [](GameObject* tile, int) {
    // The discs are centred at -3.6, below the grass top at -3.38, so just their upper parts show
    // as hills. The ground's higher order covers the rest.
    for (int k = 0; k < 4; ++k)
      Disc("Hill" + std::to_string(k), tile, Vector2(-2.5f + 1.6f * k, -3.6f), 2.6f - 0.4f * (k % 2),
           k % 2 ? Color::Hex("#2E4A75") : Color::Hex("#22375A"), 3);
  };
  auto ground = [](GameObject* tile, int) {
    // The extra 0.02 makes neighbouring tiles overlap slightly and hides the seam. The ground is
    // drawn without a collider.
    Block("Soil", tile, Vector2(0, -3.75f), Vector2(kTileWidth + 0.02f, 0.6f), Color::Hex("#17263C"), 12);
    Block("Grass", tile, Vector2(0, -3.43f), Vector2(kTileWidth + 0.02f, 0.1f), Color::Hex("#18C244"), 13);
    // Stripes are one unit apart, also across the seam: the last is at 2 and the next tile's first
    // at 5 - 2 = 3.
    for (int i = 0; i < 5; ++i)
      Block("Stripe" + std::to_string(i), tile, Vector2(-2.0f + i, -3.8f), Vector2(0.45f, 0.1f),
            Color::Hex("#22375A"), 13);
  };
  Background* star1 = Layer("star_1", "star", 0, stars);
  Background* star2 = Layer("star_2", "star", 1, stars);
  Background* sky1 = Layer("sky_1", "Scenery1", 0, clouds);
  Background* sky2 = Layer("sky_2", "Scenery1", 1, clouds);
  Background* bg1 = Layer("bg_1", "Scenery", 0, hills);
  Background* bg2 = Layer("bg_2", "Scenery", 1, hills);
  // The returned pointers are dropped because Hero takes none for the ground.
  Layer("ground_1", "grounded", 0, ground);
  Layer("ground_2", "grounded", 1, ground);

  // --- obstacles: three in play, evenly spread over the way back to the right,
  // and the two extras that the zone by the left edge swaps in
  const float spacing = (ui->distance - BlockFlappy::kLeaveX) / kObstacles;
  // An obstacle travels from distance to kLeaveX before it goes back, so a third of that way
  // between neighbours keeps the intervals equal after a return too. The first starts at x = 3,
  // outside the right edge at 2.25.
  for (int i = 0; i < kObstacles; ++i)
    Obstacle("Obstacle" + std::to_string(i),
             Vector2(3.0f + spacing * i, Random::Range(BlockFlappy::kLowest, BlockFlappy::kHighest)), 1.35f, kHazard);
  // These have a narrower gap, 2.4 units instead of 2.7. They also carry a Background component,
  // which the three regular obstacles lack, and Hero is given that component.
  GameObject* extra1 = Obstacle("Block_1", Vector2(5, 0), 1.2f, kHazard);
  GameObject* extra2 = Obstacle("Block_2", Vector2(5, 0), 1.2f, kHazard);
  Background* extraLayer1 = extra1->AddComponent<Background>();
  Background* extraLayer2 = extra2->AddComponent<Background>();
  extra1->SetActive(false);
  extra2->SetActive(false);
  GameObject* zone = GameObject::New("DestroyZone");
  // Spans -2.5 to -2.4, hidden beyond the left edge at -2.25; the height of 30 catches obstacles
  // however high or low they are.
  zone->transform().localPosition = Vector3(-2.45f, 0, 0);
  auto* zoneCol = zone->AddComponent<BoxCollider2D>();
  zoneCol->SetIsTrigger(true);
  zoneCol->SetSize(Vector2(0.1f, 30));
  auto* swap = zone->AddComponent<flappy::Destroy>();
  swap->Block_1 = extra1;
  swap->Block_2 = extra2;

  // --- the bird, its trail and the crash effect's template
  GameObject* bird = Bird();
  // A child of the bird and not of "Look", so the trail does not turn with the flight. At 14
  // particles a second living 0.45 s, about six show at once.
  GameObject* trail = GameObject::New("Particle_Sys", bird);
  trail->transform().localPosition = Vector3(-0.28f, 0, 0);
  auto* ps = trail->AddComponent<ParticleSystem>();
  ps->loop = true;
  ps->emissionRate = 14;
  ps->startLifetime = 0.45f;
  ps->startSpeed = 0.4f;
  ps->startSize = 0.14f;
  ps->endSize = 0.03f;
  ps->startColor = Color(1, 1, 1, 0.6f);
  ps->endColor = Color(1, 1, 1, 0);
  GameObject* hitFx = GameObject::New("HitEffect");
  Sparks(hitFx, Vector2(0, 0), Color::Hex("#FFB700"), 36);
  Sparks(hitFx, Vector2(0, 0), kHazard, 20);
  // Kept off so the sparks do not burst when the scene starts.
  hitFx->SetActive(false);

  // --- the UI: the touch area under everything, the score, the how-to, the end screen
  Canvas* canvas = MakeCanvas("Canvas");
  GameObject* root = canvas->gameObject();
  // Fully transparent, yet there to take taps. It is made first so that the later elements lie
  // over it.
  MakePanel("TapArea", root, UiRect::Stretch(), Color(0, 0, 0, 0));
  Text* score = MakeText("txt_score", root, UiRect::TopLeft(24, 24, 300, 96), "0", Style::bigSize, Style::text(),
                         TextAnchor::MiddleLeft);
  score->SetBold(true);
  score->gameObject()->AddComponent<TextPop>();
  ui->txt_score = score;
  Image* tutorialBack = MakePanel("Tutorial", root, UiRect::Centered(560, 150, 0, 260), Color(0.05f, 0.1f, 0.17f, 0.7f));
  // Lets a tap on the how-to panel go through to the tap area.
  tutorialBack->raycastTarget = false;
  MakeText("Text", tutorialBack->gameObject(), UiRect::Stretch(16), "Tap to flap through the gaps", Style::bodySize,
           Style::text(), TextAnchor::MiddleCenter);
  Text* tap = MakeText("TAP", root, UiRect::Centered(400, 80, 0, -260), "TAP", Style::bigSize, Style::primary(),
                       TextAnchor::MiddleCenter);
  tap->SetBold(true);
  // Built after the score and the hints so that the end screen covers them.
  const ArcadeSession session = BuildArcadeSession(root);
  GameObject* endScreen = session.endScreen;
  GameOver* gameOver = session.gameOver;
  ui->gameOver = gameOver;

  auto* hero = bird->AddComponent<Hero>();
  hero->rb2d_Col = bird->GetComponent<PolygonCollider2D>();
  hero->ui = ui;
  hero->sky_1 = sky1;
  hero->sky_2 = sky2;
  hero->bg_1 = bg1;
  hero->bg_2 = bg2;
  hero->star_1 = star1;
  hero->star_2 = star2;
  // Here Block_1 and Block_2 are the Background components; the swap zone's fields of the same
  // names hold the objects themselves.
  hero->Block_1 = extraLayer1;
  hero->Block_2 = extraLayer2;
  hero->hit = hitFx;
  hero->Particle_Sys = trail;
  hero->Tutorial = tutorialBack->gameObject();
  hero->TAP = tap;
  hero->gameOverScreen = endScreen;
  hero->audio = sounds;
  hero->gameOver_manager = gameOver;
  // Closes the loop: Hero and UI_Manager now point at each other, and both hold the same GameOver.
  ui->Player = hero;
}

// The closure keeps its own copy of config, so the scene can be built long after the caller's
// object is gone.
void RegisterFlappyScene(Engine& engine, const AppConfig& config) {
  engine.RegisterScene("FlappyScene", [config](Scene&) { BuildFlappyScene(config); });
}

}  // namespace arena
