/*
 * Builds the whole highway racing scene in code, from boxes, cylinders and spheres, and registers
 * it with the engine. The helpers in the unnamed namespace each make one kind of object: a wheel,
 * a player car, a traffic car, a stretch of road or a HUD label. BuildRacerScene calls them, keeps
 * the returned pointers and hands them to the components that run the race, so most of its second
 * half is wiring. Order matters in it: pools exist before the objects that point to them, and
 * interface elements made later lie over earlier ones. The gameplay handler comes near the end
 * because it needs the canvases, the spawn point and the cars.
 */
#include "client/scenes/RacerScene.h"

#include <map>
#include <string>

#include "client/games/arcade/racer/RaceDashboard.h"
#include "client/games/arcade/racer/RacerCarController.h"
#include "client/games/arcade/racer/RacerGameplayHandler.h"
#include "client/games/arcade/racer/RacerKitParts.h"
#include "client/games/arcade/racer/RacerPlayerHandler.h"
#include "client/games/arcade/racer/RacerRoadPool.h"
#include "client/games/arcade/racer/RacerTraffic.h"
#include "client/results/GameOver.h"
#include "client/scenes/AdObjects.h"
#include "client/scenes/GameArt.h"
#include "client/scenes/GameOverPanels.h"
#include "client/scenes/Scenes.h"
#include "engine/media/Camera.h"
#include "engine/media/Light.h"
#include "engine/physics3d/RaycastVehicle.h"
#include "engine/ui/UiFactory.h"

namespace arena {

using namespace engine;

namespace {

// Editor-set values of the scene, written once here.
constexpr int kSegments = 12;
// Twelve segments of 40 make 480 units of road. The dashes, kerb blocks, posts, lamps and trees in
// BuildSegment are placed with literal numbers that fit a length of 40, so changing this means
// reworking them too.
constexpr float kSegmentLength = 40;
constexpr int kTrafficCars = 18;
// Measured from the centre line of the road, so the ground box is twice this, 80 units, across.
constexpr float kVerge = 40;  // grass out to here on each side

// Material Icons code points the HUD uses.
constexpr const char* kIconLights = "\xEE\x8F\xA4";  // flare, U+E3E4

const Color kSky = Color::Hex("#6FA8DC");
const Color kAsphalt = Color::Hex("#2B3440");
const Color kGrass = Color::Hex("#1E7B45");
const Color kLine = Color::Hex("#F4F4F4");
// Shared by the kerbs, brake lights, police light bar, one traffic paint and the race-over title,
// so a change here recolours them all.
const Color kHazard = Color::Hex("#FF5A5F");

// A wheel: a cylinder turned onto its side inside a pivot the vehicle places.
GameObject* Wheel(const std::string& name, GameObject* car, Vector3 at, float radius, Palette& pal) {
  // The pivot itself stays unrotated. The 90 degree tilt sits on the tyre and hub below it, so
  // whatever turns or moves the pivot need not allow for the tilt.
  GameObject* pivot = GameObject::New(name, car);
  pivot->transform().localPosition = at;
  // The x and z scales are diameters, hence radius * 2: a radius of 0.34 gives a tyre 0.68 high.
  GameObject* tyre = Shape(PrimitiveType::Cylinder, "Tyre", pivot, {}, Vector3(radius * 2, 0.13f, radius * 2),
                           pal(Color::Hex("#1A1D22")));
  tyre->transform().localRotation = Quaternion::Euler(0, 0, 90);
  // Half the tyre's diameter but slightly thicker, 0.135 against 0.13, so the hub shows through
  // the tyre's faces instead of flickering in the same plane.
  GameObject* hub = Shape(PrimitiveType::Cylinder, "Hub", pivot, Vector3(0, 0, 0), Vector3(radius, 0.135f, radius),
                          pal(Color::Hex("#A9B6C8")));
  hub->transform().localRotation = Quaternion::Euler(0, 0, 90);
  // A plain cylinder looks the same at every angle; this flat bar across the hub makes the rolling
  // visible.
  Box("Spoke", pivot, {}, Vector3(0.28f, radius * 1.5f, 0.1f), pal(Color::Hex("#5C6F8A")));
  return pivot;
}

// What sets one player car apart from another. Only the looks vary: collider, mass and wheel
// mounts in BuildPlayerCar are the same for every entry, so a longer or taller cabin does not
// change how a car collides.
struct CarLook {
  const char* name;
  Color body, roof;
  float cabinLength, cabinHeight;
  bool lightBar, stripe, spoiler;
};

// The player's cars, in the order of the car list ("SelectedPlayerCarIndex").
const CarLook kCars[] = {
    {"YellowCab", Color::Hex("#FFB700"), Color::Hex("#FFB700"), 2.2f, 0.52f, false, true, false},
    {"GreenHatch", Color::Hex("#18C244"), Color::Hex("#12A038"), 2.5f, 0.58f, false, false, false},
    {"RedSportsCar", Color::Hex("#E8333A"), Color::Hex("#17263C"), 1.7f, 0.42f, false, false, true},
    {"PoliceCar", Color::Hex("#F4F4F4"), Color::Hex("#2E4A75"), 2.2f, 0.52f, true, false, false},
};

// Builds one complete player car and returns it inactive. The physics parts come first, then the
// visible shell, then the light groups that are switched as whole objects, and last the controller
// that receives pointers to all of them.
GameObject* BuildPlayerCar(const CarLook& look, Palette& pal) {
  GameObject* car = GameObject::New(look.name);
  car->layer = kRacerLayerPlayer;
  auto* rb = car->AddComponent<Rigidbody>();
  rb->SetMass(1200);
  // Below the wheel mounts, which sit at 0.62, so the car resists rolling over when it swerves.
  // The COM object further down repeats the same point; keep the two equal.
  rb->SetCenterOfMass(Vector3(0, 0.42f, 0.05f));
  rb->SetInterpolation(RigidbodyInterpolation::Interpolate);
  // With a threshold of zero the body does not fall asleep while it stands still, so it answers as
  // soon as the race starts.
  rb->SetSleepThreshold(0);
  rb->SetAngularDrag(0.6f);
  // At 200 km/h a car covers about 0.9 units in a sixtieth of a second; continuous detection keeps
  // such steps from skipping through a contact.
  rb->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
  auto* col = car->AddComponent<BoxCollider>();
  col->SetSize(Vector3(1.9f, 0.75f, 4.4f));
  // The box spans 0.405 to 1.155 in height. Its underside clears the 0.14 high kerbs, so the
  // wheels meet them and not the body.
  col->SetCenter(Vector3(0, 0.78f, 0));
  col->SetSharedMaterial({0.3f, 0.3f, 0});

  auto* vehicle = car->AddComponent<RaycastVehicle>();
  // The wheels look for ground on the road layer alone, so they cannot ride up on a traffic car or
  // rest on the car's own collider. The kerbs are on that layer too, which is why the wheels feel
  // them.
  vehicle->groundMask = 1 << kRacerLayerRoad;
  const float r = 0.34f;
  const Vector3 mounts[] = {{-0.82f, 0.62f, 1.35f}, {0.82f, 0.62f, 1.35f}, {-0.82f, 0.62f, -1.35f}, {0.82f, 0.62f, -1.35f}};
  // The mounts run front left, front right, rear left, rear right, so i < 2 marks the front pair
  // and i >= 2 the rear pair. The wheel looks are added in the same order below and must stay
  // matched by index.
  for (int i = 0; i < 4; ++i) vehicle->AddWheel(mounts[i], r, i < 2, i >= 2);

  // The look: body, cabin, glass, lights.
  GameObject* shell = GameObject::New("Body", car);
  Box("Lower", shell, Vector3(0, 0.68f, 0), Vector3(1.9f, 0.5f, 4.4f), pal(look.body));
  Box("Bonnet", shell, Vector3(0, 0.95f, 1.35f), Vector3(1.8f, 0.08f, 1.5f), pal(look.body));
  // The lower body ends at 0.93, where the cabin starts, so half its height is added to find its
  // centre. With a cabin height of 0.52 it runs from 0.93 to 1.45.
  Box("Cabin", shell, Vector3(0, 0.93f + look.cabinHeight / 2, -0.25f), Vector3(1.62f, look.cabinHeight, look.cabinLength),
      pal(look.roof));
  // The glass is set 0.01 beyond the cabin's front face. For a cabin 2.2 long that face is at z
  // 0.85 and the pane's centre at 0.86, so half its thickness and a little more stands out and
  // stays visible.
  Box("Windscreen", shell, Vector3(0, 0.95f + look.cabinHeight / 2, -0.25f + look.cabinLength / 2 + 0.01f),
      Vector3(1.5f, look.cabinHeight * 0.8f, 0.04f), pal(Color::Hex("#0E1A2B")));
  Box("RearWindow", shell, Vector3(0, 0.95f + look.cabinHeight / 2, -0.25f - look.cabinLength / 2 - 0.01f),
      Vector3(1.5f, look.cabinHeight * 0.7f, 0.04f), pal(Color::Hex("#0E1A2B")));
  for (int s : {-1, 1})
    Box(s < 0 ? "SideWindowL" : "SideWindowR", shell, Vector3(s * 0.815f, 0.95f + look.cabinHeight / 2, -0.25f),
        Vector3(0.04f, look.cabinHeight * 0.7f, look.cabinLength * 0.85f), pal(Color::Hex("#0E1A2B")));
  if (look.stripe) Box("Stripe", shell, Vector3(0, 0.76f, 0), Vector3(1.92f, 0.12f, 4.0f), pal(Color::Hex("#17263C")));
  if (look.spoiler) Box("Spoiler", shell, Vector3(0, 1.15f, -2.05f), Vector3(1.8f, 0.06f, 0.35f), pal(Color::Hex("#17263C")));
  // The bar rests on the roof: with a cabin height of 0.52 its centre is at 1.52 and its underside
  // at 1.45, exactly the cabin's top.
  if (look.lightBar) {
    Box("LightBarRed", shell, Vector3(-0.3f, 1.0f + look.cabinHeight, -0.2f), Vector3(0.5f, 0.14f, 0.3f),
        pal(kHazard, true));
    Box("LightBarBlue", shell, Vector3(0.3f, 1.0f + look.cabinHeight, -0.2f), Vector3(0.5f, 0.14f, 0.3f),
        pal(Color::Hex("#3D8BFF"), true));
  }
  for (int s : {-1, 1}) {
    Box(s < 0 ? "HeadlightL" : "HeadlightR", shell, Vector3(s * 0.62f, 0.78f, 2.21f), Vector3(0.42f, 0.16f, 0.04f),
        pal(Color::Hex("#FFF6D5"), true));
    Box(s < 0 ? "TaillightL" : "TaillightR", shell, Vector3(s * 0.66f, 0.8f, -2.21f), Vector3(0.38f, 0.14f, 0.04f),
        pal(Color::Hex("#9E1B2C"), true));
  }
  // Slightly larger than the taillights and 0.03 further back, so when this group is switched on
  // it covers them rather than fighting for the same surface.
  GameObject* brake = GameObject::New("BrakeLights", car);
  for (int s : {-1, 1})
    Box(s < 0 ? "L" : "R", brake, Vector3(s * 0.66f, 0.8f, -2.24f), Vector3(0.42f, 0.18f, 0.04f), pal(kHazard, true));
  brake->SetActive(false);
  // Beams: pale pools of light on the road ahead.
  GameObject* low = GameObject::New("LowBeams", car);
  // Lies from z 3 to 15 ahead of the car. The high beam's pool runs from 7 to 37 and is 0.005
  // higher, so the two do not flicker where they overlap.
  Box("Pool", low, Vector3(0, 0.03f, 9), Vector3(2.6f, 0.01f, 12), pal(Color(1, 0.96f, 0.75f, 0.18f), true));
  low->SetActive(false);
  GameObject* high = GameObject::New("HighBeams", car);
  Box("Pool", high, Vector3(0, 0.035f, 22), Vector3(3.4f, 0.01f, 30), pal(Color(1, 0.97f, 0.8f, 0.28f), true));
  for (int s : {-1, 1})
    Box(s < 0 ? "FlareL" : "FlareR", high, Vector3(s * 0.62f, 0.78f, 2.26f), Vector3(0.6f, 0.3f, 0.05f),
        pal(Color::white(), true));
  high->SetActive(false);

  GameObject* com = GameObject::New("COM", car);
  com->transform().localPosition = Vector3(0, 0.42f, 0.05f);
  GameObject* sparks = GameObject::New("CrashSparks", car);
  sparks->transform().localPosition = Vector3(0, 1, 2.2f);
  Sparks(sparks, Vector2(0, 0), Color::Hex("#FFB700"), 40);
  sparks->SetActive(false);

  auto* cc = car->AddComponent<RacerCarController>();
  cc->vehicle = vehicle;
  cc->body = rb;
  cc->COM = com;
  cc->lowBeams = low;
  cc->highBeams = high;
  cc->brakeLights = brake;
  for (int i = 0; i < 4; ++i)
    cc->wheelLooks.emplace_back(Wheel("Wheel" + std::to_string(i), car, mounts[i] + Vector3(0, -0.3f, 0), r, pal));
  car->AddComponent<RacerPlayerHandler>();
  car->SetActive(false);  // a template of the car list
  return car;
}

// Builds one traffic car whose shape and paint follow from k. The kind changes with every car and
// the paint with every third: k = 7 gives kind 1, a van, in tone 7 / 3 = 2. With 18 cars each of
// the nine pairings appears twice.
GameObject* BuildTrafficCar(int k, RacerTrafficPool* pool, Palette& pal) {
  const int kind = k % 3;  // sedan, van, lorry
  const float length = kind == 0 ? 4.4f : kind == 1 ? 5.0f : 8.0f;
  const float height = kind == 0 ? 1.45f : kind == 1 ? 2.1f : 3.0f;
  GameObject* car = GameObject::New("TrafficCar_" + std::to_string(k));
  car->layer = kRacerLayerTraffic;
  auto* rb = car->AddComponent<Rigidbody>();
  // A kinematic body is moved by code and not by forces, so a crash cannot shove the traffic car
  // out of its lane; only the player's car is thrown about.
  rb->SetIsKinematic(true);
  rb->SetInterpolation(RigidbodyInterpolation::Interpolate);
  auto* col = car->AddComponent<BoxCollider>();
  col->SetSize(Vector3(2.0f, height - 0.3f, length));
  // The box starts 0.3 above the road and ends at the car's full height. A sedan's runs from 0.3
  // to 1.45, which overlaps the player's collider in height, as do the taller kinds.
  col->SetCenter(Vector3(0, 0.3f + (height - 0.3f) / 2, 0));
  const Color tones[] = {kHazard, Color::Hex("#D64550"), Color::Hex("#FF7A7E")};
  const MaterialPtr paint = pal(tones[(k / 3) % 3]);
  if (kind == 2) {
    // For the lorry's length of 8 the cab covers z 1.8 to 4.0 and the container -3.9 to 1.9; the
    // 0.1 overlap leaves no gap between them.
    Box("Cab", car, Vector3(0, 1.3f, length / 2 - 1.1f), Vector3(2.0f, 2.0f, 2.2f), paint);
    Box("Container", car, Vector3(0, 1.75f, -1.0f), Vector3(2.1f, 2.5f, length - 2.2f), pal(Color::Hex("#A9B6C8")));
  } else {
    Box("Lower", car, Vector3(0, 0.7f, 0), Vector3(2.0f, 0.6f, length), paint);
    Box("Cabin", car, Vector3(0, 1.0f + (height - 1.0f) / 2, kind == 0 ? -0.3f : -0.4f),
        Vector3(1.75f, height - 1.0f, kind == 0 ? 2.3f : length - 1.3f), paint);
    Box("Glass", car, Vector3(0, 1.0f + (height - 1.0f) / 2, (kind == 0 ? 0.85f : length / 2 - 0.72f)),
        Vector3(1.6f, (height - 1.0f) * 0.8f, 0.04f), pal(Color::Hex("#0E1A2B")));
  }
  for (int s : {-1, 1}) {
    Box(s < 0 ? "TailL" : "TailR", car, Vector3(s * 0.7f, 0.8f, -length / 2 - 0.02f), Vector3(0.36f, 0.16f, 0.04f),
        pal(Color::Hex("#9E1B2C"), true));
    for (int e : {-1, 1})
      Shape(PrimitiveType::Cylinder, "Wheel", car, Vector3(s * 0.92f, 0.36f, e * (length / 2 - 0.9f)),
            Vector3(0.72f, 0.12f, 0.72f), pal(Color::Hex("#1A1D22")))
          ->transform()
          .localRotation = Quaternion::Euler(0, 0, 90);
  }
  auto* tc = car->AddComponent<RacerTrafficCar>();
  // The pool is held as a plain pointer, so it has to be created before its cars and outlive them.
  tc->pool = pool;
  tc->body = rb;
  GameObject* bl = Box("BlinkerL", car, Vector3(-0.95f, 0.85f, -length / 2 - 0.03f), Vector3(0.25f, 0.18f, 0.05f),
                       pal(Color::Hex("#FFB700"), true));
  GameObject* br = Box("BlinkerR", car, Vector3(0.95f, 0.85f, -length / 2 - 0.03f), Vector3(0.25f, 0.18f, 0.05f),
                       pal(Color::Hex("#FFB700"), true));
  bl->SetActive(false);
  br->SetActive(false);
  tc->blinkerLeft = bl;
  tc->blinkerRight = br;
  // Twenty units between parked cars is more than the longest one, 8, so they wait far behind the
  // start without overlapping.
  car->transform().localPosition = Vector3(0, 0, -1000 - 20.f * k);  // parked until the pool places it
  return car;
}

// Builds one stretch of road with its origin at the near edge, so everything along it is placed
// between z 0 and 40 and segments join end to end.
GameObject* BuildSegment(int i, GameObject* parent, Palette& pal) {
  GameObject* seg = GameObject::New("RoadSegment_" + std::to_string(i), parent);
  // The first two segments lie behind the start: i = 0 begins at -80, i = 2 at 0 and i = 11 at
  // 360, which takes the road to 400.
  seg->transform().localPosition = Vector3(0, 0, i * kSegmentLength - 2 * kSegmentLength);
  const float L = kSegmentLength, half = RacerRoadPool::kHalfWidth;
  // The ground the wheels ride on: road, shoulders and grass in one box.
  GameObject* ground = GameObject::New("Ground", seg);
  ground->layer = kRacerLayerRoad;
  // The box is 1 thick and centred half a unit down, so its top is exactly at height 0, level with
  // the asphalt.
  ground->transform().localPosition = Vector3(0, -0.5f, L / 2);
  ground->AddComponent<BoxCollider>()->SetSize(Vector3(2 * kVerge, 1, L));
  Box("Asphalt", seg, Vector3(0, -0.05f, L / 2), Vector3(2 * (half + 1.4f), 0.1f, L), pal(kAsphalt));
  // Each strip runs from the asphalt's edge at half + 1.4 out to kVerge, and is centred midway
  // between them. Its top is 0.01 below the asphalt's.
  for (int s : {-1, 1})
    Box(s < 0 ? "GrassL" : "GrassR", seg, Vector3(s * (half + 1.4f + (kVerge - half - 1.4f) / 2), -0.06f, L / 2),
        Vector3(kVerge - half - 1.4f, 0.1f, L), pal(kGrass));
  // Lane lines: dashes between lanes, solid lines at the edges.
  for (int lane = 1; lane < RacerRoadPool::kLanes; ++lane) {
    const float x = RacerRoadPool::LaneCentre(lane) - RacerRoadPool::kLaneWidth / 2;
    // Dashes are 4 long and repeat every 10, from 0.5 to 4.5, then 10.5 to 14.5 and so on. Four of
    // them fill the 40 units, so the rhythm carries on unbroken into the next segment.
    for (int d = 0; d < 4; ++d)
      Box("Dash", seg, Vector3(x, 0.005f, d * 10.f + 2.5f), Vector3(0.15f, 0.012f, 4), pal(kLine));
  }
  for (int s : {-1, 1}) Box("EdgeLine", seg, Vector3(s * (half + 0.3f), 0.005f, L / 2), Vector3(0.2f, 0.012f, L), pal(kLine));
  // Barriers: low kerbs in red and white that the wheels bump over, on the ground layer.
  for (int s : {-1, 1}) {
    GameObject* kerb = GameObject::New(s < 0 ? "BarrierL" : "BarrierR", seg);
    kerb->layer = kRacerLayerRoad;
    kerb->transform().localPosition = Vector3(s * (half + 1.0f), 0.07f, L / 2);
    kerb->AddComponent<BoxCollider>()->SetSize(Vector3(0.5f, 0.14f, L));
    // Eight blocks of 5 fill the kerb from -20 to 20 around its centre. The even count starts on
    // red and ends on white, so the colours keep alternating across a join.
    for (int b = 0; b < 8; ++b)
      Box("Block", kerb, Vector3(0, 0, -L / 2 + 2.5f + b * 5.f), Vector3(0.5f, 0.14f, 5), pal(b % 2 ? kLine : kHazard));
    // Posts with reflectors along the kerb.
    for (int p = 0; p < 2; ++p) {
      Box("Post", kerb, Vector3(s * 0.55f, 0.45f, -L / 2 + 10 + p * 20.f), Vector3(0.12f, 0.9f, 0.12f), pal(kLine));
      // The extra -0.07 puts the reflector on the near face of the post, the side an approaching
      // player sees.
      Box("Reflector", kerb, Vector3(s * 0.55f, 0.75f, -L / 2 + 10 + p * 20.f - 0.07f), Vector3(0.13f, 0.12f, 0.02f),
          pal(Color::Hex("#FFB700"), true));
    }
  }
  // A street lamp on alternate sides, and trees on the verges.
  const int side = i % 2 ? 1 : -1;
  Box("LampPost", seg, Vector3(side * (half + 2.6f), 3.5f, 20), Vector3(0.22f, 7, 0.22f), pal(Color::Hex("#5C6F8A")));
  Box("LampArm", seg, Vector3(side * (half + 1.6f), 6.95f, 20), Vector3(2.2f, 0.15f, 0.2f), pal(Color::Hex("#5C6F8A")));
  Box("Lamp", seg, Vector3(side * (half + 0.7f), 6.8f, 20), Vector3(0.7f, 0.14f, 0.35f), pal(Color::Hex("#FFF6D5"), true));
  for (int t = 0; t < 4; ++t) {
    // The remainders scatter the trees without a random generator, so a segment looks the same on
    // each run. For i = 1, t = 0 the tree stands on the left, 7 + 7 beyond the half width, at z 5
    // + 3 = 8 with a trunk 2.2 high.
    const float x = (t % 2 ? 1 : -1) * (half + 7 + ((i * 7 + t * 5) % 11));
    const float z = 5 + t * 9.f + ((i * 3 + t) % 4);
    const float h = 1.6f + ((i + t) % 3) * 0.6f;
    Shape(PrimitiveType::Cylinder, "Trunk", seg, Vector3(x, h / 2, z), Vector3(0.35f, h / 2, 0.35f),
          pal(Color::Hex("#6B4F3A")));
    // The crown is 2.8 across and centred 1.1 above the trunk's top, so it reaches 0.3 down over
    // the trunk and no gap shows.
    Shape(PrimitiveType::Sphere, "Crown", seg, Vector3(x, h + 1.1f, z), Vector3(2.8f, 2.8f, 2.8f),
          pal((i + t) % 2 ? Color::Hex("#2E8B57") : Color::Hex("#267A4B")));
  }
  return seg;
}

Text* HudText(const std::string& name, GameObject* parent, const UiRect& r, const std::string& text, int size,
              Color colour, TextAnchor a, bool bold = false) {
  Text* t = MakeText(name, parent, r, text, size, colour, a);
  // Labels must not catch touches, or a finger landing on one would not reach the steering pad or
  // brake pedal beneath.
  t->raycastTarget = false;
  if (bold) t->SetBold(true);
  return t;
}

}  // namespace

// Assembles the scene from nothing: world, cars, gameplay canvas, result canvas, then the handler
// that ties them together.
void BuildRacerScene(const AppConfig& config) {
  MakeGameManagerObject(config);
  Palette pal;
  // Traffic ignores other traffic and the road, since code moves it and contacts would serve no
  // purpose. Player against traffic and player against road stay on: the first is the crash, the
  // second holds the car up.
  Physics::IgnoreLayerCollision(kRacerLayerTraffic, kRacerLayerTraffic);
  Physics::IgnoreLayerCollision(kRacerLayerTraffic, kRacerLayerRoad);

  // --- light, sky and camera
  RenderSettings::SetAmbientLight(Color(0.55f, 0.6f, 0.68f, 1));
  // Fog and camera background share kSky, so the distance melts into the sky. Fog is complete at
  // 390, before the far clip plane at 400, which hides both the clipping and the end of the road.
  RenderSettings::SetFog(true, kSky, 170, 390);
  GameObject* sun = GameObject::New("Directional Light");
  sun->transform().localRotation = Quaternion::Euler(48, -35, 0);
  auto* light = sun->AddComponent<Light>();
  light->intensity = 0.9f;
  light->color = Color::Hex("#FFF4E0");
  sun->AddComponent<RacerDirectionalLight>();

  GameObject* camObj = GameObject::New("Main Camera");
  camObj->tag = "MainCamera";
  camObj->transform().localPosition = Vector3(0, 3, -8);
  auto* cam = camObj->AddComponent<Camera>();
  cam->orthographic = false;
  cam->fieldOfView = 58;
  cam->nearClipPlane = 0.3f;
  cam->farClipPlane = 400;
  cam->backgroundColor = kSky;
  camObj->AddComponent<RacerCamera>();

  // --- the road pool and the traffic
  GameObject* roadObj = GameObject::New("RoadPool");
  auto* road = roadObj->AddComponent<RacerRoadPool>();
  road->segmentLength = kSegmentLength;
  for (int i = 0; i < kSegments; ++i) road->segments.emplace_back(BuildSegment(i, roadObj, pal));
  GameObject* trafficObj = GameObject::New("TrafficPool");
  auto* traffic = trafficObj->AddComponent<RacerTrafficPool>();
  for (int k = 0; k < kTrafficCars; ++k) {
    GameObject* c = BuildTrafficCar(k, traffic, pal);
    // Passing false keeps the local position, so the car stays at its parked spot relative to the
    // pool.
    c->transform().SetParent(&trafficObj->transform(), false);
    traffic->cars.emplace_back(c->GetComponent<RacerTrafficCar>());
  }

  GameObject* spawn = GameObject::New("SpawnLocation");
  // Set 0.05 above the road so the car starts just clear of the surface instead of sunk into it.
  spawn->transform().localPosition = Vector3(RacerRoadPool::LaneCentre(1), 0.05f, 0);
  std::vector<Ref<GameObject>> cars;
  // Keeps the order of kCars, so a saved car index picks the same entry here; inserting a car in
  // the middle of the table would shift players to another car.
  for (const CarLook& look : kCars) cars.emplace_back(BuildPlayerCar(look, pal));

  // --- the gameplay canvas: touch pads, HUD, near misses, start overlay
  Canvas* canvas = MakeCanvas("Canvas");
  canvas->referenceResolution = Vector2(1280, 720);
  GameObject* ui = canvas->gameObject();
  // Fully transparent but still a touch target, covering the whole screen. It is made first so
  // that the pedal and the light button, created later, lie over it and take their own touches.
  Image* pad = MakeImage("TouchPad", ui, UiRect::Stretch(), nullptr, Color(0, 0, 0, 0));
  pad->gameObject()->AddComponent<RacerPointerControls>();
  Image* brake = MakeImage("BrakePedal", ui, UiRect::BottomBand(112), nullptr, Color(0.05f, 0.1f, 0.17f, 0.45f));
  brake->gameObject()->AddComponent<RacerPointerControls>()->brakes = true;
  HudText("Text", brake->gameObject(), UiRect::Stretch(), "HOLD HERE TO BRAKE", Style::smallSize, Style::textSecondary(),
          TextAnchor::MiddleCenter, true);

  GameObject* hud = MakeRect("HUD", ui, UiRect::Stretch())->gameObject();
  Text* score = HudText("txt_score", hud, UiRect::TopLeft(24, 16, 360, 68), "0", Style::bigSize, Style::text(),
                        TextAnchor::MiddleLeft, true);
  HudText("lbl_score", hud, UiRect::TopLeft(24, 84, 200, 34), "SCORE", Style::smallSize, Style::textSecondary(),
          TextAnchor::MiddleLeft);
  Text* dist = HudText("txt_distance", hud, UiRect::TopLeft(24, 120, 200, 40), "0.00", Style::bodySize, Style::text(),
                       TextAnchor::MiddleLeft);
  HudText("lbl_distance", hud, UiRect::TopLeft(130, 120, 80, 40), "km", Style::smallSize, Style::textSecondary(),
          TextAnchor::MiddleLeft);
  // Offsets from the right edge are worked out against the 1280 wide reference: 1280 - 24 - 240 =
  // 1016, so the box ends at 1256 and leaves a margin of 24.
  Text* timer = HudText("txt_timer", hud, UiRect::TopLeft(1280 - 24 - 240, 16, 240, 68), "", Style::bigSize,
                        Style::primary(), TextAnchor::MiddleRight, true);
  HudText("lbl_timer", hud, UiRect::TopLeft(1280 - 24 - 200, 84, 200, 34), "TIME", Style::smallSize,
          Style::textSecondary(), TextAnchor::MiddleRight);
  // Sits 16 above the brake pedal: 720 - 112 - 16 - 72 = 520, and the box ends at 592 where the
  // pedal begins at 608.
  Text* speed = HudText("txt_speed", hud, UiRect::TopLeft(24, 720 - 112 - 16 - 72, 180, 72), "0", Style::bigSize,
                        Style::text(), TextAnchor::MiddleRight, true);
  HudText("lbl_speed", hud, UiRect::TopLeft(212, 720 - 112 - 16 - 56, 100, 40), "km/h", Style::smallSize,
          Style::textSecondary(), TextAnchor::MiddleLeft);
  Text* highSpeed = HudText("txt_highSpeed", hud, UiRect::TopLeft(1280 - 24 - 250, 122, 110, 36), "0.0",
                            Style::smallSize, Style::primary(), TextAnchor::MiddleRight, true);
  HudText("lbl_highSpeed", hud, UiRect::TopLeft(1280 - 24 - 132, 122, 132, 36), "s at 200+", Style::smallSize,
          Style::textSecondary(), TextAnchor::MiddleRight);
  Text* opposite = HudText("txt_opposite", hud, UiRect::TopLeft(0, 0, 10, 10), "0.0", Style::smallSize,
                           Style::textSecondary(), TextAnchor::MiddleLeft);
  opposite->gameObject()->SetActive(false);  // two-way mode only
  Image* badge = MakePanel("ComboBadge", hud, UiRect::TopLeft(640 - 110, 16, 220, 96), Color(0.05f, 0.1f, 0.17f, 0.7f));
  badge->raycastTarget = false;
  Text* combo = HudText("txt_combo", badge->gameObject(), UiRect::TopLeft(0, 4, 220, 56), "0", Style::bigSize,
                        Style::cash(), TextAnchor::MiddleCenter, true);
  HudText("lbl_combo", badge->gameObject(), UiRect::TopLeft(0, 60, 220, 32), "NEAR MISS ROW", Style::smallSize - 4,
          Style::textSecondary(), TextAnchor::MiddleCenter);
  badge->gameObject()->SetActive(false);

  Button* beams = MakeButton("BtnHighBeam", ui, UiRect::TopLeft(1280 - 24 - 112, 250, 112, 112), kIconLights,
                             ButtonColors::Secondary(), Style::bigSize);
  beams->gameObject()->AddComponent<RacerHighBeamButton>();
  HudText("lbl_highBeam", ui, UiRect::TopLeft(1280 - 24 - 160, 366, 160, 34), "FLASH LIGHTS", Style::smallSize - 6,
          Style::textSecondary(), TextAnchor::MiddleCenter);

  GameObject* nearMiss = MakeRect("NearMissDisplay", ui, UiRect::Stretch())->gameObject();
  Text* nmLeft = HudText("NearMissLeft", nearMiss, UiRect::TopLeft(180, 250, 260, 90), "", 64, Style::cash(),
                         TextAnchor::MiddleCenter, true);
  // The further 120 moves this text in from a mirrored position: it ends at 980, clear of the
  // light button's label, which starts at 1096.
  Text* nmRight = HudText("NearMissRight", nearMiss, UiRect::TopLeft(1280 - 180 - 260 - 120, 250, 260, 90), "", 64,
                          Style::cash(), TextAnchor::MiddleCenter, true);
  auto* nmd = nearMiss->AddComponent<RacerNearMissDisplay>();
  nmd->leftText = nmLeft;
  nmd->rightText = nmRight;

  Image* overlay = MakePanel("StartOverlay", ui, UiRect::Centered(760, 380, 0, 20), Color(0.05f, 0.1f, 0.17f, 0.82f));
  // Lets touches through to the pad and pedal while the instructions are on screen.
  overlay->raycastTarget = false;
  GameObject* ov = overlay->gameObject();
  HudText("txt_title", ov, UiRect::TopLeft(0, 20, 760, 56), "HIGHWAY RUSH", Style::titleSize, Style::primary(),
          TextAnchor::MiddleCenter, true);
  HudText("txt_howAuto", ov, UiRect::TopLeft(40, 92, 680, 44), "Your car speeds up by itself", Style::bodySize,
          Style::text(), TextAnchor::MiddleCenter);
  HudText("txt_howSteer", ov, UiRect::TopLeft(40, 140, 680, 44), "Drag left or right to change lanes", Style::bodySize,
          Style::text(), TextAnchor::MiddleCenter);
  HudText("txt_howBrake", ov, UiRect::TopLeft(40, 188, 680, 44), "Hold the bottom bar to brake", Style::bodySize,
          Style::text(), TextAnchor::MiddleCenter);
  HudText("txt_howScore", ov, UiRect::TopLeft(40, 240, 680, 40), "Pass cars closely for bonus points. Don't crash!",
          Style::smallSize, Style::textSecondary(), TextAnchor::MiddleCenter);
  Text* countdown = HudText("txt_countdown", ov, UiRect::TopLeft(0, 286, 760, 80), "", Style::bigSize + 8,
                            Style::primary(), TextAnchor::MiddleCenter, true);
  ov->AddComponent<RacerStartOverlay>()->txt_countdown = countdown;

  auto* dash = hud->AddComponent<RaceDashboard>();
  dash->txt_score = score;
  dash->txt_speed = speed;
  dash->txt_distance = dist;
  dash->txt_highSpeed = highSpeed;
  dash->txt_opposite = opposite;
  dash->txt_timer = timer;
  dash->txt_combo = combo;
  dash->comboBadge = badge->gameObject();

  // --- "CanvasGameOver": the session component, its panels and the kit's result
  Canvas* overCanvas = MakeCanvas("CanvasGameOver", 5);
  overCanvas->referenceResolution = Vector2(1280, 720);
  GameObject* over = overCanvas->gameObject();
  auto* gameOver = over->AddComponent<GameOver>();
  AdManagers ads = MakeAdManagers(over);
  GameOverPanels panels = BuildGameOverPanels(over, gameOver, ads, true);
  // The race's figures, in the free corner of the landscape result panel,
  // drawn over the panel and under its overlays.
  Image* figures = MakePanel("GameOverNew", over, UiRect::TopLeft(656, 500, 600, 184));
  // Needs the panels to exist already, as the index is read from the finished result panel.
  figures->transform().SetSiblingIndex(panels.gameOverPanel->transform().GetSiblingIndex() + 1);
  GameObject* fig = figures->gameObject();
  HudText("txt_head", fig, UiRect::TopLeft(16, 8, 568, 40), "THIS RACE", Style::smallSize, Style::textSecondary(),
          TextAnchor::MiddleLeft);
  const char* labels[] = {"Distance", "Near misses", "Best row", "Top speed"};
  const char* names[] = {"txt_distance", "txt_nearMisses", "txt_maxCombo", "txt_topSpeed"};
  Text* values[4];
  // The labels, names and values share one index, and the values are assigned by number further
  // down, so reordering one list means changing the others. Four columns of 146 from x 8 end at
  // 592, inside the 600 wide panel.
  for (int i = 0; i < 4; ++i) {
    const float x = 8 + i * 146.f;
    values[i] = HudText(names[i], fig, UiRect::TopLeft(x, 56, 146, 56), "", Style::bodySize - 2, Style::text(),
                        TextAnchor::MiddleCenter, true);
    // Adding 4 to the name skips its "txt_" prefix, so "txt_distance" gives "lbl_distance".
    HudText(std::string("lbl_") + (names[i] + 4), fig, UiRect::TopLeft(x, 116, 146, 40), labels[i], Style::smallSize - 4,
            Style::textSecondary(), TextAnchor::MiddleCenter);
  }
  fig->SetActive(false);
  Image* banner = MakePanel("RaceOver", over, UiRect::Centered(720, 220), Color(0.05f, 0.1f, 0.17f, 0.9f));
  Text* bannerTitle = HudText("txt_title", banner->gameObject(), UiRect::TopLeft(0, 24, 720, 100), "RACE OVER", 72,
                              kHazard, TextAnchor::MiddleCenter, true);
  Text* bannerScore = HudText("txt_score", banner->gameObject(), UiRect::TopLeft(0, 130, 720, 64), "",
                              Style::titleSize, Style::text(), TextAnchor::MiddleCenter, true);
  banner->gameObject()->SetActive(false);
  auto* result = over->AddComponent<RacerResultPanel>();
  result->banner = banner->gameObject();
  result->txt_title = bannerTitle;
  result->txt_bannerScore = bannerScore;
  result->txt_distance = values[0];
  result->txt_nearMisses = values[1];
  result->txt_maxCombo = values[2];
  result->txt_topSpeed = values[3];

  // --- the gameplay handler
  GameObject* handlerObj = GameObject::New("RacerGameplayHandler");
  auto* handler = handlerObj->AddComponent<RacerGameplayHandler>();
  handler->dayOrNight = RacerDayOrNight::Day;
  handler->minimumSpeed = 100;
  handler->gameOver = gameOver;
  handler->gameplayCanvas = ui;
  handler->gameOverCanvas = over;
  handler->spawnLocation = spawn;
  // These are the inactive templates from BuildPlayerCar, all of them, not just the chosen one.
  handler->playerCars = cars;

  // --- the kit's watermark, kept across scene loads
  Canvas* markCanvas = MakeCanvas("RacerWatermark", 20);
  markCanvas->referenceResolution = Vector2(1280, 720);
  Text* mark = HudText("Mark", markCanvas->gameObject(), UiRect::TopLeft(1280 - 24 - 300, 720 - 30, 300, 26),
                       "HIGHWAY RUSH", Style::smallSize - 8, Color(1, 1, 1, 0.35f), TextAnchor::MiddleRight, true);
  markCanvas->gameObject()->AddComponent<RacerWatermark>()->mark = mark->gameObject();
}

void RegisterRacerScene(Engine& engine, const AppConfig& config) {
  // The config is captured by value because the callback runs when the scene is loaded, possibly
  // after the caller's object has gone.
  engine.RegisterScene(kRacerSceneName, [config](Scene&) { BuildRacerScene(config); });
}

}  // namespace arena
