/*
 * Drives the missions' objectives from what the player touches. OnTriggerEnter() passes the
 * touched object to Touched(), which picks a branch by the object's name and switches prompts and
 * props on or off. Branches that complete a mission schedule MissionDone(), which shows the
 * success panel unless the player has failed by then. Progress lives in which objects are active,
 * not in a state variable here.
 */
#include "client/games/arcade/zombie/Star_Cube.h"

#include <string_view>

#include "client/games/arcade/zombie/ZombiePlayer.h"
#include "platform/prefs/PlayerPrefs.h"

namespace arena::zombie {

using namespace engine;

namespace {
void Show(const Ref<GameObject>& g, bool on) {
  // Unset references are skipped, so a level need only fill in the objects its own mission uses.
  if (g) g->SetActive(on);
}
}  // namespace

// Touched() invokes MissionDone by this name, so the registration has to exist before the first
// trigger.
void Star_Cube::Awake() { RegisterMethod("MissionDone", [this] { MissionDone(); }); }

void Star_Cube::OnTriggerEnter(Collider* other) {
  if (other) Touched(other->gameObject());
}

void Star_Cube::Touched(GameObject* touched) {
  // Names are compared exactly, so renaming a level object, "Buliding" included, silently disables
  // its branch.
  const std::string_view name = touched->name();
  if (name == "Star-Cube") {
    StarEffect();
    Destroy(touched);
  } else if (name == "Star-Cube-Girl") {
    Show(MissionOnePromptA, false);
    Show(MissionOnePromptB, true);
    Show(Helicopter, true);
    StarEffect();
    Destroy(touched);
  } else if (name == "Bomb_In_Ground") {
    Show(BombInGround, false);
    Show(BombInHand, true);
    Show(BombInBuilding, false);
    Show(MissionTwoPromptB, true);
    Show(MissionTwoPromptA, false);
    Show(BuildingMarker, true);
  } else if (name == "Buliding") {
    Show(BombInHand, false);
    Show(BombInBuilding, true);
    Show(CutScene, true);
    Invoke("MissionDone", 4);
  } else if (name == "1_Map") {
    // A map's number is one above its slot: "1_Map" hides Maps[0] and shows Maps[1], and so on up
    // to "4_Map", which has no successor and schedules the mission's end instead.
    Show(Maps[0], false);
    Show(Maps[1], true);
  } else if (name == "2_Map") {
    StarEffect();
    Show(Maps[1], false);
    Show(MissionThreePromptA, false);
    Show(MissionThreePromptB, true);
    Show(Maps[2], true);
  } else if (name == "3_Map") {
    StarEffect();
    Show(Maps[2], false);
    Show(Maps[3], true);
  } else if (name == "4_Map") {
    StarEffect();
    Show(Maps[3], false);
    Show(MissionThreePromptB, false);
    Show(MissionThreePromptC, true);
    Invoke("MissionDone", 4);
  } else if (name == "KeyMissionFour") {
    StarEffect();
    Show(MissionFourPromptA, false);
    Show(MissionFourPromptB, true);
    Show(Key, false);
    Show(Door, true);
  } else if (name == "DoorMissionFour") {
    StarEffect();
    Show(MissionFourPromptB, false);
    Show(MissionFourPromptC, true);
    Show(Door, false);
    Show(EndPoint, true);
    if (DoorAnimation) DoorAnimation->SetEnabled(true);
  } else if (name == "PointMissionFour") {
    Show(EndPoint, false);
    StarEffect();
    Invoke("MissionDone", 1);
  }
}

void Star_Cube::StarEffect() {
  if (!Particale_Star || !PositionParticle) return;
  GameObject* star = Instantiate(Particale_Star.get(), PositionParticle->transform().position(), Quaternion::identity());
  star->SetActive(true);
  // The delay lets the effect play for two seconds before its copy is removed, so repeated pickups
  // don't pile up objects.
  Destroy(star, 2);
}

void Star_Cube::MissionDone() {
  // A player who fell while the mission was ending has failed it.
  if (ZombiePlayer::instance && ZombiePlayer::instance->failed()) return;
  if (platform::PlayerPrefs::GetInt("Mission") == 3) {
    Show(MissionThreePromptC, false);
    if (GameObject* inven = GameObject::FindWithTag("Inven")) inven->SetActive(false);
  }
  Show(MissionSuccessPanel, true);
}

}  // namespace arena::zombie
