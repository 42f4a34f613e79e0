#pragma once
// The terrain stream: a pool of road pieces that move back past the hero and
// are laid again ahead with a new set of barriers and coins; distance points
// for the run's score as they move.
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Graphic.h"

namespace arena {
class GameOver;
}

namespace arena::runner {

using ObjRef = engine::Ref<engine::GameObject>;

// One pooled road piece with its barrier slots (two rows, three lanes, one
// object per kind) and coin lines (one per lane).
struct TerrainPiece {
  ObjRef root;
  std::vector<ObjRef> barriers;  // [row][lane][kind], 2 x 3 x 3
  std::vector<ObjRef> coins;     // [lane][i], 3 x kCoinsPerLine
};

class TerrainController : public engine::Component {
 public:
  static constexpr int kCoinsPerLine = 5;
  static constexpr float kPieceLength = 24;

  static TerrainController* instance;

  float numEditSpeed = 14;    // units per second at full speed factors
  float pointBySpeed = 1;     // points per unit run
  int runFront = 0;           // < 0 while the hero is thrown back
  float speedRamp = 0.01f;    // speedAddMoreUse gained per second of play
  float maxSpeedAddMoreUse = 1.6f;
  engine::Ref<GameOver> gameOver_manager;
  engine::Ref<engine::Text> txt_score;
  std::vector<TerrainPiece> pieces;

  // Lays a piece at `z` with a fresh layout; empty of barriers while the
  // tutorial runs or when `clear` is set.
  void Layout(TerrainPiece& p, float z, bool clear);

  void Start() override;
  void LateUpdate() override;

  static void ShowScore(engine::Text* label);
  // A barrier or coin slot in or out of the layout.
  static void Place(engine::GameObject* slot, bool on);
  static bool IsPlaced(const engine::GameObject* slot);

 private:
  int shown_ = -1;
};

}  // namespace arena::runner
