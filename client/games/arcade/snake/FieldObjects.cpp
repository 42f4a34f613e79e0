/*
 * Handles what happens when the snake's balls meet blocks and pickups, and keeps the look of those
 * objects in step with their values. A block filters its contacts, starts the pause between hits,
 * lets the ball leave its chain and then lowers its own number. A pickup instead lengthens the
 * chain through the ball that touched it. Spent objects go back to their pools, so OnEnable has to
 * restore whatever a reused one shows.
 */
#include "client/games/arcade/snake/FieldObjects.h"

#include <algorithm>
#include <cmath>

#include "platform/text/Fmt.h"

namespace arena::snake {

using namespace engine;

// ---------------------------------------------------------------- Block

void Block::SetValue(int v) {
  if (v == value) return;
  value = v;
  Refresh();
}

float Block::Extent() const { return boxCollider ? boxCollider->size().y / 2 : 0; }

void Block::Refresh() {
  if (valueTextComponent) valueTextComponent->text = platform::Fmt::Int(value);
  if (colorImage)
    if (BlockColorManager* colours = BlockColorManager::Instance()) colorImage->color = colours->GetBlockColor(value);
}

// Changes value directly and refreshes only while some is left; a block that reaches 0 is parked
// without drawing that number.
void Block::Hit() {
  value -= 1;
  if (value <= 0) DestroyPoolInstance();
  else Refresh();
}

void Block::Contact(const Collision& c) {
  // Both the first contact and each later one arrive here, so a ball resting on the block strikes
  // again whenever the pause runs out.
  if (destroyed || c.contactCount < 1) return;
  // The face of the block, not a graze along its side.
  const Vector3 n = c.GetContact(0).normal;
  // A normal of (0.6, 0.8) counts as the face, while (0.8, 0.6) is a side and is ignored, as is an
  // exact diagonal.
  if (!(n.y > 0 && std::fabs(n.x) < std::fabs(n.y))) return;
  GameObject* other = c.gameObject();
  if (!other || !other->CompareTag("Ball")) return;
  Ball* ball = other->GetComponent<Ball>();
  if (!ball || !ball->CanHit()) return;
  // The pause starts only after CanHit has passed, since it would make that test fail. The block's
  // own Hit comes last because it may park the block.
  if (BallMovementManager* m = BallMovementManager::Instance()) m->NotifyBallHitBlock(this);
  ball->Hit(this);
  Hit();
}

// ---------------------------------------------------------------- Bar

void Bar::SetHeight(float h) {
  if (h == height) return;
  height = h;
  Resize();
}

void Bar::SetWidth(float w) {
  if (w == width) return;
  width = w;
  Resize();
}

void Bar::Resize() {
  if (imageRectTransform) imageRectTransform->transform().localScale = Vector3(width, height, 1);
  if (boxCollider) boxCollider->SetSize(Vector3(width, height, 0));
}

// ---------------------------------------------------------------- BallItem

void BallItem::SetValue(int v) {
  if (v == value) return;
  value = v;
  if (valueTextComponent) valueTextComponent->text = platform::Fmt::Int(value);
}

void BallItem::OnEnable() {
  // SetValue skips an unchanged number: a new item given 1 already holds 1, so its label is
  // written here.
  if (valueTextComponent) valueTextComponent->text = platform::Fmt::Int(value);
}

void BallItem::OnTriggerEnter(Collider* other) {
  if (destroyed || !other || !other->CompareTag("Ball")) return;
  Ball* ball = other->gameObject()->GetComponent<Ball>();
  if (!ball) return;
  // The value is the number of balls added at the tail; the touching ball only leads to its chain.
  if (BallSnake* chain = ball->GetBallSnake()) chain->CreateBalls(value);
  DestroyPoolInstance();
}

// ---------------------------------------------------------------- BallFx

void BallFx::OnEnable() {
  if (!particleSystemComponent) return;
  // Stopping first makes a reused burst start over.
  particleSystemComponent->Stop(true);
  particleSystemComponent->Play();
}

void BallFx::LateUpdate() {
  // A burst with no particle system parks itself at its first LateUpdate instead of staying out of
  // the pool.
  if (!particleSystemComponent || !particleSystemComponent->IsAlive()) DestroyPoolInstance();
}

// ---------------------------------------------------------------- colours

Color HSBColor::ToColor() const {
  const float hue = h * 360;
  if (s <= 0) {
    const float v = Mathf::Clamp01(b);
    return Color(v, v, v, a);
  }
  if (hue > 360) return Color(0, 0, 0, a);
  const float max = b, min = b * (1 - s);
  const float d = max - min;
  // A hue of exactly 360 gives 6 and is held to sector 5, where f becomes 1 and blue falls to min:
  // the same red as hue 0.
  const int sector = std::min(static_cast<int>(hue / 60), 5);
  const float f = (hue - sector * 60.f) / 60.f;
  float r = 0, g = 0, bl = 0;
  // In each sector one channel stays at max, one at min, and the third moves between them with f.
  // At hue 90, sector 1 has f = 0.5, so red is halfway down.
  switch (sector) {
    case 0: r = max, g = min + d * f, bl = min; break;
    case 1: r = max - d * f, g = max, bl = min; break;
    case 2: r = min, g = max, bl = min + d * f; break;
    case 3: r = min, g = max - d * f, bl = max; break;
    case 4: r = min + d * f, g = min, bl = max; break;
    default: r = max, g = min, bl = max - d * f; break;
  }
  return Color(Mathf::Clamp01(r), Mathf::Clamp01(g), Mathf::Clamp01(bl), a);
}

Color BlockColorManager::GetBlockColor(int value) const {
  const float span = static_cast<float>(blockValueEnd - blockValueBegin);
  // Values outside the range take the colour of the nearer end, and an empty range uses hBegin
  // instead of dividing by zero. With the defaults, 1 gives hue 0, 25 gives 24 / 49 of 180, about
  // 88, and 50 or more gives 180.
  const float t = span != 0 ? Mathf::Clamp01((value - blockValueBegin) / span) : 0;
  const float hue = hBegin + (hEnd - hBegin) * t;
  return HSBColor{hue / 360, s / 255, b / 255, a}.ToColor();
}

}  // namespace arena::snake
