#pragma once
// The runner's small components: the chaser, the camera that follows the
// hero, the swipe area, the sky's turn, the coin pop-up, the sound played when
// an object shows, and the kit's record classes.
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/input/PointerEvents.h"
#include "engine/media/Material.h"
#include "engine/media/Texture2D.h"

namespace arena::runner {

using ObjRef = engine::Ref<engine::GameObject>;

class HeroController;

// The one who chases the hero: close behind at the start and after a stumble
// (distance 1), out of sight when the hero runs clean (2), at the hero's back
// when he is caught (0).
class ChaserController : public engine::Component {
 public:
  float nearZ = -1.3f, closeZ = -2.4f, farZ = -12.0f;
  float followSpeed = 6;
  void SetNearPoint();  // at once, for the catch
  void Update() override;

 private:
  float phase_ = 0;
};

// Follows the hero's lane from behind and above; eases from the menu view to
// the run view once the run begins.
class CameraController : public engine::Component {
 public:
  engine::Ref<HeroController> target;
  engine::Vector3 menuOffset{0, 2.6f, 5.5f}, playOffset{0, 4.4f, -6.2f};
  float menuPitch = 14, menuYaw = 180, playPitch = 22;
  void LateUpdate() override;

 private:
  float blend_ = 0;
};

// A full-screen touch area: a press, a drag past `threshold` and a release
// give one swipe by the drag's main direction.
class SwipeControl : public engine::Component,
                     public engine::IPointerDownHandler,
                     public engine::IDragHandler,
                     public engine::IPointerUpHandler {
 public:
  engine::Ref<HeroController> hero;
  float threshold = 40;  // canvas units
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;

 private:
  bool pressed_ = false, fired_ = false;
  engine::Vector2 from_;
};

class RotateSkyBox : public engine::Component {
 public:
  engine::MaterialPtr skyMaterial;
  float speed = 1;
  ObjRef clouds;  // turned with the sky so the turn shows
  void Update() override;
};

// The coin pop-up: rises and fades, and is gone 5 s after it starts.
class SCORE : public engine::Component {
 public:
  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override {}
  void DESTORY();
};

class PlayAudioOnEnable : public engine::Component {
 public:
  void OnEnable() override;
};

// --- the kit's records
class SkisController : public engine::Component {
 public:
  std::string idSkis = "001";
  float costSkis = 10000;
  int noteSkis = 0;
  engine::SpritePtr iconSale;
};

struct SetupItemBody {
  std::string codeBody, nameBoneAdd;
  engine::Vector3 localPoint, localAngle, localScale;
};

class ItemAddHero : public engine::Component {
 public:
  std::vector<SetupItemBody> setupItem;
};

class ItemBonusInformation : public engine::Component {
 public:
  std::string codeItem;
  int indexInfo = 0;
  engine::Vector2 valueItem{0, 0};
};

struct ListChallengeClass {
  ListChallengeClass(std::string v, ObjRef m) : value(std::move(v)), model(m) {}
  std::string value;
  ObjRef model;
};
struct ListMissionsClass {
  ListMissionsClass(engine::SpritePtr i, ObjRef m) : icon(std::move(i)), model(m) {}
  engine::SpritePtr icon;
  ObjRef model;
};
struct ListCodeTerrain {
  explicit ListCodeTerrain(std::vector<std::string> l) : listTerrain(std::move(l)) {}
  std::vector<std::string> listTerrain;
};
struct ListUseTerrain {
  explicit ListUseTerrain(std::vector<ObjRef> l) : listTerrain(std::move(l)) {}
  std::vector<ObjRef> listTerrain;
};

}  // namespace arena::runner
