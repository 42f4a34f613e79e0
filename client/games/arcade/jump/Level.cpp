/*
 * Builds the jump game's platforms and runs what moves around them: the platforms' slide, the
 * backdrop colours, the camera and the progress bar. levelGenrator stacks a batch upwards, with
 * spwanPosition carrying the height from one platform to the next. Each platform then slides
 * between two screen limits on its own and is destroyed through the generator once it is below the
 * screen. The speed range is static and is read in a platform's Start, so createlevel sets it
 * before placing any. sliderManager works from the static donePlatfrom and the stored level.
 */
#include "client/games/arcade/jump/Level.h"

#include <algorithm>

#include "client/games/arcade/jump/ScreenBand.h"
#include "engine/media/Screen.h"
#include "engine/physics3d/Physics3D.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/text/Fmt.h"

namespace arena::jump {

using namespace engine;
using platform::Fmt;
using platform::PlayerPrefs;

// ---------------------------------------------------------------- levelGenrator

void levelGenrator::Start() {
  // Written before it is read, so each start plays level 7 with a score of 0, whatever was stored;
  // sliderManager reads the same key.
  PlayerPrefs::SetInt("levelNumber", 7);
  PlayerPrefs::SetInt("Player Score", 0);
  const int L = PlayerPrefs::GetInt("levelNumber", 7);
  if (levelNoText) levelNoText->text = "Level " + Fmt::Int(L);
  platformNumber = 0;
  // The first platform is the base of the stack: PlacePlatform raises the height before it places
  // anything.
  if (firstPlatform) spwanPosition = firstPlatform->transform().position();
  createlevel(L);
}

void levelGenrator::createlevel(int L) {
  platformScript::minSpeed = 2;
  // Levels 3 to 5 use their own number as the top speed. The others get 2, the same as the
  // minimum, so all their platforms move equally fast.
  platformScript::maxSpeed = (L == 1 || L > 5) ? 2.f : static_cast<float>(L);
  shortPlatformPercentage = std::min(5 * L, 100);
  // The three shares add up to 100: level 4 gives 20 short, 40 middle and 40 long. At level 7, 15
  // * L is over 100, so the middle share takes all that the short one leaves: 35, 65 and 0. The
  // lower limits of 0 matter above level 20.
  midPlatformPercentage = 15 * L <= 100 ? 10 * L : std::max(100 - 5 * L, 0);
  longPlatformPercentage = std::max(100 - midPlatformPercentage - 5 * L, 0);
  const int n = L < 3 ? 10 * L : 5;
  // One more than n, so the batch ends with the static platform: level 7 places five moving ones
  // and a static sixth.
  for (int i = 0; i <= n; ++i) PlacePlatform(n);
}

void levelGenrator::PlacePlatform(int n) {
  const float x = Random::Range(-levelWidth, levelWidth);
  nextX = x;
  platformNumber += 1;
  // The extra height counts for one platform only and is cleared right after.
  spwanPosition.y += static_cast<float>(nextPlatformHeight) + extraPlatformHeight;
  extraPlatformHeight = 0;
  spwanPosition.x = x;
  const int b = Random::RangeInclusive(1, 99);
  GameObject* tmpl = nullptr;
  // Starting the count again here lets the next batch run to its own static platform.
  if (platformNumber == n + 1) {
    platformNumber = 0;
    tmpl = staticPlatform;
  } else {
    size_t i = 1;
    // Templates are ordered short, middle, long. At level 4 a draw up to 20 is short, 21 to 59
    // middle and 60 or more long. At level 7 long would need 100, which the draw does not reach.
    if (b <= shortPlatformPercentage) i = 0;
    else if (b >= shortPlatformPercentage + midPlatformPercentage) i = 2;
    if (i < platformTemplates.size()) tmpl = platformTemplates[i];
  }
  // The height and the count have already moved on, so a missing template leaves a gap in the
  // stack.
  if (!tmpl) return;
  GameObject* p = Instantiate(tmpl, spwanPosition, Quaternion::identity());
  p->SetActive(true);
  if (!groundMaterial.empty())
    if (GameObject* g = p->FindChild("ground"))
      if (auto* r = g->GetComponent<MeshRenderer>())
        r->sharedMaterial =
            groundMaterial[static_cast<size_t>(Random::RangeMaxExclusive(0, static_cast<int>(groundMaterial.size())))];
}

void levelGenrator::destroyPlatform(GameObject* platform) { Destroy(platform); }

// ---------------------------------------------------------------- platformScript

float platformScript::minSpeed = 1;
float platformScript::maxSpeed = 2;
float platformScript::maxWidthInches = 3;

Vector3 platformScript::getScreenSize() const {
  // With a size of zero the edge tests in FixedUpdate work on the platform's centre alone.
  if (!cam || !surface_) return {};
  return ScreenSizeOf(*cam, surface_->bounds());
}

void platformScript::Start() {
  speed = Random::Range(minSpeed, maxSpeed);
  initVel = -speed;
  transform().Translate(Vector3(initVel * Time::deltaTime(), 0, 0));
  if (!cam) cam = Camera::main();
  if (!Ground) Ground = gameObject()->FindChild("ground");
  surface_ = Ground ? Ground->GetComponent<Collider>() : nullptr;
  // Looked up by object name, so the generator's object must keep this one; without it the
  // platform destroys itself.
  if (GameObject* g = GameObject::Find("levelGenrator")) generator_ = g->GetComponent<levelGenrator>();
  // The limits are compared with WorldToScreenPoint results, so they must be in screen pixels too.
  if (cam) ScreenBand(static_cast<float>(cam->pixelWidth()), Screen::dpi(), maxWidthInches, minX, maxX);
  minY = 0;
}

void platformScript::FixedUpdate() {
  if (!cam) return;
  const Vector3 at = cam->WorldToScreenPoint(transform().position());
  const Vector3 size = getScreenSize();
  // The side sets the direction instead of flipping it, so a platform still over the limit at the
  // next step keeps heading inwards and does not jitter on the edge.
  if (at.x - size.x / 2 <= minX) initVel = speed;
  else if (at.x + size.x / 2 >= maxX) initVel = -speed;
  transform().Translate(Vector3(initVel * Time::fixedDeltaTime(), 0, 0));
  // Waits until even the top edge is under the bottom of the screen; the flag keeps the request
  // from being made twice.
  if (at.y + size.y / 2 < minY && !PlatformDistoryed) {
    PlatformDistoryed = true;
    if (generator_) generator_->destroyPlatform(gameObject());
    else Destroy(gameObject());
  }
}

// ---------------------------------------------------------------- background

namespace {
// Close enough to count as arrived: a blend by a fraction a frame never quite gets there.
bool Near(const Color& a, const Color& b) {
  const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
  // Compares squared distance, which spares a root: the limit amounts to 0.0001 across the four
  // channels.
  return dr * dr + dg * dg + db * db + da * da < 1e-8f;
}
}  // namespace

void background::Start() {
  bgColorNumber = 1;
  PlayerPrefs::SetInt("lv", 1);
  if (bgColors.size() > 1) {
    // Current and target colours start out equal, so there is nothing to blend until changeColors
    // is called.
    colorNow = colorLater = bgColors[1].topColor;
    bottomColorNow = bottomColorLater = bgColors[1].bottomColor;
  }
  Apply();
}

void background::changeColors(int k) {
  if (bgColors.size() < 3) return;
  // Cycles through the first three entries: 5 shows entry 2 and blends to entry 0. k must not be
  // negative, as the remainder could then be negative and become a huge index. A blend still
  // running is cut short, since the current colours jump to entry k.
  bgColorNumber = k % 3;
  nextBgColorNumber = (k + 1) % 3;
  colorNow = bgColors[static_cast<size_t>(bgColorNumber)].topColor;
  bottomColorNow = bgColors[static_cast<size_t>(bgColorNumber)].bottomColor;
  colorLater = bgColors[static_cast<size_t>(nextBgColorNumber)].topColor;
  bottomColorLater = bgColors[static_cast<size_t>(nextBgColorNumber)].bottomColor;
  startChanging = true;
  Debug::Log("nextColors" + Fmt::Int(nextBgColorNumber));
  Apply();
}

void background::Update() {
  if (!startChanging) return;
  const float step = t * Time::deltaTime();
  // Blends from the last frame's colour, so each step covers a share of what is left and the
  // change slows towards its end.
  colorNow = Color::Lerp(colorNow, colorLater, step);
  bottomColorNow = Color::Lerp(bottomColorNow, bottomColorLater, step);
  Apply();
  if (Near(colorNow, colorLater) && Near(bottomColorNow, bottomColorLater)) startChanging = false;
}

void background::Apply() {
  if (top) top->material()->color = colorNow;
  if (bottom) {
    // The fade keeps its own transparency; only the colour blends.
    Material* m = bottom->material();
    m->color = Color(bottomColorNow.r, bottomColorNow.g, bottomColorNow.b, m->color.a);
  }
}

// ---------------------------------------------------------------- cameraFollow

float cameraFollow::backgroundSpeed = 0.01f;

void cameraFollow::LateUpdate() {
  if (!target) return;
  const Vector3 cube = target->transform().position();
  Vector3 at = transform().position();
  // The camera climbs but does not come down with the cube. Leaving here also stops the stars,
  // which drift only in frames where the camera rises.
  if (cube.y <= at.y) return;
  at.y = cube.y;
  transform().SetPosition(at);
  for (GameObject* layer : {backgroundStars.get(), backgroundStars2.get()}) {
    if (!layer) continue;
    Vector3& p = layer->transform().localPosition;
    p.y -= backgroundSpeed;
    // Moves a layer from the bottom of its path back to the top, 22.6 units higher; at 0.01 a
    // frame that takes about 2260 climbing frames.
    if (p.y <= -11.3f) p.y = 11.3f;
  }
}

// ---------------------------------------------------------------- sliderManager

int32_t sliderManager::donePlatfrom = 0;
float sliderManager::value = 0;

void sliderManager::Start() { donePlatfrom = 0; }

void sliderManager::Update() {
  if (!PlayerPrefs::HasKey("levelNumber")) PlayerPrefs::SetInt("levelNumber", 1);
  // A full bar stands for 10 platforms at level 1, 20 at level 2 and 30 above that, so 6 done at
  // level 7 fill 0.2 of it.
  const int level = PlayerPrefs::GetInt("levelNumber", 1);
  // A stored level below 1 would divide by nothing: it counts as level 1.
  value = static_cast<float>(donePlatfrom) / static_cast<float>(level > 2 ? 30 : 10 * std::max(level, 1));
  // Set without notice, so the bar's own movement does not call its change listeners as a player's
  // drag would.
  if (slider) slider->SetValueWithoutNotify(value);
  if (level != shownLevel_) {
    shownLevel_ = level;
    if (currentLevel) currentLevel->text = Fmt::Int(level);
    if (nextLevel) nextLevel->text = Fmt::Int(level + 1);
  }
}

}  // namespace arena::jump
