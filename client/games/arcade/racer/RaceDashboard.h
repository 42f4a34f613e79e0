#pragma once
// What the racer shows of a race: the dashboard (refreshed every 0.04 s), the
// near-miss pop-ups on the side of the pass and the kit's result panel, which
// fills in when the player's car is out of the race.
#include "engine/Engine.h"
#include "engine/ui/Graphic.h"

namespace arena {

class RacerPlayerHandler;

class RaceDashboard : public engine::Component {
 public:
  engine::Ref<RacerPlayerHandler> player;  // found through the gameplay handler when unset
  engine::Ref<engine::Text> txt_score, txt_speed, txt_distance, txt_highSpeed, txt_opposite, txt_timer, txt_combo;
  engine::Ref<engine::GameObject> comboBadge;  // shown while a row is on
  engine::Ref<engine::GameObject> bombBar;     // bomb mode only
  float refreshInterval = 0.04f;

  void Refresh();
  void Update() override;

 private:
  float sinceRefresh_ = 1e9f;
  float lastScore_ = 0;
  float pop_ = 0;
};

class RacerNearMissDisplay : public engine::Component {
 public:
  engine::Ref<engine::Text> leftText, rightText;
  float showFor = 0.9f;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void Show(int points, int side);

 private:
  void Listen();
  float leftLeft_ = 0, rightLeft_ = 0;
};

// The kit's result panel: the race's figures and how it ended.
class RacerResultPanel : public engine::Component {
 public:
  engine::Ref<engine::GameObject> banner;  // shown at the end, until the hand-over
  engine::Ref<engine::Text> txt_title, txt_bannerScore, txt_distance, txt_nearMisses, txt_maxCombo, txt_topSpeed;
  void Start() override;
  void OnDestroy() override;
  void Fill(const RacerPlayerHandler& p);
  void Update() override;

 private:
  float bannerLeft_ = 0;
};

}  // namespace arena
