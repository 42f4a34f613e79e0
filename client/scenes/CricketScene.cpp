/*
 * Builds the cricket game's world and interface in code and registers it as three scenes: a
 * contest, a battle against a bot and a live battle. BuildCricketField makes the physics layers,
 * camera, scoring zones, stumps, bat, ball template and placement, and leaves the scoring scripts
 * to a callback. BuildCricketScene supplies that callback, adds the machine's script, effects, HUD
 * and panels, then wires them into Game. The machine, the session component and the bot point back
 * at Game, so those links are set only once Game exists.
 */
#include "client/scenes/CricketScene.h"

#include <cmath>

#include "client/games/cricket/BallMachine.h"
#include "client/games/cricket/BatControl.h"
#include "client/games/cricket/Game.h"
#include "client/games/cricket/RunZones.h"
#include "client/games/cricket/SceneScripts.h"
#include "client/results/GameOver.h"
#include "client/scenes/GameArt.h"
#include "client/scenes/GameOverPanels.h"
#include "client/scenes/AdObjects.h"
#include "client/scenes/Scenes.h"
#include "client/social/ScoreUpdaterBot.h"
#include "engine/media/Audio.h"
#include "engine/media/Camera.h"
#include "engine/media/ParticleSystem.h"
#include "engine/ui/UiFactory.h"

namespace arena {

using namespace engine;

namespace {

// The field in world units: the camera shows 12.8 x 7.2 around the origin,
// the ground's top is at y = -2.6, the batsman stands left, the machine right.
constexpr float kGround = -2.6f;
// Half the view's height, which is what an orthographic camera's size means: 2 x 3.6 = 7.2 units,
// and 12.8 across at 16:9. Walls, sky and sky strips are placed by literal numbers to end at 3.6,
// so they must move if this changes.
constexpr float kHalfH = 3.6f;

// A red ball with a white seam, so its spin shows.
SpritePtr BallSprite() {
  // Held weakly, so the sprite is shared while something still uses it and is freed with its last
  // user. After that the lock fails and the next call draws it again.
  static std::weak_ptr<Sprite> cached;
  if (auto s = cached.lock()) return s;
  // The seam is tested first and stops at d = 27, so the dark rim from 27 to 30 stays unbroken.
  // Whatever neither test catches is plain red.
  auto s = RoundSprite("ball", [](float dx, float d) {
    if (std::fabs(dx) < 3.5f && d < 27) return Color::white();
    if (d > 27 && d < 30) return Color::Hex("#9E1B2C");
    return Color::Hex("#D7263D");
  });
  cached = s;
  return s;
}

// A static zone collider with its own flat sprite (what flashes).
GameObject* Zone(const std::string& name, const char* tag, Vector2 centre, Vector2 size, Color colour) {
  // No parent, so centre and size are world units.
  GameObject* g = Block(name, nullptr, centre, size, colour, 1);
  g->tag = tag;
  g->AddComponent<BoxCollider2D>();
  return g;
}

// Makes a score effect with an empty text, switched off until it is played. The caller keeps the
// ScoreVFX and reaches the object through it.
ScoreVFX* FloatingScore(const std::string& name, Color colour) {
  GameObject* g = GameObject::New(name);
  auto* fx = g->AddComponent<ScoreVFX>();
  fx->scale = {0.7f, 1.3f};
  WorldText("Text", g, Vector2(0, 0.3f), "", 56, colour, TextAnchor::MiddleCenter, 30);
  g->SetActive(false);
  return fx;
}

// Makes a hidden banner just above the middle of the view. The text has the higher order, 30
// against the band's 25, so the band backs it and doesn't cover it.
GameObject* Banner(const std::string& name, const std::string& text, Color colour) {
  GameObject* g = GameObject::New(name);
  g->transform().localPosition = Vector3(0, 0.8f, 0);
  Sparks(g, Vector2(0, 0), colour, 40);
  Block("Band", g, Vector2(0, 0), Vector2(5.2f, 1.3f), Color(0.05f, 0.1f, 0.17f, 0.85f), 25);
  WorldText("Text", g, Vector2(0, 0), text, 96, colour, TextAnchor::MiddleCenter, 30);
  g->SetActive(false);
  return g;
}

Text* Label(const std::string& name, GameObject* parent, const UiRect& r, const std::string& text, int size,
            Color colour = Style::text(), TextAnchor a = TextAnchor::MiddleCenter) {
  Text* t = MakeText(name, parent, r, text, size, colour, a);
  return t;
}

// The batsman's parts: names, places and sizes, and their colours.
const char* const kParts[] = {"Shadow", "Legs",   "Pads", "Shirt",  "Stripe", "Arms",
                              "Gloves", "Collar", "Head", "Helmet", "Visor",  "Shoes"};
// kParts, kAt, kSize and KitColour share one index, 0 to 11. A new part needs an entry in each,
// and the loops' literal 12 must grow with them. Inserting one in the middle also shifts the
// indices tested by number: 0 shadow, 3 shirt, 5 arms, 8 head, 9 helmet.
const Vector2 kAt[] = {{0, 0.02f},     {0, 0.4f},  {0.05f, 0.3f}, {0, 1.05f}, {0, 1.05f},     {0.25f, 1.15f},
                       {0.35f, 1.25f}, {0, 1.42f}, {0, 1.62f},    {0, 1.72f}, {0.12f, 1.64f}, {0.02f, 0.05f}};
const Vector2 kSize[] = {{0.9f, 0.06f},  {0.34f, 0.8f},  {0.4f, 0.55f},  {0.5f, 0.7f},  {0.5f, 0.08f},  {0.4f, 0.16f},
                         {0.16f, 0.16f}, {0.22f, 0.06f}, {0.34f, 0.34f}, {0.4f, 0.22f}, {0.14f, 0.16f}, {0.46f, 0.1f}};
// The index is not checked: it must be 0 to 11. The table is built once, on the first call.
Color KitColour(int i) {
  static const Color colours[] = {Color(0, 0, 0, 0.25f), Color::Hex("#F4F4F4"), Color::Hex("#FFFFFF"),
                                  Color::Hex("#FFB700"), Color::Hex("#0E1A2B"), Color::Hex("#FFB700"),
                                  Color::Hex("#FFFFFF"), Color::Hex("#0E1A2B"), Color::Hex("#C68642"),
                                  Color::Hex("#2E4A75"), Color::Hex("#A9B6C8"), Color::Hex("#17263C")};
  return colours[i];
}

}  // namespace

// Calls makeZone once for each scoring zone with its runs (1, 2, 4, 6, or 0 for out) and the
// banner to show, or null. The caller attaches whatever script does the scoring. The returned
// handles are for further wiring: f.machine, for one, is still a bare object with no bowling
// script.
CricketField BuildCricketField(const CricketZoneMaker& makeZone, const CricketGround& layout) {
  CricketField f;
  Physics2D::SetGravity(Vector2(0, -9.81f));
  // Covers every pairing of the two ball layers, so balls never knock each other off course.
  for (int a : {kLayerBallInFlight, kLayerBallLive})
    for (int b : {kLayerBallInFlight, kLayerBallLive}) Physics2D::IgnoreLayerCollision(a, b);
  // A ball fresh from the machine passes through the bat. It can be hit only once it is on the
  // live layer, which is the business of the activation area below.
  Physics2D::IgnoreLayerCollision(kLayerBallInFlight, kLayerBat);
  // The touch area ignores all 32 layers, since it is there for pointer input and not for
  // contacts. The bat keeps a single partner, the live ball, so its swing is not stopped by the
  // ground or the stumps.
  for (int l = 0; l < 32; ++l) {
    Physics2D::IgnoreLayerCollision(kLayerTouch, l);
    if (l != kLayerBallLive) Physics2D::IgnoreLayerCollision(kLayerBat, l);
  }

  GameObject* camObj = GameObject::New("Main Camera");
  camObj->tag = "MainCamera";
  camObj->transform().localPosition = Vector3(0, 0, -10);
  auto* cam = camObj->AddComponent<Camera>();
  f.camera = cam;
  cam->orthographic = true;
  cam->orthographicSize = kHalfH;
  cam->backgroundColor = Color::Hex("#6FA8DC");

  // --- scenery: sky, stands, the far boundary, grass and the pitch strip
  GameObject* scenery = GameObject::New("Scenery");
  // Spans y = -2.4 to 3.6, the top of the view. The stands and the outfield, drawn later, cover
  // its lower edge. The renderer is handed out so that a caller can change the sky.
  f.sky = Block("Sky", scenery, Vector2(0, 0.6f), Vector2(12.8f, 6.0f), Color::Hex("#6FA8DC"), -20)
              ->GetComponent<SpriteRenderer>();
  Block("Stands", scenery, Vector2(0, -1.2f), Vector2(12.8f, 1.6f), Color::Hex("#2E4A75"), -15);
  // Sixteen heads 0.8 apart, from x = -6.0 to -6.0 + 15 x 0.8 = 6.0. Odd ones sit 0.35 lower,
  // which gives two staggered rows.
  for (int i = 0; i < 16; ++i)
    Disc("Crowd" + std::to_string(i), scenery, Vector2(-6.0f + i * 0.8f, -0.55f - (i % 2) * 0.35f), 0.34f,
         i % 3 == 0 ? Color::Hex("#FFB700") : (i % 3 == 1 ? Color::Hex("#A9B6C8") : Color::Hex("#17263C")), -14);
  Block("Outfield", scenery, Vector2(0, -2.2f), Vector2(12.8f, 0.8f), Color::Hex("#1E7B45"), -12);
  Block("Pitch", scenery, Vector2(-0.8f, -2.55f), Vector2(8.6f, 0.14f), Color::Hex("#D9B77A"), 2);
  Block("Crease", scenery, Vector2(-4.55f, -2.55f), Vector2(0.06f, 0.16f), Color::white(), 3);
  Block("CreaseFar", scenery, Vector2(2.4f, -2.55f), Vector2(0.06f, 0.16f), Color::white(), 3);

  // --- zones: the ground near the bat scores one, far ground two, the low
  // boundary board four, the high stands and the sky six; behind the batsman is out.
  f.fourBanner = Banner("FourBanner", "FOUR!", Color::Hex("#88FF00"));
  f.sixBanner = Banner("SixBanner", "SIX!", Color::Hex("#FFB700"));
  // Makes a strip one unit deep whose top is exactly kGround: centred at -3.1, it spans -3.6 to
  // -2.6. All strips thus lie level and a ball can roll from one to the next.
  auto ground = [](const std::string& name, const char* tag, float from, float to, Color colour) {
    return Zone(name, tag, Vector2((from + to) / 2, kGround - 0.5f), Vector2(to - from, 1.0f), colour);
  };
  std::vector<GameObject*> grounds;
  // Fills the field left of the scoring ground, if there is room. It joins the list for sound and
  // surface but is never given to makeZone, so landing here scores nothing. With oneFrom at -6.4
  // the strip would have no width, hence the test.
  if (layout.oneFrom > -6.4f)
    grounds.push_back(ground("Ground", "Untagged", -6.4f, layout.oneFrom, Color::Hex("#2E8B57")));
  GameObject* one = ground("ZoneOne", "one", layout.oneFrom, layout.twoFrom, Color::Hex("#2E8B57"));
  GameObject* two = ground("ZoneTwo", "two", layout.twoFrom, 6.4f, Color::Hex("#267A4B"));
  makeZone(one, 1, nullptr);
  makeZone(two, 2, nullptr);
  grounds.push_back(one);
  grounds.push_back(two);
  // Each strip of ground, scoring or not, gets the same bounce sound and surface, so the ball
  // behaves alike wherever it lands.
  for (GameObject* z : grounds) {
    z->AddComponent<AudioSource>();
    auto* e = z->AddComponent<BallSoundEmitter>();
    e->sound = AudioClip::Create("ball_bounce", 0.2f);
    z->GetComponent<BoxCollider2D>()->SetSharedMaterial({0.4f, 0.55f});
  }
  // The walls at the screen's edges are clear until a ball flashes them: drawn,
  // they would bar the field and cover the HUD.
  const Color clear(0, 0, 0, 0);
  // Stands on the ground at the right edge: x = 6.0 to 6.4, and y = -2.6 up to 0.
  makeZone(Zone("ZoneFour", "four", Vector2(6.2f, kGround + 1.3f), Vector2(0.4f, 2.6f), clear), 4, f.fourBanner);
  f.zoneSix = Zone("ZoneSix", "six", Vector2(6.2f, 2.05f), Vector2(0.4f, 3.1f), clear);
  // The two strips along the top meet at x = -3.2. This one runs from there to 6.4 and counts six;
  // ZoneOutSky takes -6.4 to -3.2, over and behind the batsman, and counts as out.
  f.zoneSixSky = Zone("ZoneSixSky", "six", Vector2(1.6f, 3.5f), Vector2(9.6f, 0.2f), clear);
  makeZone(f.zoneSix, 6, f.sixBanner);
  makeZone(f.zoneSixSky, 6, f.sixBanner);
  // Reaches from y = -2.8, a little under the ground's top, to 3.6, so no ball can roll out
  // beneath it.
  makeZone(Zone("ZoneOut", "out", Vector2(-6.2f, 0.4f), Vector2(0.4f, 6.4f), clear), 0, nullptr);
  makeZone(Zone("ZoneOutSky", "out", Vector2(-4.8f, 3.5f), Vector2(3.2f, 0.2f), clear), 0, nullptr);

  // --- stumps: tagged out, so a ball that beats the bat is bowled
  GameObject* stumps = GameObject::New("Stumps");
  stumps->tag = "out";
  // Half the collider's 0.76 height above the ground, so the stumps stand on it, from -2.6 to
  // -1.84.
  stumps->transform().localPosition = Vector3(-5.3f, kGround + 0.38f, 0);
  stumps->AddComponent<BoxCollider2D>()->SetSize(Vector2(0.32f, 0.76f));
  makeZone(stumps, 0, nullptr);
  auto* am = stumps->AddComponent<Animator>();
  am->AddState("Standing", 1, true);
  am->AddState("Fallen", 0.6f, false);
  am->SetDefaultState("Standing");
  // The WICKET flag alone drives both directions: setting it drops the stumps and clearing it
  // stands them up again for the next ball. The state and flag names are matched as strings, so
  // they must agree here and wherever the flag is set.
  am->AddTransition({"Standing", "Fallen", {{Animator::Condition::If, "WICKET"}}});
  am->AddTransition({"Fallen", "Standing", {{Animator::Condition::IfNot, "WICKET"}}});
  am->SetBool("WICKET", false);
  stumps->AddComponent<WICKET>()->AM = am;
  auto* fall = stumps->AddComponent<StumpsFall>();
  fall->AM = am;
  // Each stump is an empty object at the stump's foot, with the wood drawn 0.38 above it. Turning
  // the object therefore tips the stump about its base and not about its middle.
  for (int i = 0; i < 3; ++i) {
    GameObject* s = GameObject::New("Stump" + std::to_string(i), stumps);
    s->transform().localPosition = Vector3(-0.11f + 0.11f * i, -0.38f, 0);
    Block("Wood", s, Vector2(0, 0.38f), Vector2(0.05f, 0.76f), Color::Hex("#F2E2C4"), 6);
    fall->stumps.emplace_back(s);
  }
  // At x = -0.055 and 0.055, each bail bridges the gap between two neighbouring stumps, just above
  // their tops.
  for (int i = 0; i < 2; ++i)
    fall->bails.emplace_back(Block("Bail" + std::to_string(i), stumps, Vector2(-0.055f + 0.11f * i, 0.4f),
                                   Vector2(0.12f, 0.04f), Color::Hex("#FFB700"), 7));

  // The area near the batsman where balls become live for the bat.
  GameObject* activation = GameObject::New("BallActivation");
  // Covers x = -6.3 to -0.9 and y = -2.7 to 0.7. The bat, 1.04 long and hinged at x = -4.15,
  // reaches to about -3.11, so a ball coming from the right is inside the area some two units
  // before it can be hit.
  activation->transform().localPosition = Vector3(-3.6f, -1.0f, 0);
  auto* act = activation->AddComponent<BoxCollider2D>();
  act->SetSize(Vector2(5.4f, 3.4f));
  // A trigger, so balls pass through it and are not deflected.
  act->SetIsTrigger(true);
  // A layer mask with one bit set, not the layer's number.
  activation->AddComponent<BallActivationTrigger>()->targetLayer = 1 << kLayerBallLive;

  // --- the field's placement: the batsman and the machine 3500 field units apart
  GameObject* field = GameObject::New("Field");
  // One field unit is 0.002 world units, so 500 make one; that is why heights below are multiplied
  // by 500. player_pos at -2100 lands at x = -4.2 and the machine at 1400 lands at 2.8, which is
  // 3500 x 0.002 = 7 units apart.
  field->transform().localScale = Vector3(0.002f, 0.002f, 1);
  GameObject* playerPos = GameObject::New("player_pos", field);
  playerPos->transform().localPosition = Vector3(-2100, (kGround + 1.2f) * 500, 0);
  GameObject* machineObj = GameObject::New("BallMachine", field);
  machineObj->transform().localPosition = Vector3(1400, (kGround + 0.42f) * 500, 0);
  f.machine = machineObj;
  f.playerPos = playerPos;
  // The machine's look: a stand, a drum and a turning wheel.
  GameObject* look = GameObject::New("MachineLook");
  // Kept outside Field so that its parts can be sized in world units. Its x must match the
  // machine's scaled position, 2.8, or balls would appear away from the drawing.
  look->transform().localPosition = Vector3(2.8f, kGround, 0);
  Block("Stand", look, Vector2(0.1f, 0.8f), Vector2(0.14f, 1.6f), Color::Hex("#A9B6C8"), 4);
  Block("Foot", look, Vector2(0.1f, 0.04f), Vector2(0.6f, 0.08f), Color::Hex("#A9B6C8"), 4);
  Block("Drum", look, Vector2(0.2f, 1.75f), Vector2(0.8f, 0.34f), Color::Hex("#FF5A5F"), 5);
  Block("Mouth", look, Vector2(-0.22f, 1.75f), Vector2(0.12f, 0.2f), Color::Hex("#0E1A2B"), 6);
  GameObject* wheel = Disc("Wheel", look, Vector2(0.35f, 1.75f), 0.4f, Color::Hex("#0E1A2B"), 6);
  wheel->AddComponent<Roate_hELI>()->Speed = 540;
  // A plain disc looks the same at every angle; the spoke is what makes the turning visible.
  Block("Spoke", wheel, Vector2(0, 0), Vector2(0.9f, 0.15f), Color::Hex("#A9B6C8"), 7);

  // --- the ball template
  GameObject* ballObj = GameObject::New("Ball");
  ballObj->tag = "ball";
  ballObj->layer = kLayerBallInFlight;
  ballObj->transform().localScale = Vector3(0.18f, 0.18f, 1);
  auto* ballBody = ballObj->AddComponent<Rigidbody2D>();
  // The bat is only 0.16 wide and the sky strips 0.2 thick. With discrete detection a fast ball
  // could be on one side at one physics step and past them at the next, without a contact. The bat
  // uses the same mode.
  ballBody->SetCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
  ballBody->SetInterpolation(RigidbodyInterpolation2D::Interpolate);
  ballBody->SetAngularDrag(0.2f);
  auto* ballCol = ballObj->AddComponent<CircleCollider2D>();
  ballCol->SetDensity(2);
  ballCol->SetSharedMaterial({0.3f, 0.55f});
  auto* ballLook = ballObj->AddComponent<SpriteRenderer>();
  ballLook->sprite = BallSprite();
  ballLook->sortingOrder = 12;
  // Switched off, so the template itself neither falls nor shows.
  ballObj->SetActive(false);
  f.ball = ballBody;

  // --- the batsman and the bat on its hinge
  GameObject* man = GameObject::New("Batsman");
  man->transform().localPosition = Vector3(-4.3f, kGround, 0);
  for (int i = 0; i < 12; ++i) {
    GameObject* p = i == 8 || i == 0 ? Disc(kParts[i], man, kAt[i], kSize[i].x, KitColour(i), 8)
                                     : Block(kParts[i], man, kAt[i], kSize[i], KitColour(i), 8);
    // Disc takes a single diameter, so the shadow comes out round and is flattened here to 0.9 x
    // 0.06. The head stays a circle.
    if (i == 0) p->transform().localScale = Vector3(kSize[i].x, kSize[i].y, 1);
  }
  // The hands, at (-4.15, -1.38). The bat's centre is put 0.52 below, and the hinge's anchor is
  // 0.52 above that centre, so the two anchors coincide from the start and the joint has no error
  // to pull out. Hanging straight down, the bat ends at -2.42, clear of the ground at -2.6.
  const Vector2 pivot(-4.15f, kGround + 1.22f);
  GameObject* bat = GameObject::New("Bat");
  bat->tag = "bat";
  bat->layer = kLayerBat;
  bat->transform().localPosition = Vector3(pivot.x, pivot.y - 0.52f, 0);
  auto* batBody = bat->AddComponent<Rigidbody2D>();
  // Without gravity the bat does not swing like a pendulum on its hinge, and its motion is left to
  // BatControl.
  batBody->SetGravityScale(0);
  batBody->SetMass(3);
  batBody->SetCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
  batBody->SetInterpolation(RigidbodyInterpolation2D::Interpolate);
  auto* batCol = bat->AddComponent<BoxCollider2D>();
  batCol->SetSize(Vector2(0.16f, 1.04f));
  batCol->SetSharedMaterial({0.2f, 0.6f});
  auto* hinge = bat->AddComponent<HingeJoint2D>();
  hinge->SetAnchor(Vector2(0, 0.52f));
  hinge->SetConnectedAnchor(pivot);
  // Keeps the connected anchor at the pivot set above, instead of letting the joint work one out.
  hinge->SetAutoConfigureConnectedAnchor(false);
  hinge->SetUseLimits(true);
  hinge->SetLimits({-65, 115});
  // The three blocks are only the look. Contact uses the single box on the bat itself, so changing
  // them doesn't change how the ball is hit.
  Block("Blade", bat, Vector2(0, -0.1f), Vector2(0.16f, 0.8f), Color::Hex("#E8C07A"), 10);
  Block("Edge", bat, Vector2(0.06f, -0.1f), Vector2(0.04f, 0.8f), Color::Hex("#C79A52"), 11);
  Block("Handle", bat, Vector2(0, 0.4f), Vector2(0.07f, 0.26f), Color::Hex("#17263C"), 10);

  auto* batControl = man->AddComponent<BatControl>();
  f.man = man;
  f.bat = batControl;
  f.stumpsAnimator = am;
  batControl->controlObject = batBody;
  batControl->maxSpeed = 10;
  GameObject* touch = GameObject::New("BatTouchArea");
  touch->layer = kLayerTouch;
  // Centred below the hands, so a press anywhere near it starts a forward swing.
  touch->transform().localPosition = Vector3(-2.6f, -2.0f, 0);
  auto* touchCol = touch->AddComponent<BoxCollider2D>();
  // With its centre at (-2.6, -2.0) it takes presses from x = -6.4 to 1.2 and up to y = 1.6.
  touchCol->SetSize(Vector2(7.6f, 7.2f));
  touchCol->SetIsTrigger(true);
  touch->AddComponent<BatPointer>()->bat = batControl;

  return f;
}

void BuildCricketScene(const AppConfig& config, CricketSceneKind kind) {
  MakeGameManagerObject(config);
  const bool battle = kind != CricketSceneKind::Contest;

  // The platform zones report runs x 100 and need the bat's touch first.
  CricketField f = BuildCricketField([](GameObject* zone, int runs, GameObject* banner) {
    // Fours and sixes get the script that carries a banner; ones, twos and outs get the plain one.
    // A four is stored as 400 and an out as 0.
    if (runs == 4 || runs == 6) {
      auto* z = zone->AddComponent<SixAnim>();
      z->value = runs * 100;
      z->sixer = banner;
    } else {
      zone->AddComponent<ScoreCollider>()->value = runs * 100;
    }
  });
  // These lookups rely on the callback having put a SixAnim on both zones for 6 runs. If it stops
  // doing so, the lines below write through null.
  auto* sixWall = f.zoneSix->GetComponent<SixAnim>();
  auto* sixSky = f.zoneSixSky->GetComponent<SixAnim>();
  sixWall->sibiling = f.zoneSixSky;
  sixWall->hasSibiling = true;
  sixSky->sibiling = f.zoneSix;
  sixSky->hasSibiling = true;
  f.ball->gameObject()->AddComponent<arena::ball>();

  auto* machine = f.machine->AddComponent<BallMachine>();
  machine->ball = f.ball;
  machine->spin = kBowling.spin;
  machine->velocity = kBowling.velocity;
  machine->height = kBowling.height;
  machine->delay = kBowling.delay;
  GameObject* man = f.man;
  auto* am = f.stumpsAnimator;
  GameObject* playerPos = f.playerPos;
  GameObject* machineObj = f.machine;

  // Outfit templates by cosmetic index: the shirt, its stripe and the helmet change colour.
  std::vector<Ref<GameObject>> outfits;
  const char* shirts[] = {"#FFB700", "#18C244", "#FF5A5F", "#2E4A75"};
  for (int k = 0; k < 4; ++k) {
    GameObject* o = GameObject::New("Outfit" + std::to_string(k));
    for (int i = 0; i < 12; ++i) {
      Color c = KitColour(i);
      if (i == 3 || i == 5) c = Color::Hex(shirts[k]);
      // The fourth shirt has the helmet's usual blue, so that outfit gets a yellow helmet to stay
      // distinct.
      if (i == 9) c = Color::Hex(k == 3 ? "#FFB700" : "#2E4A75");
      Block(kParts[i], o, kAt[i], kSize[i], c);
    }
    // Only a template to take the look from, so it must not be drawn.
    o->SetActive(false);
    outfits.emplace_back(o);
  }

  // --- effects
  ScoreVFX* vfx1 = FloatingScore("ScoreVFX_1", Color::Hex("#F3F313"));
  ScoreVFX* vfx2 = FloatingScore("ScoreVFX_2", Color::Hex("#FFAE0D"));
  GameObject* wicketFx = GameObject::New("WicketVFX");
  // Beside the result panel, over the batsman, so both show.
  wicketFx->transform().localPosition = Vector3(-4.7f, 1.7f, 0);
  auto* vfx3 = wicketFx->AddComponent<ScoreVFX>();
  // At 1.4 the 2.2-wide burst is 3.08 wide and spans x = -6.24 to -3.16. The result panel, 624 of
  // 1280 pixels across a 12.8-unit view, starts at -3.12. A larger scale or burst would overlap
  // it.
  vfx3->scale = {0.8f, 1.4f};
  vfx3->lifeTime = 1.6f;
  // At its largest (scale 1.4) it still ends inside the screen and short of the panel.
  Block("Burst", wicketFx, Vector2(0, 0), Vector2(2.2f, 0.9f), Color::Hex("#FF5A5F"), 26);
  WorldText("Text", wicketFx, Vector2(0, 0), "OUT!", 72, Color::white(), TextAnchor::MiddleCenter, 30);
  Sparks(wicketFx, Vector2(-0.6f, -3.5f), Color::Hex("#FFB700"), 30);  // from the stumps
  wicketFx->SetActive(false);

  // --- the HUD in the world: runs top-left, strike rate and best below
  GameObject* hud = GameObject::New("GamePanel");
  TextMesh* runs = WorldText("txt_runs", hud, Vector2(-5.75f, 3.35f), "0", 56, Color::white(), TextAnchor::UpperLeft);
  WorldText("lbl_runs", hud, Vector2(-5.75f, 2.75f), "RUNS", 26, Color::Hex("#0E1A2B"), TextAnchor::UpperLeft);
  TextMesh* rate = WorldText("txt_strikeRate", hud, Vector2(-4.3f, 3.35f), "0.00", 56, Color::white(),
                             TextAnchor::UpperLeft);
  WorldText("lbl_strikeRate", hud, Vector2(-4.3f, 2.75f), "STRIKE RATE", 26, Color::Hex("#0E1A2B"),
            TextAnchor::UpperLeft);
  TextMesh* best = WorldText("txt_highScore", hud, Vector2(-1.8f, 3.35f), "0", 32, Color::Hex("#0E1A2B"),
                             TextAnchor::UpperLeft);
  WorldText("lbl_highScore", hud, Vector2(-1.8f, 2.95f), "BEST", 26, Color::Hex("#0E1A2B"), TextAnchor::UpperLeft);

  // --- the UI: score bar, overs, tutorial, result panel, end screen
  Canvas* canvas = MakeCanvas("Canvas");
  // At 16:9 this makes 100 canvas pixels one world unit, which lets panels and world objects be
  // lined up.
  canvas->referenceResolution = Vector2(1280, 720);
  GameObject* ui = canvas->gameObject();
  GameObject* bar = MakeRect("ScoreBar", ui, UiRect::TopLeft(640, 16, 616, 112))->gameObject();
  MakePanel("Back", bar, UiRect::Stretch(), Color(0.05f, 0.1f, 0.17f, 0.8f));
  Text* p1Name = Label("txt_p1Name", bar, UiRect::TopLeft(96, 8, 200, 40), "", Style::smallSize, Style::text(),
                       TextAnchor::MiddleLeft);
  Text* p1Runs = Label("txt_players_runs", bar, UiRect::TopLeft(96, 44, 110, 60), "0", Style::bigSize,
                       Style::primary(), TextAnchor::MiddleLeft);
  Text* p1Balls = Label("txt_players_ball", bar, UiRect::TopLeft(206, 52, 130, 48), "", Style::smallSize,
                        Style::textSecondary(), TextAnchor::MiddleLeft);
  // Until a picture arrives, each player shows as a plain disc.
  auto avatar = [&](const char* name, float x) {
    RawImage* img = MakeRawImage(name, bar, UiRect::TopLeft(x, 16, 76, 76), DiscSprite()->texture);
    img->color = Style::secondary();
    return img;
  };
  RawImage* img1 = avatar("img_p1", 12);
  // These stay null in a contest and are passed to Game as null.
  Text* totalOvers = nullptr;
  Text* p2Name = nullptr;
  Text* p2Runs = nullptr;
  Text* p2Balls = nullptr;
  RawImage* img2 = nullptr;
  if (battle) {
    totalOvers = Label("txt_totalOvers", bar, UiRect::TopLeft(270, 8, 76, 40), "", Style::smallSize,
                       Style::textSecondary());
    img2 = avatar("img_p2", 528);
    p2Name = Label("txt_p2Name", bar, UiRect::TopLeft(320, 8, 200, 40), "", Style::smallSize, Style::text(),
                   TextAnchor::MiddleRight);
    p2Runs = Label("txt_opponents_runs", bar, UiRect::TopLeft(410, 44, 110, 60), "0", Style::bigSize,
                   Style::error(), TextAnchor::MiddleRight);
    p2Balls = Label("txt_opponents_ball", bar, UiRect::TopLeft(340, 52, 66, 48), "0.0", Style::smallSize,
                    Style::textSecondary(), TextAnchor::MiddleRight);
  } else {
    // A contest has no opponent: the bar shows the overs; the runs are the field's own text.
    p1Name->text = "OVERS";
    // Moves the caption from x = 96 to 16, into the space of the hidden picture and level with the
    // overs below it.
    p1Name->rectTransform()->anchoredPosition.x -= 80;
    p1Balls->fontSize = Style::bigSize;
    UiRect::TopLeft(16, 40, 288, 64).ApplyTo(p1Balls->rectTransform());
    // Hidden and not left out, because Game is still handed both this text and the picture.
    p1Runs->gameObject()->SetActive(false);
    img1->gameObject()->SetActive(false);
    // The HUD's top-right corner, level with the runs at the top-left.
    UiRect::TopLeft(1280 - 24 - 320, 24, 320, 112).ApplyTo(bar->GetComponent<RectTransform>());
  }
  machine->Remaning_ball = p1Balls;

  Image* tutorialBack = MakePanel("Tutorial", ui, UiRect::Centered(720, 120, 0, -40), Color(0, 0, 0, 0.6f));
  tutorialBack->raycastTarget = false;  // the first ball may come while it shows
  GameObject* tutorial = tutorialBack->gameObject();
  // Off here as well as on the back: either one could take the press meant for the bat.
  Label("Text", tutorial, UiRect::Stretch(16), "Hold and drag to swing the bat", Style::bodySize)->raycastTarget =
      false;

  // Built in its hidden place above the screen: the first frame, drawn before
  // any Start, must not show it.
  GameObject* result =
      MakePanel("GameOverPanel", ui, UiRect::Centered(624, 360, 0, 1000), Style::panel())->gameObject();
  Label("txt_title", result, UiRect::TopLeft(0, 24, 624, 60), "INNINGS OVER", Style::titleSize, Style::primary());
  Label("lbl_runs", result, UiRect::TopLeft(24, 110, 280, 48), "Runs", Style::bodySize, Style::textSecondary(),
        TextAnchor::MiddleLeft);
  Text* resRuns = Label("txt_runs", result, UiRect::TopLeft(320, 110, 280, 48), "0", Style::bodySize, Style::text(),
                        TextAnchor::MiddleRight);
  Label("lbl_strikeRate", result, UiRect::TopLeft(24, 170, 280, 48), "Strike rate", Style::bodySize,
        Style::textSecondary(), TextAnchor::MiddleLeft);
  Text* resRate = Label("txt_strikeRate", result, UiRect::TopLeft(320, 170, 280, 48), "0.00", Style::bodySize,
                        Style::text(), TextAnchor::MiddleRight);
  Label("lbl_totalScore", result, UiRect::TopLeft(24, 250, 280, 64), "Score", Style::titleSize, Style::text(),
        TextAnchor::MiddleLeft);
  Text* resTotal = Label("txt_totalScore", result, UiRect::TopLeft(320, 250, 280, 64), "0", Style::bigSize,
                         Style::primary(), TextAnchor::MiddleRight);

  // The end screen outside battles.
  GameObject* endScreen = MakeRect("GameOverScreen", ui, UiRect::Stretch())->gameObject();
  Label("txt_submitting", endScreen, UiRect::TopLeft(0, 600, 1280, 48), "Sending your score...", Style::smallSize,
        Style::textSecondary());
  GameObject* disconnected = MakePanel("DisconnectedPanel", endScreen, UiRect::Centered(624, 200))->gameObject();
  Label("Text", disconnected, UiRect::Stretch(16), "Disconnected", Style::bodySize);
  // Off separately from its parent, so showing the end screen does not show this panel too.
  disconnected->SetActive(false);
  endScreen->SetActive(false);

  // --- the session component, the ad managers and the controller
  GameObject* session = GameObject::New("GameOverManager");
  AdManagers ads = MakeAdManagers(session);
  auto* gameOver = session->AddComponent<GameOver>();
  BuildGameOverPanels(ui, gameOver, ads, true);

  GameObject* gameObj = GameObject::New("Game");
  gameObj->AddComponent<AudioSource>();
  auto* game = gameObj->AddComponent<Game>();
  game->balMach = machine;
  game->gameOver = gameOver;
  game->man = man;
  game->tutorial = tutorial;
  game->gameOverScreen = endScreen;
  game->AM = am;
  game->players = outfits;
  game->Main_Player = man;
  game->player_pos = playerPos;
  game->balMachine_pos = machineObj;
  game->howzat = AudioClip::Create("howzat", 1.2f);
  // Indexed by the runs scored, so it needs slots 0 to 6. Only 1, 2, 4 and 6 are given a clip.
  game->soundForScore.resize(7);
  for (int r : {1, 2, 4, 6}) game->soundForScore[r] = AudioClip::Create("score_" + std::to_string(r), 0.8f);
  game->obj_scoreVFX_3 = wicketFx;
  game->scoreVFX_1 = vfx1;
  game->scoreVFX_2 = vfx2;
  game->scoreVFX_3 = vfx3;
  game->gamePanel = {runs, rate, best};
  game->gameOverPanel.controller = result;
  game->gameOverPanel.visiblePosition = Vector3(0, 0, 0);
  // Must match the place where the panel was built, 1000 above the centre, or it would jump when
  // first put away.
  game->gameOverPanel.invisiblePosition = Vector3(0, 1000, 0);
  game->gameOverPanel.runs = resRuns;
  game->gameOverPanel.strikeRate = resRate;
  game->gameOverPanel.totalScore = resTotal;
  game->txt_players_runs = p1Runs;
  game->txt_players_ball = p1Balls;
  game->txt_totalOvers = totalOvers;
  // In a contest p1Name holds the fixed caption "OVERS", so Game gets null and not a text it might
  // fill with a name.
  game->txt_p1Name = battle ? p1Name : nullptr;
  game->txt_p2Name = p2Name;
  game->img_p1 = img1;
  game->img_p2 = img2;
  game->txt_opponents_runs = p2Runs;
  game->txt_opponents_ball = p2Balls;
  // Set here because the machine was made before Game existed.
  machine->game = game;
  gameOver->game = game;

  // Both Game and the session component need the same bot, so it is made after the two and given
  // to each.
  if (kind == CricketSceneKind::BotBattle) {
    GameObject* replay = GameObject::New("ScoreUpdaterBot");
    auto* bot = replay->AddComponent<ScoreUpdaterBot>();
    bot->game = game;
    bot->delay = {2.0f, 4.0f};
    game->scoreUpdaterBot = bot;
    gameOver->scoreUpdaterBot = bot;
  }
  if (kind == CricketSceneKind::LiveBattle) gameObj->AddComponent<CricketMultiplayer>();
}

// Each lambda copies config, because it runs later, when its scene loads, and the caller's
// reference may be gone by then.
void RegisterCricketScenes(Engine& engine, const AppConfig& config) {
  engine.RegisterScene("Cricket", [config](Scene&) { BuildCricketScene(config, CricketSceneKind::Contest); });
  engine.RegisterScene("CricketMultiplayerBot",
                       [config](Scene&) { BuildCricketScene(config, CricketSceneKind::BotBattle); });
  engine.RegisterScene("CricketMultiplayer",
                       [config](Scene&) { BuildCricketScene(config, CricketSceneKind::LiveBattle); });
}

}  // namespace arena
