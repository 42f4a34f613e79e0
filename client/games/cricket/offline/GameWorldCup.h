#pragma once
// The offline world cup: the player picks one of ten teams ("Worldcup"), then
// plays up to nine matches against the others in a drawn order ("WcupScene":
// the match card, then an innings that is won when the runs reach the
// opponent's target and lost at the first out); winning the final shows the
// champion screen ("WIN"). The tournament lives in statics, so it survives
// the reloads between matches; only the current target is stored ("Target").
#include <array>
#include <string>
#include <vector>

#include "client/games/cricket/offline/OfflineInnings.h"
#include "engine/input/PointerEvents.h"
#include "engine/media/Texture2D.h"
#include "engine/ui/ScrollRect.h"

namespace arena {

class GameWorldCup : public OfflineInnings {
 public:
  struct GameData {
    int runs = 0;
    int target = 0;
    int balls = 50;  // balls left, shown only; below 0 past 50 balls
  };
  struct GamePanel {
    engine::Ref<engine::TextMesh> runs, balls, target;
  };

  static GameWorldCup* instance;
  static bool Over();

  GameData data;
  GamePanel gamePanel;

  static void AddScore(int value);
  static void AddThrownBall(engine::Rigidbody2D* ball, bool reused = false);
  void ShowGameOverPanel();
  // An interstitial's closed handler that nothing subscribes: these scenes show no ads.
  void StitchClosed() { ShowGameOverPanel(); }
  void Restart() {}

  bool IsOver() const override { return Over(); }
  void Score(int value) override { AddScoreInternal(value); }
  void Thrown(engine::Rigidbody2D* ball, bool reused) override { AddThrownBall(ball, reused); }

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void AddScoreInternal(int value);
};

// The match card and the tournament.
class WorldCupLogic : public engine::Component {
 public:
  static const std::array<const char*, 10> countries;
  // Six drawn rows: the opponents in order (each a permutation of the ten
  // teams) and the targets of matches 0 to 9.
  static const int OPPONENT[6][10];
  static const int TARGET[6][10];

  static int playerNum;  // the player's team
  static int rand;       // the row drawn for this tournament
  static int country;    // the match: 0 to 5 group, 6 quarter-final, 7 semi-final, 8 final
  static std::array<int, 9> Opp;

  engine::Ref<engine::RawImage> yourFlag, opponentFlag;
  engine::Ref<engine::Text> titleText, scoreText, matchText;
  std::vector<engine::TexturePtr> flags;  // by team
  engine::Ref<engine::GameObject> subMenu;

  void Start() override;
  void nextMatch();

 private:
  void NewTournament();
  void ShowCard();
};

// On the win menu: when it first shows, the next match is due; after the final, the champion screen.
class YouWin : public engine::Component {
 public:
  static bool win;
  void OnEnable() override;
  void Win();

 private:
  bool shown_ = false;
};

// The team choice's play button: pressed look on press; on release the team
// on the page showing is the player's and the first match card opens.
class WScenePlay : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  engine::Ref<engine::PagedScrollRect> swipeCtrl;
  engine::Ref<engine::Image> play;
  std::array<engine::SpritePtr, 2> play_tex;  // normal, pressed
  engine::AudioClipPtr click;

  void Awake() override;
  void OnPointerDown(engine::PointerEventData&) override;
  void OnPointerUp(engine::PointerEventData&) override;
};

// The batsman in the player's team kit.
class UniformCotroller_ : public engine::Component {
 public:
  std::vector<engine::SpritePtr> headArr, bodyArr, RFootArr, LFootArr, RThighArr, LThighArr;
  engine::Ref<engine::GameObject> head, body, RFoot, LFoot, RThigh, LThigh, RUpperArm, LUpperArm;
  void Start() override;
};

// The champion screen's title.
class worldcupWin : public engine::Component {
 public:
  engine::Ref<engine::TextMesh> title;
  void Start() override;
};

class BallMachineWorldCup : public OfflineBallMachine {
 protected:
  OfflineInnings* innings() const override { return GameWorldCup::instance; }
};
class ScoreColliderWorldCup : public OfflineRunZone {
 protected:
  OfflineInnings* innings() const override { return GameWorldCup::instance; }
};
class SixAnimCup : public OfflineSixZone {
 protected:
  OfflineInnings* innings() const override { return GameWorldCup::instance; }
};

}  // namespace arena
