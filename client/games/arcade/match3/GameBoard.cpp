/*
 * Plays a round on the board: turns drags into swaps, animates what follows, and keeps the clock,
 * the score and the hint. LoadLevel must succeed before StartGame has any effect; it builds the
 * rules grid and one object per cell. From then on Update drives the phases: a swap pops its
 * matches, tiles fall, and new matches pop again until none stand. model_ holds the colours and
 * tiles_ the objects, both by cell, so a change to one must be mirrored in the other. Swaps are
 * taken only in the idle phase.
 */
#include <algorithm>
#include <cmath>

#include "client/core/GameManager.h"
#include "client/core/Resources.h"
#include "client/games/arcade/match3/CandyArt.h"
#include "client/games/arcade/match3/KitObjects.h"
#include "client/games/arcade/match3/Match3Kit.h"
#include "client/results/GameOver.h"
#include "engine/media/Camera.h"
#include "engine/physics2d/Physics2D.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/text/Fmt.h"

namespace arena::match3 {

using engine::GameObject;
using engine::Time;
using engine::Vector2;
using engine::Vector3;
using platform::Fmt;

// The factor currentLimit is kept multiplied by. It is at least 1, so callers may divide by it
// even with no manager or a factor of zero or less.
int32_t ClockUnit() {
  GameManager* gm = GameManager::instance;
  const int32_t m = gm ? gm->MULTIPLIER : 0;
  return m > 0 ? m : 1;
}

namespace {
constexpr float kTileFill = 0.92f;  // a tile's width in cells
// Smooth start and stop: 0, 0.5 and 1 map to themselves, and the speed is zero at both ends.
float Ease(float t) { return t * t * (3 - 2 * t); }
}  // namespace

// --- input

void CellInput::OnPointerDown(engine::PointerEventData&) { used_ = false; }

// One press makes at most one swap: used_ is set once the drag is long enough, even if the board
// then refuses the swap, and only the next press clears it.
void CellInput::OnDrag(engine::PointerEventData& e) {
  if (used_ || !board) return;
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  const Vector3 a = cam->ScreenToWorldPoint(Vector3(e.pressPosition.x, e.pressPosition.y, 0));
  const Vector3 b = cam->ScreenToWorldPoint(Vector3(e.position.x, e.position.y, 0));
  const float dx = b.x - a.x, dy = b.y - a.y;
  // Both points are in world units by now, as cellSize() is, so the needed drag is half a cell at
  // any screen size.
  if (std::max(std::fabs(dx), std::fabs(dy)) < 0.5f * board->cellSize()) return;
  used_ = true;
  Pos to = cell;
  if (std::fabs(dx) > std::fabs(dy)) to.x += dx > 0 ? 1 : -1;
  else to.y += dy > 0 ? 1 : -1;
  // `to` may lie off the board here; TrySwap turns that down.
  board->TrySwap(cell, to);
}

// --- loading

bool GameBoard::LoadLevel() {
  if (auto text = Resources::LoadText("game_configuration"))
    if (auto c = ParseGameConfiguration(*text)) configuration = *c;
  return ResetLevelData();
}

// Returns before the old level, tiles and score are touched when the new level can't be read; only
// levelLoaded and loadError change.
bool GameBoard::ResetLevelData() {
  GameManager* gm = GameManager::instance;
  const int64_t number = int64_t(gm ? gm->GAME_WORLD : 0) + 1;
  const std::string name = "Levels/" + Fmt::Int(number);
  std::string why;
  std::optional<Level> parsed;
  if (auto text = Resources::LoadText(name)) parsed = ParseLevel(*text, &why);
  else why = "no such level";
  levelLoaded = parsed.has_value();
  if (!parsed) {
    loadError = "Level " + Fmt::Int(number) + " could not be loaded.";
    engine::Debug::Log("level file " + name + ": " + why);
    return false;
  }
  level = std::move(*parsed);
  if (suggestionTask_) StopTask(suggestionTask_);
  suggestionTask_ = {};
  suggested_.reset();
  const int32_t unit = ClockUnit();
  const int timer = platform::PlayerPrefs::GetInt("InGameTimer", 0);
  // A stored timer of 0 means none is set, and the level's own limit counts double: limit 60 with
  // a unit of 5 gives 600, shown as 120. A stored 90 gives 450, shown as 90.
  if (timer == 0) {
    engine::Debug::Log("not changed from server");
    currentLimit = engine::Wrap32::Mul(engine::Wrap32::Mul(level.limit, unit), 2);
  } else {
    engine::Debug::Log("changed from server");
    currentLimit = engine::Wrap32::Mul(unit, timer);
  }
  playing_ = false;
  phase_ = Phase::Idle;
  state.Reset();
  events_.clear();
  events_.reserve(512);
  if (ui) {
    ui->SetLimitType(level.limitType);
    ui->SetLimit(currentLimit);
    ui->SetGoals(level);
  }
  // Zero adds nothing but redraws the score, stars and progress from the state just reset.
  UpdateScore(0);
  BuildTiles();
  return true;
}

std::vector<int> GameBoard::ColourList() const {
  std::vector<int> out;
  for (CandyColor c : level.availableColors) out.push_back(static_cast<int>(c));
  return out;
}

int GameBoard::Draw(int n) const { return engine::Random::RangeMaxExclusive(0, n); }

void GameBoard::BuildTiles() {
  const int w = level.width, h = level.height;
  cell_ = std::min(maxCellSize, maxBoardSize / float(std::max(w, h)));
  // The board hangs from a fixed top edge, right under the HUD, so new tiles
  // come in from behind it.
  const float top = centre.y + maxBoardSize / 2;
  // origin_ is the centre of the bottom-left cell. With top at 4, cells of 1 and three rows it
  // lies at y = 1.5, so the top row's centre is 3.5 and its edge meets the top.
  origin_ = Vector2(centre.x - (w - 1) * cell_ / 2, top - cell_ / 2 - (h - 1) * cell_);
  if (frame) {
    const Vector2 mid = origin_ + Vector2((w - 1) * cell_ / 2, (h - 1) * cell_ / 2);
    frame->transform().localPosition = Vector3(mid.x, mid.y, 0);
    frame->transform().localScale = Vector3(w * cell_ + 0.24f, h * cell_ + 0.24f, 1);
  }
  for (Tile& t : tiles_)
    if (t.obj) engine::Destroy(t.obj);
  for (Tile& t : spare_)
    if (t.obj) engine::Destroy(t.obj);
  tiles_.assign(size_t(w * h), Tile{});
  spare_.clear();
  spare_.reserve(tiles_.size());
  colours_ = ColourList();
  model_.Resize(w, h);
  std::vector<int> fixed;
  if (!level.tiles.empty()) {
    fixed.assign(tiles_.size(), kEmpty);
    for (size_t i = 0; i < level.tiles.size(); ++i) {
      // A level lists its tiles from the top row down, while the model counts rows from the
      // bottom. On a 3 by 3 board, entry 0 goes to (0, 2) and entry 7 to (1, 0).
      const int x = int(i) % w, y = h - 1 - int(i) / w;
      fixed[size_t(y * w + x)] = static_cast<int>(level.tiles[i].color);
    }
  }
  // Must come before the tile objects are made, as they take their colours from the model.
  model_.Fill(colours_, [this](int n) { return Draw(n); }, fixed);
  matches_.reserve(tiles_.size());
  falls_.reserve(tiles_.size());

  if (cellRoot) {
    for (auto& c : cellRoot->transform().children()) engine::Destroy(c.get());
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        GameObject* c = GameObject::New("Cell_" + std::to_string(x) + "_" + std::to_string(y), cellRoot);
        const Vector2 at = CellCentre({x, y});
        c->transform().localPosition = Vector3(at.x, at.y, 0);
        c->transform().localScale = Vector3(cell_, cell_, 1);
        auto* look = c->AddComponent<engine::SpriteRenderer>();
        look->color = (x + y) % 2 ? engine::Color::Hex("#22375A") : engine::Color::Hex("#1C2E4A");
        look->sortingOrder = -20;  // under the tiles; bursts (order 0) draw over both
        c->AddComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
        // Input sits on the fixed cells, not on the candies, so a drag always names a cell however
        // the tiles move.
        auto* in = c->AddComponent<CellInput>();
        in->board = this;
        in->cell = {x, y};
      }
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Tile& t = tiles_[size_t(y * w + x)];
      t.obj = GameObject::New("Candy", tileRoot ? tileRoot.get() : gameObject());
      t.look = t.obj->AddComponent<engine::SpriteRenderer>();
      t.look->sortingOrder = -10;
      SetColour(t, model_.At({x, y}));
      Place(t, CellCentre({x, y}));
    }
}

// --- the kit's clock and score

void GameBoard::StartGame() {
  playing_ = levelLoaded;
  if (!levelLoaded) return;
  lastActivity_ = Time::time();
  if (level.limitType == LimitType::Time) clockTask_ = StartTask(StartCountdown());
  suggestionTask_ = StartTask(SuggestionTask());
  if (!model_.HasPossibleMove()) BeginShuffle();  // a level's own tiles may leave no move
}

// Ticks once a second and tests the limit before taking from it, so zero stays on show for a
// second before the end. With a unit of 5 and 10 left, the passes show 01, then 00, and the third
// ends the round. Without a Time_Stop, or while it waits, nothing is taken off.
engine::Task GameBoard::StartCountdown() {
  logLine_.reserve(32);
  while (true) {
    if (currentLimit < 1) {
      clockTask_ = {};  // the task ends here; EndGame must not stop it under itself
      if (scene) scene->CheckEndGame();
      co_return;
    }
    fps* f = Time_Stop.get();
    if (f && !f->Timer_count && f->wait) f->Timer_count = true;
    if (f && !f->wait) {
      currentLimit = engine::Wrap32::Sub(currentLimit, ClockUnit());
      // Built in a kept buffer: a steady second of play allocates nothing.
      logLine_.assign("currentLimit");
      logLine_ += Fmt::Int(currentLimit);
      engine::Debug::Log(logLine_);
    }
    UpdateLimitText();
    co_await engine::WaitForSeconds(1);
  }
}

void GameBoard::UpdateLimitText() {
  if (level.limitType == LimitType::Time && ui) ui->SetLimit(Fmt::Pad2(currentLimit / ClockUnit()));
}

// Stops new swaps, the clock and the hints. Update doesn't look at playing_, so a cascade under
// way still runs out and adds its points.
void GameBoard::EndGame() {
  playing_ = false;
  if (clockTask_) StopTask(clockTask_);
  clockTask_ = {};
  if (suggestionTask_) StopTask(suggestionTask_);
  suggestionTask_ = {};
  ClearSuggestion();
}

// `score` is the amount to add, not the new total. Zero only refreshes the display: no event, no
// pop of the number.
void GameBoard::UpdateScore(int32_t score) {
  engine::Debug::Log("added score " + Fmt::Int(score));
  state.score = engine::Wrap32::Add(state.score, score);
  if (score != 0) {
    if (gameOver) gameOver->AdvanceScoreShadow(score);
    events_.push_back(score);
  }
  if (ui) {
    if (score != 0) ui->scorePop = 1;
    ui->SetScore(state.score);
    ui->UpdateProgress(level, state.score);
  }
}

// --- play

Vector2 GameBoard::CellCentre(Pos p) const { return origin_ + Vector2(p.x * cell_, p.y * cell_); }

GameObject* GameBoard::TileAt(Pos p) const {
  return model_.Inside(p) ? tiles_[size_t(p.y * model_.width() + p.x)].obj : nullptr;
}

// Also restores full opacity and the resting size, which undoes the fade and growth a popped tile
// had when it went to spare_.
void GameBoard::SetColour(Tile& t, int colour) {
  t.look->sprite = CandySprite(static_cast<CandyColor>(colour));
  t.look->color = engine::Color::white();
  t.obj->transform().localScale = Vector3(cell_ * kTileFill, cell_ * kTileFill, 1);
}

// A duration of zero marks the tile as at rest, so Update leaves its position alone.
void GameBoard::Place(Tile& t, Vector2 at) {
  t.from = t.to = at;
  t.duration = 0;
  t.obj->transform().localPosition = Vector3(at.x, at.y, 0);
}

// Starts from where the object is now. The duration is kept above zero because Update divides by
// it and takes zero for rest.
void GameBoard::MoveTile(Tile& t, Vector2 to, float duration) {
  const Vector3 p = t.obj->transform().localPosition;
  t.from = Vector2(p.x, p.y);
  t.to = to;
  t.start = Time::time();
  t.duration = std::max(duration, 1e-3f);
}

// Puts the two pulsing tiles back to resting size. It finds them by cell, so it has to run before
// a swap moves other tiles into those cells.
void GameBoard::ClearSuggestion() {
  if (suggested_)
    for (Pos p : {suggested_->a, suggested_->b})
      if (GameObject* g = TileAt(p)) g->transform().localScale = Vector3(cell_ * kTileFill, cell_ * kTileFill, 1);
  suggested_.reset();
}

void GameBoard::SwapTiles(Pos a, Pos b) {
  const int w = model_.width();
  model_.DoSwap(a, b);
  Tile& ta = tiles_[size_t(a.y * w + a.x)];
  Tile& tb = tiles_[size_t(b.y * w + b.x)];
  // From here ta is the tile that came from b and belongs at a. A second call with the same cells
  // therefore undoes the first.
  std::swap(ta, tb);
  MoveTile(ta, CellCentre(a), swapTime);
  MoveTile(tb, CellCentre(b), swapTime);
}

// The swap is made in the model at once, but whether it makes a line is judged only when the slide
// ends. True thus means the swap has begun, not that it will stand.
bool GameBoard::TrySwap(Pos a, Pos b) {
  if (!playing_ || phase_ != Phase::Idle || !model_.Inside(a) || !model_.Inside(b) || !BoardModel::Neighbours(a, b))
    return false;
  ClearSuggestion();
  SwapTiles(a, b);
  swap_ = {a, b};
  phase_ = Phase::Swapping;
  phaseEnd_ = Time::time() + swapTime;
  lastActivity_ = Time::time();
  SoundManager::Play("swap");
  return true;
}

// Needs matches_ and step_ set by the caller. matches_ must then stay as it is until BeginFall,
// which clears the same tiles.
void GameBoard::BeginPop() {
  const int32_t points = StepPoints(matches_, step_);
  for (const Match& m : matches_) {
    state.collected[size_t(m.color)] += static_cast<int>(m.tiles.size());
    Burst(m);
  }
  UpdateScore(points);
  // Comes after both the counts and the score are updated, since goals may depend on either.
  if (ui) ui->UpdateGoals(level, state);
  SoundManager::Play(step_ > 1 ? "cascade" : "match");
  phase_ = Phase::Popping;
  phaseEnd_ = Time::time() + popTime;
}

void GameBoard::Burst(const Match& m) {
  if (!burstTemplate) return;
  // Up to twelve burst objects are made, one per call; after that they are reused in turn.
  if (bursts_.size() < 12) {
    GameObject* b = engine::Instantiate(burstTemplate.get(), tileRoot ? &tileRoot->transform() : nullptr);
    bursts_.push_back(b);
  }
  GameObject* b = bursts_[nextBurst_++ % bursts_.size()];
  Vector2 c;
  for (Pos p : m.tiles) c += CellCentre(p);
  // The burst sits at the average of the tiles' centres, which for an L may be off its tiles.
  c = c / float(m.tiles.size());
  b->SetActive(false);
  b->transform().localPosition = Vector3(c.x, c.y, 0);
  if (auto* ps = b->GetComponentInChildren<engine::ParticleSystem>(true)) {
    const engine::Color tint = CandyTint(static_cast<CandyColor>(m.color));
    ps->startColor = tint;
    ps->endColor = engine::Color(tint.r, tint.g, tint.b, 0);
  }
  b->SetActive(true);
}

void GameBoard::BeginFall() {
  const int w = model_.width();
  // The popped objects move to spare_ before the model forgets the matches, and their slots are
  // emptied. New tiles take their objects from there, so there must be at least as many spares as
  // fresh falls.
  for (const Match& m : matches_)
    for (Pos p : m.tiles) {
      Tile& t = tiles_[size_t(p.y * w + p.x)];
      if (!t.obj) continue;
      spare_.push_back(t);
      t = Tile{};
    }
  model_.Clear(matches_);
  model_.Collapse(colours_, [this](int n) { return Draw(n); }, falls_);
  float longest = 0;
  // Relies on lower tiles of a column coming first. With the bottom cell cleared, 1 to 0 must go
  // before 2 to 1, or the tile at 1 would be overwritten before it moved.
  for (const Fall& f : falls_) {
    Tile t;
    if (f.fresh) {
      t = spare_.back();
      spare_.pop_back();
      SetColour(t, model_.At(f.to));
      Place(t, CellCentre({f.to.x, f.fromY}));
    } else {
      Tile& from = tiles_[size_t(f.fromY * w + f.to.x)];
      t = from;
      from = Tile{};
    }
    // Time grows with the root of the distance, so four cells take twice as long as one. Together
    // with the squared progress in Update, all tiles fall with the same acceleration.
    const float time = std::sqrt(float(f.fromY - f.to.y)) / std::sqrt(fallSpeed) * 0.55f;
    MoveTile(t, CellCentre(f.to), time);
    longest = std::max(longest, time);
    tiles_[size_t(f.to.y * w + f.to.x)] = t;
  }
  phase_ = Phase::Falling;
  phaseEnd_ = Time::time() + longest;
}

// Goals are checked only here, once a cascade has run out, so all its points and tiles count
// before the round can end.
void GameBoard::Settled() {
  phase_ = Phase::Idle;
  lastActivity_ = Time::time();
  if (!playing_) return;
  if (scene && scene->GoalsDone()) {
    scene->GoalsMet();
    return;
  }
  if (!model_.HasPossibleMove()) BeginShuffle();
}

// Starts only the animation; the model is reshuffled when the phase ends in Update.
void GameBoard::BeginShuffle() {
  ++shuffles_;
  phase_ = Phase::Shuffling;
  phaseEnd_ = Time::time() + shuffleTime;
  step_ = 0;
  if (generateCandy) generateCandy->SetActive(true);
}

void GameBoard::Update() {
  const float now = Time::time();
  for (Tile& t : tiles_) {
    if (!t.obj || t.duration <= 0) continue;
    const float k = std::min(1.f, (now - t.start) / t.duration);
    // Falling tiles speed up until they land; swapped ones start and stop gently.
    const Vector2 p = Vector2::Lerp(t.from, t.to, phase_ == Phase::Falling ? k * k : Ease(k));
    t.obj->transform().localPosition = Vector3(p.x, p.y, 0);
    if (k >= 1) t.duration = 0;
  }
  const float base = cell_ * kTileFill;
  switch (phase_) {
    case Phase::Idle:
      if (suggested_) {
        const float s = base * (1 + 0.12f * std::sin(now * 9));
        for (Pos p : {suggested_->a, suggested_->b})
          if (GameObject* g = TileAt(p)) g->transform().localScale = Vector3(s, s, 1);
      }
      break;
    case Phase::Swapping:
      if (now < phaseEnd_) break;
      // The model already holds the swapped tiles, so this looks at the board as it would stand.
      model_.FindMatches(matches_);
      if (!matches_.empty()) {
        ++moves_;
        step_ = 1;
        BeginPop();
      } else {
        SwapTiles(swap_.a, swap_.b);  // no line: the tiles go back where they were
        phase_ = Phase::SwappingBack;
        phaseEnd_ = now + swapTime;
        SoundManager::Play("swap_back");
      }
      break;
    case Phase::SwappingBack:
      if (now >= phaseEnd_) {
        phase_ = Phase::Idle;
        lastActivity_ = now;
      }
      break;
    case Phase::Popping: {
      // Runs from 0 to 1 over popTime, while the tiles grow to 1.4 times their size and fade out.
      const float k = 1 - std::max(0.f, (phaseEnd_ - now) / popTime);
      const int w = model_.width();
      for (const Match& m : matches_)
        for (Pos p : m.tiles) {
          Tile& t = tiles_[size_t(p.y * w + p.x)];
          if (!t.obj) continue;
          const float s = base * (1 + 0.4f * k);
          t.obj->transform().localScale = Vector3(s, s, 1);
          t.look->color = engine::Color(1, 1, 1, 1 - k);
        }
      if (now >= phaseEnd_) BeginFall();
      break;
    }
    case Phase::Falling:
      if (now < phaseEnd_) break;
      model_.FindMatches(matches_);
      if (!matches_.empty()) {
        ++step_;
        BeginPop();
      } else {
        Settled();
      }
      break;
    case Phase::Shuffling: {
      const float k = 1 - std::max(0.f, (phaseEnd_ - now) / shuffleTime);
      // Full size at the start, 0.3 halfway and full again at the end.
      const float s = base * (0.3f + 0.7f * std::fabs(1 - 2 * k));
      for (Tile& t : tiles_)
        if (t.obj) t.obj->transform().localScale = Vector3(s, s, 1);
      if (now < phaseEnd_) break;
      model_.Shuffle(colours_, [this](int n) { return Draw(n); });
      // The objects stay in their cells and only take the new colours. No matches need looking
      // for, as Shuffle leaves no line.
      for (int y = 0; y < model_.height(); ++y)
        for (int x = 0; x < model_.width(); ++x) SetColour(tiles_[size_t(y * model_.width() + x)], model_.At({x, y}));
      if (generateCandy) generateCandy->SetActive(false);
      phase_ = Phase::Idle;
      lastActivity_ = now;
      break;
    }
  }
}

// Never ends by itself, so EndGame and ResetLevelData stop it. It looks four times a second, which
// means a hint may come up to a quarter second late.
engine::Task GameBoard::SuggestionTask() {
  while (true) {
    co_await engine::WaitForSeconds(0.25);
    // Idle time counts from the start of play, and not while the clock holds.
    if (Time_Stop && Time_Stop->wait) lastActivity_ = Time::time();
    if (playing_ && phase_ == Phase::Idle && !suggested_ && Time::time() - lastActivity_ >= suggestionDelay)
      suggested_ = model_.BestSwap();
  }
}

void GameBoard::OnDestroy() { tiles_.clear(); }

}  // namespace arena::match3
