/*
 * Stacks a group's active children along one axis and skips the work when nothing it reads has
 * changed. RebuildIfChanged compares the group with the snapshot from its last layout; on a
 * difference it runs the size fitter, then Rebuild, then Remember, in that order, because each
 * step reads what the one before wrote. Awake enters a group in a registry kept by the engine, and
 * UI::UpdateLayouts walks that registry from the deepest group outwards. LateUpdate takes the same
 * path for a single group.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <memory>

namespace engine {

namespace {
// Fraction of the free space placed before the children, per axis.
float AlignX(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperCenter: case TextAnchor::MiddleCenter: case TextAnchor::LowerCenter: return 0.5f;
    case TextAnchor::UpperRight: case TextAnchor::MiddleRight: case TextAnchor::LowerRight: return 1;
    default: return 0;
  }
}
float AlignY(TextAnchor a) {  // from the top
  switch (a) {
    case TextAnchor::MiddleLeft: case TextAnchor::MiddleCenter: case TextAnchor::MiddleRight: return 0.5f;
    case TextAnchor::LowerLeft: case TextAnchor::LowerCenter: case TextAnchor::LowerRight: return 1;
    default: return 0;
  }
}

// Places a child by its upper-left corner at (x, y down from the top) with size w x h.
void Place(RectTransform* c, float x, float yDown, float w, float h) {
  // With both anchors at one point, sizeDelta is the exact size. The child's pivot is kept and the
  // position makes up for it: pivot (0.5, 0.5), x 10, yDown 20 and size 100 x 40 give (60, -40),
  // negative because y runs up.
  c->anchorMin = c->anchorMax = {0, 1};
  c->sizeDelta = {w, h};
  c->anchoredPosition = {x + c->pivot.x * w, -(yDown + (1 - c->pivot.y) * h)};
}
}  // namespace

// The returned reference is the shared buffer kids_, which the next call clears and refills.
// Active children without a RectTransform are left out, so they take no space.
const std::vector<RectTransform*>& LayoutGroup::ActiveChildren() const {
  kids_.clear();
  for (auto& ch : transform().children())
    if (ch->activeSelf())
      if (auto* rt = ch->GetComponent<RectTransform>()) kids_.push_back(rt);
  return kids_;
}

namespace {
// Packs what a layout reads from the group itself into nine floats for an exact comparison. The
// size is included but not the position, so a group that merely moves is not laid out again. The
// two control flags share one number: width alone gives 2, height alone 1.
void Settings(const LayoutGroup& g, float out[9]) {
  Rect r = EnsureRect(g.gameObject())->worldRect();
  const float v[9] = {r.width, r.height, g.padding.left, g.padding.right, g.padding.top, g.padding.bottom, g.spacing,
                      float(int(g.childAlignment)), float(int(g.childControlWidth) * 2 + int(g.childControlHeight))};
  std::copy(v, v + 9, out);
}
}  // namespace

// Compares by the children's ids, so no stale rectangle is ever read: a child
// that is gone or new changes the list before its rectangle is looked at.
bool LayoutGroup::SameAsLaidOut() const {
  float now[9];
  Settings(*this, now);
  if (!std::equal(now, now + 9, seenSettings_)) return false;
  const auto& kids = transform().children();
  if (kids.size() != seen_.size()) return false;
  for (size_t i = 0; i < kids.size(); ++i) {
    const Seen& s = seen_[i];
    GameObject* ch = kids[i].get();
    if (ch->GetInstanceID().Key() != s.id || ch->activeSelf() != s.active) return false;
    // An inactive child, or one recorded without a rectangle, has nothing more to compare.
    if (!s.active || !s.rect) continue;
    const RectTransform* rt = s.rect;
    // anchoredPosition is not compared, so moving a child by itself does not bring on a new
    // layout.
    if (rt->sizeDelta != s.size || rt->anchorMin != s.anchorMin || rt->anchorMax != s.anchorMax ||
        rt->pivot != s.pivot)
      return false;
  }
  return true;
}

// Has to run after Rebuild, which writes the children's anchors and sizes; a snapshot taken
// earlier could differ from the result and cause another layout on the next pass.
void LayoutGroup::Remember() {
  Settings(*this, seenSettings_);
  seen_.clear();
  for (auto& ch : transform().children()) {
    RectTransform* rt = ch->activeSelf() ? ch->GetComponent<RectTransform>() : nullptr;
    seen_.push_back({ch->GetInstanceID().Key(), rt, ch->activeSelf(), rt ? rt->sizeDelta : Vector2{},
                     rt ? rt->anchorMin : Vector2{}, rt ? rt->anchorMax : Vector2{}, rt ? rt->pivot : Vector2{}});
  }
}

void LayoutGroup::RebuildIfChanged() {
  if (laidOut_ && SameAsLaidOut()) return;
  // The fitter goes first because Rebuild aligns and stretches within the group's own rectangle.
  if (auto* f = GetComponent<ContentSizeFitter>(); f && f->enabled()) f->Apply();
  Rebuild();
  Remember();
  laidOut_ = true;
}

// Widest child by summed heights. Children of 100 x 40 and 80 x 60 with spacing 10 and padding 5
// on every side need 110 x 120.
Vector2 VerticalLayoutGroup::PreferredSize() const {
  const auto& kids = ActiveChildren();
  float w = 0, h = 0;
  for (auto* c : kids) {
    Rect r = c->worldRect();
    w = std::max(w, r.width);
    h += r.height;
  }
  // The test also keeps the unsigned size() - 1 from wrapping round when there are no children.
  if (kids.size() > 1) h += spacing * float(kids.size() - 1);
  return {w + padding.left + padding.right, h + padding.top + padding.bottom};
}

void VerticalLayoutGroup::Rebuild() {
  Rect r = EnsureRect(gameObject())->worldRect();
  float innerW = r.width - padding.left - padding.right;
  float innerH = r.height - padding.top - padding.bottom;
  float total = PreferredSize().y - padding.top - padding.bottom;
  const auto& kids = ActiveChildren();
  // Free space is never taken as negative, so children that don't fit start at the top padding and
  // run out at the bottom. With innerH 300, total 100 and middle alignment, the first child starts
  // 100 below the padding.
  float y = padding.top + std::max(0.f, innerH - total) * AlignY(childAlignment);
  for (auto* c : kids) {
    Rect cr = c->worldRect();
    float w = childControlWidth ? innerW : cr.width;
    // A stretched child gets offset 0. This offset is not clamped: a centred child 140 wide in an
    // inner width of 100 starts 20 left of the padding.
    float x = padding.left + (innerW - w) * AlignX(childAlignment);
    Place(c, x, y, w, cr.height);
    y += cr.height + spacing;
  }
}

Vector2 HorizontalLayoutGroup::PreferredSize() const {
  const auto& kids = ActiveChildren();
  float w = 0, h = 0;
  for (auto* c : kids) {
    Rect r = c->worldRect();
    w += r.width;
    h = std::max(h, r.height);
  }
  if (kids.size() > 1) w += spacing * float(kids.size() - 1);
  return {w + padding.left + padding.right, h + padding.top + padding.bottom};
}

// The vertical layout with the axes exchanged: x advances from child to child, and the cross axis
// aligns or stretches each child's height.
void HorizontalLayoutGroup::Rebuild() {
  Rect r = EnsureRect(gameObject())->worldRect();
  float innerW = r.width - padding.left - padding.right;
  float innerH = r.height - padding.top - padding.bottom;
  float total = PreferredSize().x - padding.left - padding.right;
  const auto& kids = ActiveChildren();
  float x = padding.left + std::max(0.f, innerW - total) * AlignX(childAlignment);
  for (auto* c : kids) {
    Rect cr = c->worldRect();
    float h = childControlHeight ? innerH : cr.height;
    float y = padding.top + (innerH - h) * AlignY(childAlignment);
    Place(c, x, y, cr.width, h);
    x += cr.width + spacing;
  }
}

void LayoutGroup::LateUpdate() { RebuildIfChanged(); }

// Does nothing without a layout group on the same object. An unconstrained axis keeps its current
// size.
void ContentSizeFitter::Apply() {
  auto* group = GetComponent<LayoutGroup>();
  if (!group) return;
  Vector2 want = group->PreferredSize();
  auto* rt = EnsureRect(gameObject());
  if (horizontalFit == FitMode::PreferredSize) rt->SetWidth(want.x);
  if (verticalFit == FitMode::PreferredSize) rt->SetHeight(want.y);
}

namespace {

// The layout groups of the live engine, so a layout pass visits only them.
struct LayoutRegistry : EngineService {
  std::vector<Ref<LayoutGroup>> groups;
  // Creates the service on first use and needs a current engine. UpdateLayouts looks the service
  // up directly instead, so a pass with no groups creates nothing.
  static LayoutRegistry& Get() {
    Engine* e = Engine::Current();
    if (auto* r = e->GetService<LayoutRegistry>()) return *r;
    return *e->AddService(std::make_unique<LayoutRegistry>());
  }
};

// Counts the object itself: a root has depth 1.
int Depth(const GameObject* g) {
  int d = 0;
  for (; g; g = g->parent()) ++d;
  return d;
}

}  // namespace

void LayoutGroup::Awake() {
  EnsureRect(gameObject());
  LayoutRegistry::Get().groups.push_back(this);
}

void UI::UpdateLayouts() {
  auto* eng = Engine::Current();
  if (!eng) return;
  auto* reg = eng->GetService<LayoutRegistry>();
  if (!reg) return;
  // Drops groups that no longer exist, before the loop below dereferences the entries.
  std::erase_if(reg->groups, [](const Ref<LayoutGroup>& r) { return !r; });
  // Innermost first, so a group measures rows that are already laid out.
  thread_local std::vector<std::pair<int, LayoutGroup*>> order;
  order.clear();
  bool stretches = false;
  for (auto& r : reg->groups) {
    LayoutGroup* g = r.get();
    if (!g->isActiveAndEnabled()) continue;
    order.push_back({Depth(g->gameObject()), g});
    stretches = stretches || g->childControlWidth || g->childControlHeight;
  }
  // Stable insertion sort: a screen has few groups, and stable_sort's buffer
  // would be an allocation every frame.
  for (size_t i = 1; i < order.size(); ++i) {
    // Deeper groups move forward, so depths 2, 4, 3 become 4, 3, 2. The strict comparison leaves
    // groups of equal depth in registry order.
    auto item = order[i];
    size_t j = i;
    for (; j > 0 && order[j - 1].first < item.first; --j) order[j] = order[j - 1];
    order[j] = item;
  }
  // A group that stretches its children changes their own layouts: twice then.
  for (int pass = 0; pass < (stretches ? 2 : 1); ++pass) {
    // The second pass lets an inner group use the width or height its parent has just given it.
    // Groups that did not change return after the comparison.
    for (auto& [depth, g] : order) g->RebuildIfChanged();
  }
}

}  // namespace engine
