#pragma once
// What the snake meets on its way up, every one pooled: numbered blocks (one
// ball and one point per hit on their face), thin bars between columns,
// ball pickups and the short hit burst; the block colour by value; and the
// five factories, one pool each.
#include "client/games/arcade/snake/BallChain.h"
#include "client/games/arcade/snake/Pool.h"
#include "client/games/arcade/snake/SceneSingleton.h"
#include "engine/Engine.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/Renderers.h"
#include "engine/physics3d/Physics3D.h"

namespace arena::snake {

class Block : public SpawnItem, public engine::ICollisionHandler {
 public:
  int value = 1;
  engine::Ref<engine::TextMesh> valueTextComponent;
  engine::Ref<engine::SpriteRenderer> colorImage;
  engine::Ref<engine::BoxCollider> boxCollider;

  int Value() const { return value; }
  void SetValue(int v);
  float Extent() const override;
  // One hit: the value drops by one; at 0 the block is parked.
  void Hit();
  void Kill() { DestroyPoolInstance(); }
  // The number and the colour of the current value.
  void Refresh();

  void OnEnable() override { Refresh(); }
  void OnCollisionEnter(const engine::Collision& c) override { Contact(c); }
  void OnCollisionStay(const engine::Collision& c) override { Contact(c); }

 private:
  void Contact(const engine::Collision& c);
};

class Bar : public SpawnItem {
 public:
  float height = 2.1f;
  float width = 0.16f;
  engine::Ref<engine::GameObject> imageRectTransform;  // the drawn bar
  engine::Ref<engine::BoxCollider> boxCollider;

  float Height() const { return height; }
  float Width() const { return width; }
  void SetHeight(float h);
  void SetWidth(float w);
  float Extent() const override { return height / 2; }
  void Resize();
};

class BallItem : public SpawnItem, public engine::ITriggerHandler {
 public:
  int value = 1;
  engine::Ref<engine::TextMesh> valueTextComponent;
  engine::Ref<engine::GameObject> top;

  int Value() const { return value; }
  void SetValue(int v);
  float Extent() const override { return top ? top->transform().localPosition.y : 0; }
  void Hit() { DestroyPoolInstance(); }

  void OnEnable() override;
  void OnTriggerEnter(engine::Collider* other) override;
};

// The burst at a hit; parks itself once its particles are gone.
class BallFx : public PoolInstance {
 public:
  engine::Ref<engine::ParticleSystem> particleSystemComponent;
  void OnEnable() override;
  void LateUpdate() override;

 private:
};

struct HSBColor {
  float h = 0, s = 0, b = 0, a = 1;  // each 0..1
  // The standard HSB (HSV) conversion; a hue above 360 degrees gives black.
  engine::Color ToColor() const;
};

class BlockColorManager : public engine::Component, public SceneSingleton<BlockColorManager> {
 public:
  int blockValueBegin = 1;
  int blockValueEnd = 50;
  float hBegin = 0, hEnd = 180;  // degrees
  float s = 210, b = 210;        // 0..255
  float a = 1;

  engine::Color GetBlockColor(int value) const;

  void Awake() override { RegisterStrict(this); }
  void OnDestroy() override { Unregister(this); }
};

// A pool with a root under which it hands its objects out.
template <class T, class Self>
class Factory : public Pool<T>, public SceneSingleton<Self> {
 public:
  void Awake() override {
    if (SceneSingleton<Self>::RegisterStrict(static_cast<Self*>(this))) this->SetUpPool();
  }
  void OnDestroy() override { SceneSingleton<Self>::Unregister(static_cast<Self*>(this)); }

 protected:
  // Placed under `root` (the world position is not kept).
  T* HandOut(engine::GameObject* root) {
    T* item = this->CreatePoolInstance();
    item->transform().SetParent(root ? &root->transform() : &this->transform(), false);
    return item;
  }
};

class BallFactory : public Factory<Ball, BallFactory> {
 public:
  engine::Ref<engine::GameObject> ballsRoot;  // where handed-out objects go
  Ball* CreateBall() { return HandOut(ballsRoot); }
};
class BallFxFactory : public Factory<BallFx, BallFxFactory> {
 public:
  engine::Ref<engine::GameObject> blockFxsRoot;  // where handed-out objects go
  BallFx* CreateBallFx() { return HandOut(blockFxsRoot); }
};
class BallItemFactory : public Factory<BallItem, BallItemFactory> {
 public:
  engine::Ref<engine::GameObject> ballItemsRoot;  // where handed-out objects go
  BallItem* CreateBallItem() { return HandOut(ballItemsRoot); }
};
class BarFactory : public Factory<Bar, BarFactory> {
 public:
  engine::Ref<engine::GameObject> barsRoot;  // where handed-out objects go
  Bar* CreateBar() { return HandOut(barsRoot); }
};
class BlockFactory : public Factory<Block, BlockFactory> {
 public:
  engine::Ref<engine::GameObject> blocksRoot;  // where handed-out objects go
  Block* CreateBlock() { return HandOut(blocksRoot); }
};

}  // namespace arena::snake
