#pragma once
// The zombie game's flow around its content: the mission list in "Layout",
// the level set-up of scene "1" for a mission or quick play, the success
// panel, the menu panel with its links and sound switch, and the spinners.
// Its state lives only in the preference store, under the keys below.
#include <array>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/UI.h"

namespace arena::zombie {

inline constexpr const char* kLayoutScene = "Layout";
inline constexpr const char* kLevelScene = "1";
inline constexpr int kMissionCount = 10;
inline constexpr int kPlayableMissions = 5;
inline constexpr int kMissionMoney = 500;

// "Mission" + the mission number in words + "ThreeStars"; k from 1 to 10.
std::string RatingKey(int k);
// Kills at or above which a completed mission k rates three stars.
int ThreeStarKills(int k);
// Whether the list lets mission k start with this last completed mission.
bool MissionOpen(int k, int doneMission);
// The rating a completion of mission k with these kills earns: 1 three stars, 2 two.
int RatingFor(int k, int kills);
// "QucikBtn" set: the level is quick play, not a mission.
bool QuickPlayOn();

// The mission list: rates the last completed mission the first time the list
// sees it, shows each mission's stars and lock, and starts missions.
class MissionSelectionPanel : public engine::Component {
 public:
  // Three star objects per mission, mission 1 first.
  std::array<std::vector<engine::Ref<engine::GameObject>>, kMissionCount> MissionStars;
  // The lock drawn over a mission the list will not start.
  std::array<engine::Ref<engine::GameObject>, kMissionCount> MissionLocks;
  engine::Ref<engine::GameObject> ClearPreviousMission;

  void Awake() override;
  void OnEnable() override;
  // The buttons MissionOne ... MissionTen.
  void MissionButton(int k);
  void ClearPreviousMissionInvoke();

 private:
  void Refresh();
};

// Level start in "1": which mission's objects show, or the quick-play one.
class GameManger : public engine::Component {
 public:
  std::array<engine::Ref<engine::GameObject>, kMissionCount> Missions;
  engine::Ref<engine::GameObject> QuickPlay;
  void Start() override;
};

// Level start in "1": the level layout of "Mission" (index = mission number)
// and the player at its start point.
class LevelManger : public engine::Component {
 public:
  std::array<engine::Ref<engine::GameObject>, kMissionCount> Missions;
  std::array<engine::Ref<engine::GameObject>, kMissionCount> PlayerPosition;
  engine::Ref<engine::GameObject> Player;
  void Start() override;
};

// The success panel: pays and records the completion each time it is shown,
// shows the stars the mission list will give, and leaves to the menu or
// plays the same mission again.
class Game_Succssess_Manger : public engine::Component {
 public:
  std::array<engine::Ref<engine::GameObject>, 3> Stars;
  engine::Ref<engine::GameObject> StarRow;
  engine::Ref<engine::Text> txt_title, txt_kills, txt_money;

  void OnEnable() override;
  void menu();
  void Next();

 private:
  static void CleanUp();
};

// The menu panel's links (opened in the system browser) and sound switch.
struct ZombieLinkSet {
  std::string terms, privacy, facebook, profile, web, youtube;
};

class BackAnim : public engine::Component {
 public:
  bool toog = false;
  ZombieLinkSet links;
  engine::Ref<engine::Text> soundLabel;

  void Awake() override;
  void OnEnable() override;
  void Terms();
  void Privacy();
  void FB();
  void gMAIL();
  void Web();
  void YOUtube();
  void SoundChnage();

 private:
  void ShowSound();
};

// Decorative spinners: about the view axis (z) and about the vertical axis (y).
class RotateAxid : public engine::Component {
 public:
  float Speed = 90;
  void Update() override;
};
class RotateAxisObj : public engine::Component {
 public:
  float Speed = 90;
  void Update() override;
};

}  // namespace arena::zombie
