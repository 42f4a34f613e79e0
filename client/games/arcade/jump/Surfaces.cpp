/*
 * Decides what a landing does: whether a platform is solid, who carries the cube, what it scores
 * and when the next batch is built. Surface supplies the pass-through rule and the parenting;
 * ground adds centred landings and streaks, while staticGround and edit end a batch by calling the
 * generator. Results go into shared statics, playerCube's Score and CenterLanding and
 * sliderManager's donePlatfrom, which the cube and the progress bar work from. Contacts can repeat
 * on one platform, so flags on each scoring or batch-ending surface limit those effects to the
 * first landing.
 */
#include "client/games/arcade/jump/Surfaces.h"

#include <algorithm>
#include <cmath>

#include "client/games/arcade/jump/Effects.h"
#include "client/games/arcade/jump/Level.h"
#include "client/games/arcade/jump/PlayerCube.h"
#include "client/results/GameOver.h"
#include "engine/media/ParticleSystem.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/text/Fmt.h"

namespace arena::jump {

using namespace engine;
using platform::Fmt;

namespace {

GameOver* SceneGameOver() {
  GameObject* g = GameObject::Find("GameOverManager");
  return g ? g->GetComponent<GameOver>() : nullptr;
}

levelGenrator* Generator() {
  GameObject* g = GameObject::Find("levelGenrator");
  return g ? g->GetComponent<levelGenrator>() : nullptr;
}

// Contacts without an object count as not the player, so handlers can use c.gameObject() unchecked
// after this test.
bool IsPlayer(const Collision& c) { return c.gameObject() && c.gameObject()->CompareTag("Player"); }

}  // namespace

// ---------------------------------------------------------------- Surface

void Surface::Start() {
  // Everything looked up here may be missing from the scene, so later uses test for null. The
  // heights are measured once and not updated if something is rescaled.
  player = GameObject::FindWithTag("Player");
  pcs = player ? player->GetComponent<playerCube>() : nullptr;
  if (auto* c = player ? player->GetComponent<Collider>() : nullptr) heightOfPlayer = c->bounds().size().y;
  if (auto* c = GetComponent<Collider>()) heightOfPlatform = c->bounds().size().y;
  gameOver = SceneGameOver();
}

void Surface::Update() {
  if (!player) return;
  auto* c = GetComponent<Collider>();
  if (!c) return;
  // Centre to centre. With a cube 1 high and a platform 0.5 high, the surface turns solid above
  // 1.75 and becomes a trigger below 0.5. In between it keeps its state, which is what holds up a
  // cube resting at about 0.75.
  const float dy = player->transform().position().y - transform().position().y;
  // Solid only once the cube is clear above it; a trigger while the cube is below.
  if (dy > heightOfPlayer / 2 + heightOfPlatform / 2 + 1) c->SetIsTrigger(false);
  else if (dy < heightOfPlayer / 2) c->SetIsTrigger(true);
}

// The cube is attached to the surface's parent, the object that moves, not to the surface itself.
// Having a parent is also what allows playerCube::jump() to jump.
void Surface::Carry(const Collision& c) {
  if (Transform* platform = transform().parent()) c.gameObject()->transform().SetParent(platform);
}

void Surface::OnCollisionExit(const Collision& c) {
  // Without a parent the cube cannot jump again in mid-air.
  if (IsPlayer(c)) c.gameObject()->transform().SetParent(nullptr);
}

// ---------------------------------------------------------------- ground

const char* ground::Word(int centerLanding) {
  static const char* const kWords[] = {"", "Good", "Nice", "Great", "Wow", "Awesome"};
  // The clamp keeps a streak outside 0 to 5 from reading beyond the table.
  return kWords[std::clamp(centerLanding, 0, 5)];
}

void ground::Start() {
  // The base lookup must run too, or the pass-through rule has no player and no heights to work
  // with.
  Surface::Start();
  if (auto* r = GetComponent<MeshRenderer>()) {
    mat = r->material();
    // Taken before any glow, because Update blends from this colour and the material's own colour
    // gets overwritten.
    baseColor = mat->color;
  }
}

void ground::Update() {
  Surface::Update();
  if (!mat) return;
  // The glow of a centred landing fades out.
  const Color e = mat->GetColor("_EmissionColor");
  // A glow starts at 0.205 and loses 0.001 per update, so it lasts about 205 updates. The last
  // step may dip just below zero; the max then gives a blend of 0, which restores baseColor
  // exactly.
  if (e.r > 0) {
    const float r = e.r - 0.001f;
    mat->SetColor("_EmissionColor", Color(r, r, r, 1));
    const float glow = std::max(0.f, r) * 2.5f;
    mat->color = Color::Lerp(baseColor, Color::white(), glow);
  }
}

void ground::OnCollisionEnter(const Collision& c) {
  if (!IsPlayer(c)) return;
  GameObject* cube = c.gameObject();
  Carry(c);
  // Falls back to the colliding cube when Start found no player component.
  playerCube* pc = pcs ? pcs.get() : cube->GetComponent<playerCube>();
  GameObject* bgObj = GameObject::Find("background");
  AudioSource* bgAudio = bgObj ? bgObj->GetComponent<AudioSource>() : nullptr;
  // The plain landing sound is the default; a centred landing swaps the clip further down, and the
  // one Play at the end uses whichever was set last.
  if (bgAudio && pc) bgAudio->clip = pc->landingAudio;
  TextMesh* points = pc ? pc->pointsText() : nullptr;
  if (points) points->gameObject()->SetActive(false);
  // Only the horizontal offset counts, in world units; the steps below are 0.5 for centred and 0.1
  // for a bullseye.
  const float d = std::fabs(transform().position().x - cube->transform().position().x);
  Debug::Log("landing off centre " + Fmt::Float(d));

  // A platform scores on its first landing only; landing on it again still carries the cube and
  // plays the landing sound.
  if (name() != "firstGround" && !scoreAdded) {
    scoreAdded = true;
    sliderManager::donePlatfrom += 1;
    int s = 0;
    GameObject* canvas = GameObject::Find("Canvas");
    GameObject* niceObj = canvas ? canvas->FindChild("niceText") : nullptr;
    ParticleSystem* sparkle = pc ? pc->partical() : nullptr;
    if (d < 0.5f) {
      if (bgAudio && pc) bgAudio->clip = pc->perfectAudio;
      if (niceObj) niceObj->SetActive(false);
      // With a streak of 1, an offset of 0.3 makes it 2, shows "Nice" and scores 3. An offset of
      // 0.05 jumps straight to 5 and scores 6, while 0.7 resets it to 0 and scores 1.
      playerCube::CenterLanding = std::min(playerCube::CenterLanding + 1, 5);
      std::string word = Word(playerCube::CenterLanding);
      if (pc && pc->smileAni) pc->smileAni->SetInteger("smileLevel", 2);
      if (pc && pc->myHalo) pc->myHalo->SetEnabled(true);
      if (d < 0.1f) {
        if (Transform* platform = transform().parent())
          if (GameObject* w = platform->gameObject()->FindChild("wave")) w->SetActive(true);
        playerCube::CenterLanding = 5;
        if (bgAudio && pc) bgAudio->clip = pc->bullseyeAudio;
        word = "Bullseye";
      }
      if (niceObj) {
        if (auto* t = niceObj->GetComponent<Text>()) t->text = word;
        niceObj->SetActive(true);
      }
      if (mat) {
        mat->SetColor("_EmissionColor", Color(0.205f, 0.205f, 0.205f, 1));
        mat->color = Color::Lerp(baseColor, Color::white(), 0.205f * 2.5f);
      }
      if (sparkle) {
        // Follows the streak, from 4 at a streak of 1 to 20 at 5, so it has to come after the
        // bullseye has raised the streak.
        sparkle->emissionRate = static_cast<float>(playerCube::CenterLanding * 4);
        sparkle->gameObject()->SetActive(true);
      }
      s = playerCube::CenterLanding;
    } else {
      playerCube::CenterLanding = 0;
      if (points) points->text.clear();
      if (pc && pc->smileAni)
        pc->smileAni->SetInteger("smileLevel", pc->smileAni->GetInteger("smileLevel") == 2 ? 0 : 1);
      if (sparkle) sparkle->gameObject()->SetActive(false);
      if (pc && pc->myHalo) pc->myHalo->SetEnabled(false);
      s = 0;
    }
    playerCube::Score += s + 1;
    if (points) {
      points->text = "+" + Fmt::Int(s + 1);
      points->gameObject()->SetActive(true);
    }
    // The shadow advances by exactly the amount added to Score, so the two must change together.
    if (gameOver) gameOver->AdvanceScoreShadow(s + 1);
  }
  if (bgAudio) bgAudio->Play();
}

// ---------------------------------------------------------------- staticGround

void staticGround::Start() {
  Surface::Start();
  parent = transform().parent() ? transform().parent()->gameObject() : nullptr;
  if (soundSource) soundSource->clip = fireSound;
}

void staticGround::OnCollisionEnter(const Collision& c) {
  if (!IsPlayer(c)) return;
  Carry(c);
  if (!blockReached) {
    // Progress restarts with the new batch. The extra height is set before createlevel so that it
    // is in place when the batch is built.
    sliderManager::donePlatfrom = 0;
    blockReached = true;
    if (levelGenrator* gen = Generator()) {
      gen->extraPlatformHeight = platformJump;
      gen->createlevel(7);
    }
  }
  if (!scoreAdded) {
    // One point, with no shadow advance: this point is not a scoring event of its own.
    scoreAdded = true;
    // CenterLanding is left alone, so a streak survives the end of a batch.
    playerCube::Score += 1;
  }
}

// ---------------------------------------------------------------- perfectTarget

void perfectTarget::OnTriggerEnter(Collider* other) {
  // Compares centres, so a cube rising through the target from below does not mark it.
  if (!other || other->transform().position().y <= transform().position().y) return;
  if (Transform* p = transform().parent())
    if (auto* g = p->gameObject()->GetComponent<ground>()) g->isPerfect = true;
}

// ---------------------------------------------------------------- fristPlatform

void fristPlatform::OnCollisionEnter(const Collision& c) {
  // Here the cube becomes a child of this object itself, not of its parent as in Surface::Carry.
  if (IsPlayer(c)) c.gameObject()->transform().SetParent(&transform());
}

void fristPlatform::OnCollisionExit(const Collision& c) {
  if (IsPlayer(c)) c.gameObject()->transform().SetParent(nullptr);
}

// ---------------------------------------------------------------- edit

void edit::OnCollisionEnter(const Collision&) {
  if (blockReached) return;
  // The stored counter starts from 0, so the first batch end gives 1. The colours use it mod 3: a
  // stored 4 becomes 5 and blends on from set 2.
  g = platform::PlayerPrefs::GetInt("lv", 0) + 1;
  Debug::Log("lv " + Fmt::Int(g));
  sliderManager::donePlatfrom = 0;
  if (GameObject* bg = GameObject::Find("background"))
    if (auto* b = bg->GetComponent<background>()) b->changeColors(g);
  platform::PlayerPrefs::SetInt("lv", g);
  blockReached = true;
  if (levelGenrator* gen = Generator()) {
    // Clears any extra height that a staticGround left on the generator.
    gen->extraPlatformHeight = 0;
    gen->createlevel(7);
  }
}

}  // namespace arena::jump
