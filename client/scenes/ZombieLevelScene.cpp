/*
 * Builds the playable zombie level in code and registers it under kLevelScene. One build makes the
 * yard, the player, the inactive zombie templates with their spawn points, a layout for each
 * mission value, and the screen with its controls, prompts and end panels. The parts meet in three
 * components: ZombiePlayer gets the controls and health display, Star_Cube gets the mission
 * objects and prompts, and the managers made last get the layouts, prompt groups and templates.
 * Much is built inactive and handed over by reference, so an object has to exist before the line
 * that hands it on.
 */
#include <string>
#include <vector>

#include "client/games/arcade/zombie/Star_Cube.h"
#include "client/games/arcade/zombie/ZombieFlow.h"
#include "client/games/arcade/zombie/ZombiePlayer.h"
#include "client/games/arcade/zombie/ZombieWaves.h"
#include "client/scenes/GameArt.h"
#include "client/scenes/SceneKit.h"
#include "client/scenes/ZombieScenes.h"
#include "engine/media/Audio.h"
#include "engine/media/Camera.h"
#include "engine/media/Light.h"
#include "engine/media/Screen.h"
#include "engine/physics3d/Physics3D.h"
#include "engine/ui/Icons.h"
#include "engine/ui/UiFactory.h"

namespace arena {

using namespace engine;
using namespace arena::zombie;

namespace {

// The level in world units: a walled yard of 44 x 44 around the origin, the
// camera above and behind the player.
constexpr float kHalf = 22;
// The start of the missions, 7 units in front of the south wall at z = -22. The camera's first
// position is measured from it too.
const Vector3 kMissionStart(0, 0, -15);

const Color kPlayer = Color::Hex("#FFB700");
const Color kHazard = Color::Hex("#FF5A5F");
const Color kPickup = Color::Hex("#18C244");
const Color kGround = Color::Hex("#22375A");
const Color kRoad = Color::Hex("#2E4A75");
const Color kWall = Color::Hex("#17263C");
const Color kBuilding = Color::Hex("#3A5A88");
const Color kDark = Color::Hex("#0E1A2B");

// Building blocks for the level. One Level is made per build and passed by reference, so the
// figures, crates and markers take their materials from the same palette.
struct Level {
  Palette pal;
  // A box that blocks movement. Plain Box calls in this scene are for looks only, so anything the
  // player must bump into has to go through here. The object is scaled to its size, which means
  // children are placed in fractions of it.
  GameObject* Solid(const std::string& name, GameObject* parent, Vector3 centre, Vector3 size, Color c) {
    GameObject* g = Box(name, parent, centre, size, pal(c));
    g->AddComponent<BoxCollider>();
    return g;
  }
  // A trigger of `size` standing on the ground at `at`; its look goes under it.
  GameObject* Trigger(const std::string& name, GameObject* parent, Vector3 at, Vector3 size) {
    GameObject* g = GameObject::New(name, parent);
    g->transform().localPosition = at;
    auto* c = g->AddComponent<BoxCollider>();
    c->SetSize(size);
    // The collider is raised by half its height so that the object's own origin stays on the
    // ground. A size of 2 in y gives a centre at y = 1 and a volume from 0 to 2, while children
    // can still be placed from ground level.
    c->SetCenter(Vector3(0, size.y / 2, 0));
    c->SetIsTrigger(true);
    return g;
  }
  // A green ring on the ground and a light column: where to go next.
  void Beacon(GameObject* parent, float radius, float height) {
    Shape(PrimitiveType::Cylinder, "Ring", parent, Vector3(0, 0.03f, 0), Vector3(radius * 2, 0.02f, radius * 2),
          pal(Color(kPickup.r, kPickup.g, kPickup.b, 0.55f), true));
    // The column's centre and its y scale are both half the height, as the cylinder is 2 units
    // tall before scaling: height 4 gives centre 2, scale 2 and a span from 0 to 4. A height of 0
    // leaves just the ring.
    if (height > 0)
      Shape(PrimitiveType::Cylinder, "Column", parent, Vector3(0, height / 2, 0), Vector3(0.25f, height / 2, 0.25f),
            pal(Color(kPickup.r, kPickup.g, kPickup.b, 0.7f), true));
  }
  GameObject* StarCube(GameObject* parent, Vector3 at) {
    GameObject* g = Trigger("Star-Cube", parent, at, Vector3(1.2f, 2, 1.2f));
    GameObject* cube = Box("Cube", g, Vector3(0, 0.9f, 0), Vector3(0.6f, 0.6f, 0.6f), pal(kPickup));
    // The tilt is on the inner cube and the spin on the trigger above it. On one transform the two
    // rotations would have to be combined by hand.
    cube->transform().localRotation = Quaternion::Euler(45, 0, 45);
    g->AddComponent<RotateAxisObj>()->Speed = 120;
    return g;
  }
  void Crate(GameObject* parent, Vector3 at, float size = 1.6f) {
    // The given point is on the ground, so the box is lifted by half its size: a crate of size 2
    // has its centre at y = 1.
    Solid("Crate", parent, at + Vector3(0, size / 2, 0), Vector3(size, size, size), Color::Hex("#5C6F8A"));
  }
  // A figure of capsule body, head and arms, facing +z.
  GameObject* Figure(GameObject* parent, Color body, Color head, bool armsOut) {
    // The visible parts hang under their own "Look" object, apart from the body and collider of
    // the owner. Callers can therefore turn or scale the look without changing what collides.
    GameObject* look = GameObject::New("Look", parent);
    Shape(PrimitiveType::Capsule, "Body", look, Vector3(0, 0.8f, 0), Vector3(0.8f, 0.8f, 0.6f), pal(body));
    Shape(PrimitiveType::Sphere, "Head", look, Vector3(0, 1.75f, 0), Vector3(0.5f, 0.5f, 0.5f), pal(head));
    for (int s : {-1, 1}) {
      // With armsOut the arms are 0.8 long in z and moved 0.35 forward, which gives the zombie's
      // reach; otherwise they are 0.7 tall and hang at the sides.
      GameObject* arm = Box(s < 0 ? "ArmL" : "ArmR", look, Vector3(s * 0.45f, 1.2f, armsOut ? 0.35f : 0),
                            armsOut ? Vector3(0.18f, 0.18f, 0.8f) : Vector3(0.16f, 0.7f, 0.16f), pal(body));
      (void)arm;
    }
    return look;
  }
};

// Makes the inactive model that zombies are copied from. The index alone sets its head colour,
// size, health, speed and damage, so the same index gives the same zombie in each build. The death
// sound object is shared by the templates.
GameObject* ZombieTemplate(int i, Level& lv, const Ref<GameObject>& deadSound) {
  GameObject* z = GameObject::New("Zombie" + std::to_string(i));
  z->tag = "Enemy";
  auto* rb = z->AddComponent<Rigidbody>();
  rb->SetMass(1);
  // The ground slab has no collider, so nothing would stop a falling body. Gravity off and a
  // frozen y keep it at ground level, and frozen rotation stops collisions from tipping it over.
  rb->SetUseGravity(false);
  rb->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
  rb->SetInterpolation(RigidbodyInterpolation::Interpolate);
  // A threshold of zero keeps the physics from putting the body to sleep while it stands still.
  rb->SetSleepThreshold(0);
  auto* col = z->AddComponent<CapsuleCollider>();
  col->SetRadius(0.45f);
  col->SetHeight(1.9f);
  col->SetCenter(Vector3(0, 0.95f, 0));
  // All in the hazard colour; their heads and sizes differ.
  const Color heads[] = {Color::Hex("#B8383D"), Color::Hex("#8FBF7A"), Color::Hex("#C9444A")};
  GameObject* look = lv.Figure(z, kHazard, heads[i % 3], true);
  // Sizes run from 0.9 to 1.08 in steps of 0.06 and repeat after four templates. Only the look is
  // scaled: the capsule stays 1.9 high, so a bigger zombie is no easier to hit.
  const float size = 0.9f + 0.06f * static_cast<float>(i % 4);
  look->transform().localScale = Vector3(size, size, size);
  for (int s : {-1, 1})
    Box(s < 0 ? "EyeL" : "EyeR", look, Vector3(s * 0.11f, 1.8f, 0.24f), Vector3(0.08f, 0.06f, 0.04f),
        lv.pal(Color::Hex("#F8E900"), true));
  GameObject* hud = GameObject::New("HudManger", z);
  // The bar belongs to the zombie and not to its look, so it does not scale or turn with the
  // figure. At 2.35 it clears the tallest head, whose top is at (1.75 + 0.25) * 1.08 = 2.16.
  hud->transform().localPosition = Vector3(0, 2.35f, 0);
  Box("Back", hud, Vector3(0, 0, 0), Vector3(1.0f, 0.12f, 0.04f), lv.pal(kDark, true));
  // Set 0.03 towards the camera, which looks from the -z side. With the same centre as the back
  // plate, the thin fill would be buried inside it.
  GameObject* fill = Box("Fill", hud, Vector3(0, 0, -0.03f), Vector3(0.96f, 0.09f, 0.04f), lv.pal(Color::white(), true));
  auto* walker = z->AddComponent<ZombieWalker>();
  // Health cycles through 3, 4 and 5, damage alternates between 10 and 14, and speed grows with
  // the index. Template 2 gets health 5, speed 2.5 and damage 10; template 9 gets health 3, speed
  // 3.2 and damage 14.
  walker->health = 3 + i % 3;
  walker->speed = 2.3f + 0.1f * static_cast<float>(i);
  walker->damage = 10 + 4 * (i % 2);
  walker->body = rb;
  walker->look = look;
  walker->hudFill = fill;
  auto* death = z->AddComponent<HideHudSytem>();
  death->HudManger = hud;
  death->zombie_dead_sound = deadSound;
  // Stays inactive so that the template itself does not walk about; a copy starts out inactive as
  // well and has to be switched on by whoever makes it.
  z->SetActive(false);
  return z;
}

// A zombie waiting in a level layout from the start.
void PlaceZombie(const Ref<GameObject>& tmpl, GameObject* layout, Vector3 at) {
  // The copy is placed first and switched on last, so it wakes up at its own position and not at
  // the template's. The position is local to the layout, which also hides the zombie when the
  // layout is off.
  GameObject* z = Instantiate(tmpl.get(), &layout->transform());
  z->transform().localPosition = at;
  z->SetActive(true);
}

Text* HudLabel(const std::string& name, GameObject* parent, const UiRect& r, const std::string& text, int size,
               Color c, TextAnchor a = TextAnchor::MiddleCenter, bool bold = false) {
  Text* t = MakeText(name, parent, r, text, size, c, a);
  // HUD text lies above the full-screen touch area, so it has to let taps through or there would
  // be dead spots for shooting.
  t->raycastTarget = false;
  if (bold) t->SetBold(true);
  return t;
}

// A banner at the top with one line per prompt; only the first shows at start.
GameObject* PromptGroup(const std::string& name, GameObject* parent, std::vector<std::string> lines,
                        std::vector<Ref<GameObject>>* prompts = nullptr) {
  Image* band = MakePanel(name, parent, UiRect::TopLeft(340, 24, 600, 72), Color(0.05f, 0.1f, 0.17f, 0.82f));
  band->raycastTarget = false;
  const char* names[] = {"PromptA", "PromptB", "PromptC"};
  // At most three lines are shown, as there are three names; further ones are dropped. An empty
  // list gives a bare band. The prompt texts share one place, so two active at once would
  // overprint each other.
  for (size_t i = 0; i < lines.size() && i < 3; ++i) {
    Text* t = HudLabel(names[i], band->gameObject(), UiRect::Stretch(), lines[i], Style::bodySize, Style::text());
    t->gameObject()->SetActive(i == 0);
    if (prompts) prompts->emplace_back(t->gameObject());
  }
  // The group starts hidden even though its first line is active, so switching on the band is
  // enough to show the first prompt.
  band->gameObject()->SetActive(false);
  return band->gameObject();
}

Text* TimerLine(GameObject* group) {
  // Placed at y = 76, just below the band of height 72, so the time does not cover the prompt.
  return HudLabel("txt_time", group, UiRect::TopLeft(0, 76, 600, 48), "", Style::titleSize, Style::primary(),
                  TextAnchor::MiddleCenter, true);
}

}  // namespace

// Builds the whole level in one pass. Geometry and templates come first, then the layouts that
// copy those templates, then the screen, and last the managers that need finished arrays. Moving a
// section up means checking which pointers it reads.
void BuildZombieLevelScene(const AppConfig&) {
  Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
  Level lv;

  // --- camera, light, ground and the yard's walls
  GameObject* camObj = GameObject::New("Main Camera");
  camObj->tag = "MainCamera";
  // The camera is 17 above and 12 behind the start. Pitched down by 55 degrees it meets the ground
  // about 17 / tan(55) = 11.9 units ahead, so the player begins near the middle of the view.
  camObj->transform().SetPosition(kMissionStart + Vector3(0, 17, -12));
  camObj->transform().SetLocalEulerAngles(Vector3(55, 0, 0));
  auto* cam = camObj->AddComponent<Camera>();
  cam->orthographic = false;
  cam->fieldOfView = 55;
  cam->farClipPlane = 120;
  cam->backgroundColor = kDark;
  GameObject* sun = GameObject::New("Directional Light");
  sun->transform().SetLocalEulerAngles(Vector3(55, -30, 0));
  sun->AddComponent<Light>()->intensity = 0.85f;
  RenderSettings::SetAmbientLight(Color(0.42f, 0.46f, 0.55f));

  GameObject* yard = GameObject::New("Yard");
  Box("Ground", yard, Vector3(0, -0.1f, 0), Vector3(kHalf * 2, 0.2f, kHalf * 2), lv.pal(kGround));
  // The flat pieces lie at slightly different heights, 0.005 and 0.006 for the roads and 0.02 and
  // 0.021 for the dashes. At equal heights the crossing surfaces would flicker where they overlap.
  Box("RoadNS", yard, Vector3(0, 0.005f, 0), Vector3(5, 0.02f, kHalf * 2), lv.pal(kRoad));
  Box("RoadEW", yard, Vector3(0, 0.006f, 0), Vector3(kHalf * 2, 0.02f, 5), lv.pal(kRoad));
  // Nine dashes per road, 4.8 apart: the outermost centre is at 19.2 and ends at 20.1, short of
  // the wall at 22.
  for (int i = -4; i <= 4; ++i) {
    Box("Dash", yard, Vector3(0, 0.02f, i * 4.8f), Vector3(0.2f, 0.02f, 1.8f), lv.pal(Color::Hex("#A9B6C8")));
    Box("Dash", yard, Vector3(i * 4.8f, 0.021f, 0), Vector3(1.8f, 0.02f, 0.2f), lv.pal(Color::Hex("#A9B6C8")));
  }
  // The centres sit half a unit outside the yard, so the inner faces are exactly at 22. The north
  // and south walls are 2 longer than the yard and close the corners.
  lv.Solid("WallN", yard, Vector3(0, 1, kHalf + 0.5f), Vector3(kHalf * 2 + 2, 2, 1), kWall);
  lv.Solid("WallS", yard, Vector3(0, 1, -kHalf - 0.5f), Vector3(kHalf * 2 + 2, 2, 1), kWall);
  lv.Solid("WallE", yard, Vector3(kHalf + 0.5f, 1, 0), Vector3(1, 2, kHalf * 2), kWall);
  lv.Solid("WallW", yard, Vector3(-kHalf - 0.5f, 1, 0), Vector3(1, 2, kHalf * 2), kWall);

  // --- the player
  GameObject* player = GameObject::New("Player");
  player->tag = "Player";
  player->transform().SetPosition(kMissionStart);
  auto* body = player->AddComponent<Rigidbody>();
  body->SetMass(2);
  // Held at ground level in the same way as the zombies, since there is no floor to stand on.
  body->SetUseGravity(false);
  body->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
  body->SetInterpolation(RigidbodyInterpolation::Interpolate);
  body->SetSleepThreshold(0);
  auto* pcol = player->AddComponent<CapsuleCollider>();
  pcol->SetRadius(0.45f);
  pcol->SetHeight(1.9f);
  pcol->SetCenter(Vector3(0, 0.95f, 0));
  GameObject* look = lv.Figure(player, kPlayer, Color::Hex("#F2C79A"), false);
  Box("Gun", look, Vector3(0.32f, 1.15f, 0.45f), Vector3(0.14f, 0.16f, 0.75f), lv.pal(kDark));
  GameObject* muzzle = GameObject::New("Muzzle", look);
  // The gun reaches from 0.075 to 0.825 in z, so 0.9 puts the muzzle just past the end of the
  // barrel. Being under the look, it turns with the figure.
  muzzle->transform().localPosition = Vector3(0.32f, 1.15f, 0.9f);
  GameObject* flash = Shape(PrimitiveType::Sphere, "MuzzleFlash", muzzle, Vector3(0, 0, 0.1f),
                            Vector3(0.35f, 0.35f, 0.35f), lv.pal(Color::Hex("#FFE28A"), true));
  flash->SetActive(false);
  GameObject* bombInHand = Shape(PrimitiveType::Sphere, "BombInHand", look, Vector3(-0.45f, 1.0f, 0.3f),
                                 Vector3(0.4f, 0.4f, 0.4f), lv.pal(kDark));
  bombInHand->SetActive(false);
  GameObject* starAt = GameObject::New("PositionParticle", player);
  starAt->transform().localPosition = Vector3(0, 2.4f, 0);
  auto* hero = player->AddComponent<ZombiePlayer>();
  hero->body = body;
  hero->look = look;
  hero->muzzle = muzzle;
  hero->muzzleFlash = flash;
  // Follows the objectives on the player. It is added early, but most of its fields are filled
  // further down, once the layouts, prompts and success panel exist.
  auto* objectives = player->AddComponent<Star_Cube>();
  objectives->BombInHand = bombInHand;
  objectives->PositionParticle = starAt;
  camObj->AddComponent<ZombieCamera>()->target = player;

  // Gives each clip its own child object and AudioSource, so a shot and a cry of pain have
  // separate sources and can sound together.
  auto sound = [&](GameObject* on, const char* clip, float length) {
    auto* s = GameObject::New(clip, on)->AddComponent<AudioSource>();
    s->clip = AudioClip::Create(clip, length);
    return s;
  };
  hero->shotSound = sound(player, "zombie_shot", 0.15f);
  hero->hurtSound = sound(player, "zombie_hurt", 0.3f);

  // Shot tracers and hit bursts, kept for reuse.
  GameObject* effects = GameObject::New("Effects");
  for (int i = 0; i < 3; ++i) {
    GameObject* t = Box("Tracer" + std::to_string(i), effects, Vector3(0, 0, 0), Vector3(0.06f, 0.06f, 1),
                        lv.pal(Color::Hex("#FFE28A"), true));
    t->SetActive(false);
    // The player gets the tracers and bursts while they are hidden, so a shot can use them without
    // making new objects.
    hero->tracers.emplace_back(t);
  }
  for (int i = 0; i < 4; ++i) {
    ParticleSystem* b = Sparks(effects, Vector2(0, 0), kHazard, 24);
    b->gameObject()->SetName("HitBurst" + std::to_string(i));
    b->startSpeed = 4;
    b->gameObject()->SetActive(false);
    hero->bursts.emplace_back(b);
  }
  ParticleSystem* star = Sparks(nullptr, Vector2(0, 0), kPlayer, 40);
  star->gameObject()->SetName("Particale_Star");
  star->startSpeed = 3;
  star->gameObject()->SetActive(false);
  objectives->Particale_Star = star->gameObject();

  // --- zombie templates and spawn points
  GameObject* deadSound = GameObject::New("ZombieDeadSound");
  auto* ds = deadSound->AddComponent<AudioSource>();
  ds->clip = AudioClip::Create("zombie_dead", 0.8f);
  // With playOnAwake the sound starts when its object becomes active, so the object is kept
  // inactive until then.
  ds->playOnAwake = true;
  deadSound->SetActive(false);
  Ref<GameObject> deadRef(deadSound);
  auto* wavesObj = GameObject::New("Instantiate_Zombies");
  std::vector<Ref<GameObject>> templates;
  // The layouts below read templates up to index 9, so kSpawnPairs must not drop below ten.
  for (int i = 0; i < Instantiate_Zombies::kSpawnPairs; ++i) templates.emplace_back(ZombieTemplate(i, lv, deadRef));
  GameObject* spawns = GameObject::New("SpawnPoints");
  std::vector<Ref<GameObject>> spawnPoints;
  for (int i = 0; i < Instantiate_Zombies::kSpawnPairs; ++i) {
    // Steps of 36 degrees from 18 spread ten points evenly on a circle of radius 19, inside the
    // walls at 22. Point 0 is at about (18.1, 0, 5.9), and point 2, at 90 degrees, is at (0, 0,
    // 19).
    const float a = (18 + 36.f * i) * Mathf::Deg2Rad;
    GameObject* p = GameObject::New("SpawnPoint" + std::to_string(i), spawns);
    p->transform().localPosition = Vector3(19 * std::cos(a), 0, 19 * std::sin(a));
    spawnPoints.emplace_back(p);
  }

  // --- the level layouts, one per "Mission" value
  GameObject* levels = GameObject::New("Levels");
  std::array<Ref<GameObject>, kMissionCount> layouts, starts;
  for (int m = 0; m < kMissionCount; ++m) {
    GameObject* l = GameObject::New("LevelLayout" + std::to_string(m), levels);
    layouts[static_cast<size_t>(m)] = l;
    GameObject* s = GameObject::New("PlayerPosition" + std::to_string(m), levels);
    // Layout 0 is quick play and starts in the middle of the yard; the others start at the
    // southern end, from where the mission objects are placed to the north, east and west.
    s->transform().localPosition = m == 0 ? Vector3(0, 0, 0) : kMissionStart;
    starts[static_cast<size_t>(m)] = s;
  }
  auto layout = [&](int m) { return layouts[static_cast<size_t>(m)].get(); };
  // Quick play and the horde: an open yard with cover.
  for (int m : {0, 5}) {
    lv.Crate(layout(m), Vector3(-7, 0, -5));
    lv.Crate(layout(m), Vector3(8, 0, 6), 2);
    lv.Crate(layout(m), Vector3(-9, 0, 9));
    lv.Crate(layout(m), Vector3(10, 0, -9), 1.4f);
  }

  // Mission 1: reach the girl in her pen, then the helicopter.
  GameObject* l1 = layout(1);
  // The side walls run from z = 10.5 to 15.5 and the third wall closes the north end. The south
  // side stays open as the way in to the girl at z = 13.
  lv.Solid("PenW", l1, Vector3(7.5f, 0.6f, 13), Vector3(0.3f, 1.2f, 5), Color::Hex("#5C6F8A"));
  lv.Solid("PenE", l1, Vector3(12.5f, 0.6f, 13), Vector3(0.3f, 1.2f, 5), Color::Hex("#5C6F8A"));
  lv.Solid("PenN", l1, Vector3(10, 0.6f, 15.5f), Vector3(5.3f, 1.2f, 0.3f), Color::Hex("#5C6F8A"));
  GameObject* girl = lv.Trigger("Star-Cube-Girl", l1, Vector3(10, 0, 13), Vector3(1.4f, 2, 1.4f));
  lv.Figure(girl, Color::Hex("#F4F4F4"), Color::Hex("#F2C79A"), false)->transform().localScale = Vector3(0.8f, 0.8f, 0.8f);
  lv.Beacon(girl, 1, 0);
  GameObject* heli = lv.Trigger("Helicopter", l1, Vector3(-12, 0, 13), Vector3(4, 2, 5));
  lv.Beacon(heli, 3, 0);
  Box("Cabin", heli, Vector3(0, 1.2f, 0), Vector3(2, 1.6f, 3), lv.pal(Color::Hex("#F4F4F4")));
  Box("Glass", heli, Vector3(0, 1.4f, 1.52f), Vector3(1.6f, 0.8f, 0.05f), lv.pal(kDark));
  Box("Tail", heli, Vector3(0, 1.6f, -2.8f), Vector3(0.4f, 0.4f, 2.8f), lv.pal(Color::Hex("#F4F4F4")));
  // The blades hang on an empty pivot, so one spinning component turns both around their common
  // centre.
  GameObject* rotor = GameObject::New("Rotor", heli);
  rotor->transform().localPosition = Vector3(0, 2.15f, 0);
  Box("Blade", rotor, Vector3(0, 0, 0), Vector3(6, 0.06f, 0.3f), lv.pal(kDark));
  Box("Blade", rotor, Vector3(0, 0, 0), Vector3(0.3f, 0.06f, 6), lv.pal(kDark));
  rotor->AddComponent<RotateAxisObj>()->Speed = 540;
  GameObject* tailRotor = GameObject::New("TailRotor", heli);
  tailRotor->transform().localPosition = Vector3(0.25f, 1.6f, -4.1f);
  // A quarter turn about y lays the blade along the tail, on its right side, where a tail rotor
  // belongs.
  tailRotor->transform().localRotation = Quaternion::Euler(0, 90, 0);
  Box("Blade", tailRotor, Vector3(0, 0, 0), Vector3(1.2f, 0.12f, 0.04f), lv.pal(kDark));
  tailRotor->AddComponent<RotateAxid>()->Speed = 720;
  heli->AddComponent<MissionExit>();
  GameObject::New("starting_zombies", heli)->AddComponent<starting_zombies>();
  // Switched off as a whole, so the exit trigger, its ring and the starting_zombies child stay out
  // of play until the helicopter is activated.
  heli->SetActive(false);
  lv.StarCube(l1, Vector3(0, 0, -6));
  lv.StarCube(l1, Vector3(-6, 0, 3));
  lv.StarCube(l1, Vector3(4, 0, 8));
  lv.Crate(l1, Vector3(-4, 0, -9));
  lv.Crate(l1, Vector3(6, 0, -3), 1.2f);
  // Layouts may use the same template, as 8 and 9 are used here and in mission 4, because each
  // call makes a separate copy. The index chooses how strong the zombie is.
  PlaceZombie(templates[0], l1, Vector3(7, 0, 7));
  PlaceZombie(templates[1], l1, Vector3(13, 0, 6));
  PlaceZombie(templates[8], l1, Vector3(-8, 0, -2));
  PlaceZombie(templates[9], l1, Vector3(-12, 0, 8));

  // Mission 2: take the bomb to the building.
  GameObject* l2 = layout(2);
  GameObject* bomb = lv.Trigger("Bomb_In_Ground", l2, Vector3(14, 0, -8), Vector3(1.4f, 2, 1.4f));
  Shape(PrimitiveType::Sphere, "Bomb", bomb, Vector3(0, 0.35f, 0), Vector3(0.7f, 0.7f, 0.7f), lv.pal(kDark));
  Box("Fuse", bomb, Vector3(0, 0.75f, 0), Vector3(0.08f, 0.2f, 0.08f), lv.pal(kHazard, true));
  lv.Beacon(bomb, 1, 3);
  // The windows added next are children of this scaled box, so their numbers are fractions of it:
  // z = -0.51 is just outside the front face at -0.5, and a step of 0.3 in x is 0.3 * 8 = 2.4
  // units.
  GameObject* bank = lv.Solid("Bank", l2, Vector3(-11, 2.5f, 14), Vector3(8, 5, 5), kBuilding);
  for (int i = 0; i < 3; ++i)
    Box("Window", bank, Vector3(-0.3f + 0.3f * i, 0.15f, -0.51f), Vector3(0.16f, 0.2f, 0.02f),
        lv.pal(Color::Hex("#F8E900"), true));
  // The bank is solid and its front is at z = 11.5, so the player cannot walk in. The marker
  // covers z = 9 to 11 in front of it, where the player can stand.
  GameObject* marker = lv.Trigger("Buliding", l2, Vector3(-11, 0, 10), Vector3(3, 2, 2));
  lv.Beacon(marker, 1.4f, 4);
  GameObject::New("starting_zombies", marker)->AddComponent<starting_zombies>();
  marker->SetActive(false);
  GameObject* planted = Shape(PrimitiveType::Sphere, "BombInBuilding", l2, Vector3(-11, 0.35f, 11.2f),
                              Vector3(0.7f, 0.7f, 0.7f), lv.pal(kDark));
  planted->SetActive(false);
  GameObject* cut = GameObject::New("CutScene", l2);
  cut->transform().localPosition = Vector3(-11, 2.5f, 12);
  ParticleSystem* blast = Sparks(cut, Vector2(0, 0), kPlayer, 120);
  blast->startSpeed = 9;
  blast->startSize = 0.6f;
  ParticleSystem* smoke = Sparks(cut, Vector2(0, 0), kHazard, 80);
  smoke->startSpeed = 6;
  smoke->startSize = 0.8f;
  // Both particle systems are under this one object, so activating it brings up the blast and the
  // smoke together.
  cut->SetActive(false);
  lv.StarCube(l2, Vector3(8, 0, -12));
  lv.StarCube(l2, Vector3(-3, 0, 4));
  lv.Crate(l2, Vector3(4, 0, -6));
  lv.Crate(l2, Vector3(-6, 0, 0), 2);
  PlaceZombie(templates[2], l2, Vector3(10, 0, -4));
  PlaceZombie(templates[3], l2, Vector3(14, 0, -1));
  PlaceZombie(templates[4], l2, Vector3(3, 0, 4));

  // Mission 3: four map stages, one marker each.
  GameObject* l3 = layout(3);
  std::array<Ref<GameObject>, 4> maps;
  const Vector3 markers[] = {{0, 0, -6}, {12, 0, 4}, {-4, 0, 14}, {-15, 0, 2}};
  for (int i = 0; i < 4; ++i) {
    // A stage stays at the layout's origin, so its marker positions can be read as yard positions.
    // The marker names count from 1 while the stages and Maps count from 0: stage 2 holds "3_Map".
    GameObject* stage = GameObject::New("MapStage" + std::to_string(i), l3);
    GameObject* t = lv.Trigger(std::to_string(i + 1) + "_Map", stage, markers[i], Vector3(2.4f, 2, 2.4f));
    lv.Beacon(t, 1.2f, 5);
    if (i == 1 || i == 2) GameObject::New("starting_zombies", stage)->AddComponent<starting_zombies>();
    // Only the first marker is visible at the start. The starting_zombies objects of stages 1 and
    // 2 are hidden with their stages and come to life with them.
    stage->SetActive(i == 0);
    maps[static_cast<size_t>(i)] = stage;
  }
  lv.Crate(l3, Vector3(6, 0, -8));
  lv.Crate(l3, Vector3(-8, 0, 6), 2);
  lv.Crate(l3, Vector3(5, 0, 12));
  PlaceZombie(templates[5], l3, Vector3(6, 0, 0));
  PlaceZombie(templates[6], l3, Vector3(-8, 0, 10));

  // Mission 4: the key, the gate of the walled north, the safe point behind it.
  GameObject* l4 = layout(4);
  // Each fence is 20.4 long: the west one runs from -22 to -1.6, the east one from 1.6 to 22. The
  // gap of 3.2 between them is the width of the gate leaf.
  lv.Solid("FenceW", l4, Vector3(-11.8f, 1.25f, 10), Vector3(20.4f, 2.5f, 0.5f), kWall);
  lv.Solid("FenceE", l4, Vector3(11.8f, 1.25f, 10), Vector3(20.4f, 2.5f, 0.5f), kWall);
  GameObject* hinge = GameObject::New("Gate", l4);
  // The pivot is at the west edge of the gap and the leaf is moved 1.6 to the side, so turning the
  // pivot swings the gate like a door. A pivot at x = 0 would spin it about its middle.
  hinge->transform().localPosition = Vector3(-1.6f, 0, 10);
  lv.Solid("Leaf", hinge, Vector3(1.6f, 1.25f, 0), Vector3(3.2f, 2.5f, 0.35f), Color::Hex("#8A5A2B"));
  auto* swing = hinge->AddComponent<DoorOpen>();
  // The gate stays shut until this component is enabled; the objectives get it as DoorAnimation.
  swing->SetEnabled(false);
  GameObject* key = lv.Trigger("KeyMissionFour", l4, Vector3(14, 0, -10), Vector3(1.4f, 2, 1.4f));
  GameObject* keyLook = GameObject::New("Look", key);
  keyLook->transform().localPosition = Vector3(0, 1, 0);
  // The cylinder is a flat disc lying down; the turn about x stands it upright as the round end of
  // the key.
  Shape(PrimitiveType::Cylinder, "Bow", keyLook, Vector3(0, 0.3f, 0), Vector3(0.5f, 0.05f, 0.5f), lv.pal(kPlayer))
      ->transform().localRotation = Quaternion::Euler(90, 0, 0);
  Box("Shaft", keyLook, Vector3(0, -0.2f, 0), Vector3(0.1f, 0.7f, 0.1f), lv.pal(kPlayer));
  Box("Bit", keyLook, Vector3(0.12f, -0.45f, 0), Vector3(0.2f, 0.12f, 0.1f), lv.pal(kPlayer));
  keyLook->AddComponent<RotateAxisObj>()->Speed = 150;
  lv.Beacon(key, 1, 3);
  // The trigger covers z = 7.7 to 9.5, on the south side of the gate at z = 10, so it can be
  // reached while the gate is still shut.
  GameObject* door = lv.Trigger("DoorMissionFour", l4, Vector3(0, 0, 8.6f), Vector3(3.2f, 2, 1.8f));
  lv.Beacon(door, 1.4f, 0);
  Box("Frame", door, Vector3(0, 2.7f, 1.4f), Vector3(3.6f, 0.3f, 0.3f), lv.pal(kPickup, true));
  GameObject::New("starting_zombies", door)->AddComponent<starting_zombies>();
  door->SetActive(false);
  GameObject* endPoint = lv.Trigger("PointMissionFour", l4, Vector3(0, 0, 16), Vector3(3, 2, 3));
  lv.Beacon(endPoint, 1.5f, 5);
  endPoint->SetActive(false);
  lv.Crate(l4, Vector3(-6, 0, -6));
  lv.Crate(l4, Vector3(7, 0, -2), 2);
  PlaceZombie(templates[7], l4, Vector3(10, 0, -4));
  PlaceZombie(templates[8], l4, Vector3(-8, 0, -2));
  PlaceZombie(templates[9], l4, Vector3(6, 0, 4));

  // The objects of the four missions are handed over together, whichever mission is going to be
  // played.
  objectives->Helicopter = heli;
  objectives->BombInGround = bomb;
  objectives->BombInBuilding = planted;
  objectives->BuildingMarker = marker;
  objectives->CutScene = cut;
  objectives->Maps = maps;
  objectives->Key = key;
  objectives->Door = door;
  objectives->EndPoint = endPoint;
  objectives->DoorAnimation = swing;

  // --- the screen: touch to shoot, the stick, the HUD, prompts and panels
  Canvas* canvas = MakeCanvas("Canvas");
  canvas->referenceResolution = Vector2(1280, 720);
  GameObject* ui = canvas->gameObject();
  Ref<ZombiePlayer> heroRef(hero);
  // Made first on the canvas, so the stick, the buttons and the panels lie above it and get their
  // taps before it does.
  Button* touch = scenekit::Action("TouchArea", ui, UiRect::Stretch(), "", [heroRef] {
    if (heroRef) heroRef->Shoot();
  });
  // Fully transparent, yet the image is still there to receive taps; removing or disabling it
  // would end tapping to shoot.
  touch->GetComponent<Image>()->color = Color(0, 0, 0, 0);

  Image* stickBase = MakeImage("Joystick", ui, UiRect::TopLeft(48, 720 - 48 - 250, 250, 250), DiscSprite(),
                               Color(1, 1, 1, 0.14f));
  Image* knob = MakeImage("Knob", stickBase->gameObject(), UiRect::Centered(110, 110), DiscSprite(),
                          Color(1, 1, 1, 0.55f));
  // ZombieStick sits on the base, so the knob must not catch the drag that begins on top of it.
  knob->raycastTarget = false;
  auto* stick = stickBase->gameObject()->AddComponent<ZombieStick>();
  stick->knob = knob->rectTransform();
  hero->stick = stick;
  HudLabel("txt_move", stickBase->gameObject(), UiRect::TopLeft(0, -36, 250, 32), "DRAG TO MOVE", Style::smallSize - 6,
           Style::textSecondary());

  Button* fire = scenekit::Action("BtnFire", ui, UiRect::TopLeft(1280 - 48 - 180, 720 - 48 - 180, 180, 180), "FIRE",
                                  [heroRef] {
                                    if (heroRef) heroRef->Shoot();
                                  }, ButtonColors::Primary(), Style::titleSize);
  // Half of the 180 side, which turns the square button into a circle.
  fire->GetComponent<Image>()->cornerRadius = 90;
  HudLabel("txt_fire", ui, UiRect::TopLeft(1280 - 48 - 180, 720 - 48 - 220, 180, 32), "TAP TO SHOOT",
           Style::smallSize - 6, Style::textSecondary());

  scenekit::Action("BtnBack", ui, UiRect::TopLeft(24, 24, 88, 88), Icons::back, [] {
    SceneManager::LoadScene(kLayoutScene);
  }, ButtonColors::Secondary(), Style::titleSize);
  Image* bar = MakePanel("HealthBar", ui, UiRect::TopLeft(24, 128, 300, 56), Color(0.05f, 0.1f, 0.17f, 0.85f));
  bar->raycastTarget = false;
  HudLabel("txt_heart", bar->gameObject(), UiRect::TopLeft(8, 0, 48, 56), Icons::heart, 36, kHazard);
  Image* fill = MakePanel("Fill", bar->gameObject(), UiRect::TopLeft(60, 14, 170, 28), kPickup);
  fill->raycastTarget = false;
  // A filled image can be cut off from the side to show a share of the health, while its rectangle
  // keeps its size.
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Horizontal;
  hero->healthFill = fill;
  hero->txt_health = HudLabel("txt_health", bar->gameObject(), UiRect::TopLeft(232, 0, 64, 56), "100",
                              Style::smallSize, Style::text(), TextAnchor::MiddleCenter, true);
  hero->txt_kills = HudLabel("txt_kills", ui, UiRect::TopLeft(1280 - 24 - 200, 16, 200, 68), "0", Style::bigSize,
                             Style::text(), TextAnchor::MiddleRight, true);
  HudLabel("lbl_kills", ui, UiRect::TopLeft(1280 - 24 - 200, 84, 200, 32), "ZOMBIES KILLED", Style::smallSize - 6,
           Style::textSecondary(), TextAnchor::MiddleRight);
  Image* inven = MakePanel("Inven", ui, UiRect::TopLeft(640 - 110, 720 - 24 - 56, 220, 56),
                           Color(0.05f, 0.1f, 0.17f, 0.75f));
  inven->raycastTarget = false;
  inven->gameObject()->tag = "Inven";
  HudLabel("txt_weapon", inven->gameObject(), UiRect::Stretch(), "PISTOL", Style::smallSize, Style::text(),
           TextAnchor::MiddleCenter, true);

  // Mission prompts (one group per mission) and quick play.
  GameObject* promptsObj = MakeRect("MissionPrompts", ui, UiRect::Stretch())->gameObject();
  std::array<Ref<GameObject>, kMissionCount> prompts;
  std::vector<Ref<GameObject>> p1, p2, p3, p4;
  // The index here is one below the mission number, unlike the layouts, which use the number
  // itself: prompts[4] goes with layout 5.
  prompts[0] = PromptGroup("MissionPrompt1", promptsObj, {"Find the girl and free her", "Get her to the helicopter!"}, &p1);
  prompts[1] = PromptGroup("MissionPrompt2", promptsObj, {"Pick up the bomb", "Plant the bomb in the building"}, &p2);
  prompts[2] = PromptGroup("MissionPrompt3", promptsObj,
                           {"Follow the map to the green markers", "Two markers more: keep going", "Area cleared!"}, &p3);
  prompts[3] = PromptGroup("MissionPrompt4", promptsObj, {"Find the key", "Open the gate", "Reach the safe point"}, &p4);
  prompts[4] = PromptGroup("MissionPrompt5", promptsObj, {"Survive the horde!"});
  // The timer sits on the prompt group, which is inactive until chosen, so the countdown belongs
  // to the group being shown. Quick play gets its own timer below with a shorter time.
  auto* horde = prompts[4]->AddComponent<SurviveTimer>();
  horde->seconds = 75;
  horde->txt_time = TimerLine(prompts[4].get());
  for (int m = 6; m <= kMissionCount; ++m)
    prompts[static_cast<size_t>(m - 1)] = PromptGroup("MissionPrompt" + std::to_string(m), promptsObj, {});
  GameObject* quick = PromptGroup("QuickPlay", promptsObj, {"Quick play: hold out!"});
  auto* hold = quick->AddComponent<SurviveTimer>();
  hold->seconds = 60;
  hold->txt_time = TimerLine(quick);
  // These reads have no bounds check. They rely on the groups above having been made with two,
  // two, three and three lines, so removing a prompt line means changing its assignment here as
  // well.
  objectives->MissionOnePromptA = p1[0];
  objectives->MissionOnePromptB = p1[1];
  objectives->MissionTwoPromptA = p2[0];
  objectives->MissionTwoPromptB = p2[1];
  objectives->MissionThreePromptA = p3[0];
  objectives->MissionThreePromptB = p3[1];
  objectives->MissionThreePromptC = p3[2];
  objectives->MissionFourPromptA = p4[0];
  objectives->MissionFourPromptB = p4[1];
  objectives->MissionFourPromptC = p4[2];

  // Covers the whole screen at alpha 0 and is above the controls made before it. Without the next
  // line it would swallow their taps even while invisible.
  Image* hurt = MakePanel("HurtFlash", ui, UiRect::Stretch(), Color(kHazard.r, kHazard.g, kHazard.b, 0));
  hurt->raycastTarget = false;
  hero->hurtFlash = hurt;

  // The failed panel.
  GameObject* failed = MakeDim("FailedPanel", ui)->gameObject();
  GameObject* fcard = MakePanel("Panel", failed, UiRect::Centered(Style::popupWidth, 340))->gameObject();
  HudLabel("txt_title", fcard, UiRect::TopLeft(0, 32, Style::popupWidth, 64), "MISSION FAILED", Style::titleSize,
           kHazard, TextAnchor::MiddleCenter, true);
  HudLabel("txt_reason", fcard, UiRect::TopLeft(0, 100, Style::popupWidth, 48), "The zombies got you",
           Style::bodySize, Style::textSecondary());
  scenekit::Action("BtnRetry", fcard, UiRect::TopLeft(32, 212, 268, 88), "RETRY", [] {
    // Loading the same scene again rebuilds everything, so a retry has no leftover zombies or
    // half-done objectives to reset.
    SceneManager::LoadScene(kLevelScene);
  });
  scenekit::Action("BtnMenu", fcard, UiRect::TopLeft(324, 212, 268, 88), "MENU", [] {
    SceneManager::LoadScene(kLayoutScene);
  }, ButtonColors::Secondary());
  failed->SetActive(false);
  hero->failedPanel = failed;

  // The success panel.
  GameObject* success = MakeDim("MissionSuccessPanel", ui)->gameObject();
  GameObject* scard = MakePanel("Panel", success, UiRect::Centered(Style::popupWidth, 460))->gameObject();
  auto* done = success->AddComponent<Game_Succssess_Manger>();
  done->txt_title = HudLabel("txt_title", scard, UiRect::TopLeft(0, 28, Style::popupWidth, 60), "", Style::titleSize,
                             Style::primary(), TextAnchor::MiddleCenter, true);
  GameObject* starRow = MakeRect("Stars", scard, UiRect::TopLeft(132, 96, 360, 120))->gameObject();
  for (int s = 0; s < 3; ++s) {
    HudLabel("StarBack" + std::to_string(s + 1), starRow, UiRect::TopLeft(s * 120.f, 0, 120, 120), Icons::star, 110,
             Color(1, 1, 1, 0.18f));
    // Only the bright stars are stored; the pale ones stay behind them to show how many could be
    // earned.
    done->Stars[static_cast<size_t>(s)] =
        HudLabel("Star" + std::to_string(s + 1), starRow, UiRect::TopLeft(s * 120.f, 0, 120, 120), Icons::star, 110,
                 Style::primary())
            ->gameObject();
  }
  // The row is handed over separately from the stars, so the pale ones can be hidden along with
  // the bright.
  done->StarRow = starRow;
  done->txt_kills = HudLabel("txt_kills", scard, UiRect::TopLeft(0, 228, Style::popupWidth, 44), "", Style::bodySize,
                             Style::text());
  done->txt_money = HudLabel("txt_money", scard, UiRect::TopLeft(0, 276, Style::popupWidth, 44), "", Style::bodySize,
                             Style::cash(), TextAnchor::MiddleCenter, true);
  Ref<Game_Succssess_Manger> doneRef(done);
  scenekit::Action("BtnMenu", scard, UiRect::TopLeft(32, 344, 268, 88), "MENU", [doneRef] {
    if (doneRef) doneRef->menu();
  }, ButtonColors::Secondary());
  scenekit::Action("BtnNext", scard, UiRect::TopLeft(324, 344, 268, 88), "PLAY AGAIN", [doneRef] {
    if (doneRef) doneRef->Next();
  });
  // Hidden only after its fields are set and its buttons hold their Ref, so it is complete when
  // first shown.
  success->SetActive(false);
  objectives->MissionSuccessPanel = success;

  // --- level set-up, in the order it runs at start
  auto* gm = GameObject::New("GameManger")->AddComponent<GameManger>();
  // Takes the finished groups. The array is copied from a local one, so groups have to be in it
  // before this line.
  gm->Missions = prompts;
  gm->QuickPlay = quick;
  auto* lm = GameObject::New("LevelManger")->AddComponent<LevelManger>();
  lm->Missions = layouts;
  lm->PlayerPosition = starts;
  // Switches off every layout, with the zombies placed in it, once LevelManger has the list. A
  // layout left on would mix its crates, markers and zombies into another mission.
  for (int m = 0; m < kMissionCount; ++m) layouts[static_cast<size_t>(m)]->SetActive(false);
  // The object was made earlier, but the component is added here, after GameManger and
  // LevelManger, to keep the start order named above.
  auto* waves = wavesObj->AddComponent<Instantiate_Zombies>();
  // Template i and spawn point i go into the same index of the two arrays. Both lists were filled
  // by loops over kSpawnPairs, so one size serves for both.
  for (size_t i = 0; i < templates.size(); ++i) {
    waves->Zombies_Character[i] = templates[i];
    waves->Zombies_Random_Position[i] = spawnPoints[i];
  }
  waves->Instantiate_Time = 3;
}

void RegisterZombieLevelScene(Engine& engine, const AppConfig& config) {
  // The config is copied into the lambda, as the engine runs it each time the scene is loaded,
  // after this function has returned.
  engine.RegisterScene(kLevelScene, [config](Scene&) { BuildZombieLevelScene(config); });
}

}  // namespace arena
