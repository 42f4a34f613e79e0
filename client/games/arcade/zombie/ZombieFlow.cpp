/*
 * Carries the zombie game between its two scenes through stored preferences. The list writes
 * "Mission" and loads the level, where the two level-start classes read it to pick objects and a
 * start point. The success panel then writes "DoneMission", and the list, when next enabled, turns
 * that and the leftover "ZombieCount" into a stored rating. The key strings are thus the contract
 * between the classes, and each must be written before the scene that reads it loads. The menu
 * panel and spinners stand apart from this path.
 */
#include "client/games/arcade/zombie/ZombieFlow.h"

#include "client/games/arcade/zombie/ZombiePlayer.h"
#include "engine/media/Animator.h"
#include "engine/media/Audio.h"
#include "platform/device/Device.h"
#include "platform/prefs/PlayerPrefs.h"

namespace arena::zombie {

using namespace engine;
using platform::PlayerPrefs;

namespace {
constexpr const char* kWords[kMissionCount] = {"One", "Two", "Three", "Four", "Five",
                                               "Six", "Seven", "Eight", "Nine", "Ten"};
// Kill thresholds, indexed by mission number minus one.
constexpr int kThreeStars[kMissionCount] = {2, 3, 4, 7, 20, 2, 2, 2, 2, 2};

// Lets scene slots stay unassigned: an empty reference is skipped.
void Show(const Ref<GameObject>& g, bool on) {
  if (g) g->SetActive(on);
}
}  // namespace

// The range check comes before the array lookup and gives an empty key outside it. Mission 3 gives
// "MissionThreeThreeStars"; changing a word would orphan ratings already stored under the old key.
std::string RatingKey(int k) {
  if (k < 1 || k > kMissionCount) return {};
  return std::string("Mission") + kWords[k - 1] + "ThreeStars";
}

int ThreeStarKills(int k) { return k >= 1 && k <= kMissionCount ? kThreeStars[k - 1] : 0; }

// Mission 1 opens whatever was completed, mission 3 needs a doneMission of 2 or more, and missions
// 6 to 10 stay closed for any value.
bool MissionOpen(int k, int doneMission) {
  if (k == 1) return true;
  if (k > kPlayableMissions || k < 1) return false;
  return doneMission >= k - 1;
}

// Mission 4 needs 7 kills, so 7 gives 1 and 6 gives 2. Zero is not a result, which leaves it free
// to mean "not rated" in the store.
int RatingFor(int k, int kills) { return kills >= ThreeStarKills(k) ? 1 : 2; }

// The spelling is the stored key, and Instantiate_Zombies reads the same one, so it has to change
// everywhere or nowhere.
bool QuickPlayOn() { return PlayerPrefs::GetInt("QucikBtn") != 0; }

// --- the mission list

void MissionSelectionPanel::Awake() {
  // Invoke and CancelInvoke find the method by this string, so it must match the one in
  // MissionButton.
  RegisterMethod("ClearPreviousMissionInvoke", [this] { ClearPreviousMissionInvoke(); });
}

void MissionSelectionPanel::OnEnable() { Refresh(); }

void MissionSelectionPanel::Refresh() {
  const int done = PlayerPrefs::GetInt("DoneMission");
  const int kills = PlayerPrefs::GetInt("ZombieCount");
  for (int k = 1; k <= kMissionCount; ++k) {
    const std::string key = RatingKey(k);
    // A stored 0 means unrated. GameManger::Start resets it when a mission begins, so a replay can
    // earn a new rating, while an existing rating is left alone on later refreshes.
    if (PlayerPrefs::GetInt(key) == 0 && done == k) PlayerPrefs::SetInt(key, RatingFor(k, kills));
    const int rating = PlayerPrefs::GetInt(key);
    const int shown = rating == 1 ? 3 : rating == 2 ? 2 : 0;
    auto& stars = MissionStars[static_cast<size_t>(k - 1)];
    for (size_t i = 0; i < stars.size(); ++i) Show(stars[i], static_cast<int>(i) < shown);
    Show(MissionLocks[static_cast<size_t>(k - 1)], !MissionOpen(k, done));
  }
}

void MissionSelectionPanel::MissionButton(int k) {
  if (!MissionOpen(k, PlayerPrefs::GetInt("DoneMission"))) {
    Show(ClearPreviousMission, true);
    // Drops a hide still pending from an earlier press. Without it, a second press at 1.5 s would
    // lose its message at 2 s instead of 3.5 s.
    CancelInvoke("ClearPreviousMissionInvoke");
    Invoke("ClearPreviousMissionInvoke", 2);
    return;
  }
  // Stored before the load, because the level's Start methods read it.
  PlayerPrefs::SetInt("Mission", k);
  SceneManager::LoadScene(kLevelScene);
}

void MissionSelectionPanel::ClearPreviousMissionInvoke() { Show(ClearPreviousMission, false); }

// --- level start

void GameManger::Start() {
  PlayerPrefs::SetInt("Off_Hand", 1);
  const int m = PlayerPrefs::GetInt("Mission");
  Debug::Log("Mission" + std::to_string(m));
  if (!QuickPlayOn()) {
    Show(QuickPlay, false);
    if (m >= 1 && m <= kMissionCount) {
      // Back to unrated, so the list will rate the next completion of this mission.
      PlayerPrefs::SetInt(RatingKey(m), 0);
      Show(Missions[static_cast<size_t>(m - 1)], true);
    }
  } else {
    Show(QuickPlay, true);
  }
}

// The arrays here are indexed by the mission number itself, unlike GameManger's: "Mission" 3 picks
// entry 3 here and entry 2 there. A number outside the arrays leaves the scene as it is.
void LevelManger::Start() {
  Player = GameObject::FindWithTag("Player");
  const int m = PlayerPrefs::GetInt("Mission");
  if (m < 0 || m >= kMissionCount) return;
  for (int i = 0; i < kMissionCount; ++i) Show(Missions[static_cast<size_t>(i)], i == m);
  const Ref<GameObject>& at = PlayerPosition[static_cast<size_t>(m)];
  if (Player && at) {
    // PlaceAt moves the physics body and clears its speed; a player object without that component
    // just has its transform moved.
    if (auto* player = Player->GetComponent<ZombiePlayer>()) player->PlaceAt(at->transform().position());
    else Player->transform().SetPosition(at->transform().position());
  }
}

// --- the success panel

void Game_Succssess_Manger::OnEnable() {
  // Ends play first, so zombies touching the player can't hurt it behind the panel.
  if (ZombiePlayer::instance) ZombiePlayer::instance->Stop();
  PlayerPrefs::SetInt("Money", PlayerPrefs::GetInt("Money") + kMissionMoney);
  const bool quick = QuickPlayOn();
  const int m = PlayerPrefs::GetInt("Mission");
  // Quick play leaves "DoneMission" alone, since "Mission" may still hold a number from an earlier
  // choice.
  if (!quick && m >= 1 && m <= kMissionCount) PlayerPrefs::SetInt("DoneMission", m);
  const int kills = PlayerPrefs::GetInt("ZombieCount");
  // The stars the mission list will give this completion.
  const int stars = RatingFor(m, kills) == 1 ? 3 : 2;
  Show(StarRow, !quick);
  for (size_t i = 0; i < Stars.size(); ++i) Show(Stars[i], static_cast<int>(i) < stars);
  if (txt_title) txt_title->text = quick ? "YOU SURVIVED!" : "MISSION " + std::to_string(m) + " COMPLETE";
  if (txt_kills) txt_kills->text = "Zombies killed: " + std::to_string(kills);
  if (txt_money) txt_money->text = "+" + std::to_string(kMissionMoney) + " money";
}

void Game_Succssess_Manger::CleanUp() {
  for (const char* tag : {"Player", "Inven"})
    if (GameObject* g = GameObject::FindWithTag(tag)) Destroy(g);
}

void Game_Succssess_Manger::menu() {
  CleanUp();
  SceneManager::LoadScene(kLayoutScene);
}

// "Mission" is left unchanged, so the reloaded scene sets up the same level.
void Game_Succssess_Manger::Next() {
  CleanUp();
  SceneManager::LoadScene(kLevelScene);
}

// --- the menu panel

void BackAnim::Awake() {
  // Coming back to the list while muted: the switch starts where the sound is.
  toog = AudioListener::volume() == 0;
}

void BackAnim::OnEnable() {
  if (auto* a = GetComponent<Animator>()) {
    a->SetBool("Fwd", true);
    a->SetBool("Inv", false);
  }
  ShowSound();
}

void BackAnim::Terms() { platform::Device::OpenURL(links.terms); }
void BackAnim::Privacy() { platform::Device::OpenURL(links.privacy); }
void BackAnim::FB() { platform::Device::OpenURL(links.facebook); }
void BackAnim::gMAIL() { platform::Device::OpenURL(links.profile); }
void BackAnim::Web() { platform::Device::OpenURL(links.web); }
void BackAnim::YOUtube() { platform::Device::OpenURL(links.youtube); }

// toog is true while muted. Switching back on sets full volume, not an earlier level in between.
void BackAnim::SoundChnage() {
  toog = !toog;
  AudioListener::SetVolume(toog ? 0.f : 1.f);
  ShowSound();
}

void BackAnim::ShowSound() {
  if (soundLabel) soundLabel->text = toog ? "SOUND: OFF" : "SOUND: ON";
}

// Scaling by frame time makes Speed degrees per second: 90 gives a full turn in 4 s at any frame
// rate.
void RotateAxid::Update() { transform().Rotate(Vector3(0, 0, Speed * Time::deltaTime())); }
void RotateAxisObj::Update() { transform().Rotate(Vector3(0, Speed * Time::deltaTime(), 0)); }

}  // namespace arena::zombie
