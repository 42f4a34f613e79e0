/*
 * Moves a content rectangle inside a view and converts between its offset and a 0 to 1 position.
 * The measuring methods first refresh the content's layout, then compare world rectangles, with y
 * growing upwards; setters and drags shift anchoredPosition and notify listeners. The paged
 * variant replaces free movement with whole pages: swipes, the timer and direct calls all end in
 * GoToPage, which lays out, moves and marks the current page.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/ui/LayoutGroup.h"

namespace engine {

namespace {
// Brings the content's size and rows up to date before measuring it.
void RefreshContent(RectTransform* c) {
  if (!c) return;
  // An enabled layout group takes precedence; the fitter is applied directly just when no such
  // group is there.
  if (auto* g = c->GetComponent<LayoutGroup>(); g && g->enabled()) {
    g->RebuildIfChanged();  // the fitter too; nothing when the rows are as they were
  } else if (auto* f = c->GetComponent<ContentSizeFitter>(); f && f->enabled()) {
    f->Apply();
  }
}
}  // namespace

Rect ScrollRect::ViewRect() const {
  if (auto* v = viewport.get()) return v->worldRect();
  return EnsureRect(gameObject())->worldRect();
}

Vector2 ScrollRect::Overflow() const {
  auto* c = content.get();
  if (!c) return {};
  Rect cr = c->worldRect(), vr = ViewRect();
  return {std::max(0.f, cr.width - vr.width), std::max(0.f, cr.height - vr.height)};
}

float ScrollRect::verticalNormalizedPosition() const {
  auto* c = content.get();
  if (!c) return 1;
  RefreshContent(c);
  Vector2 over = Overflow();
  // Content that fits counts as being at the top, which also avoids dividing by zero below.
  if (over.y <= 0) return 1;
  float above = c->worldRect().yMax() - ViewRect().yMax();
  // With content 500 high in a view of 200, the overflow is 300; a content top 75 above the view's
  // top gives 1 - 75 / 300 = 0.75.
  return Mathf::Clamp01(1 - above / over.y);
}

float ScrollRect::horizontalNormalizedPosition() const {
  auto* c = content.get();
  if (!c) return 0;
  RefreshContent(c);
  Vector2 over = Overflow();
  if (over.x <= 0) return 0;
  float left = ViewRect().xMin() - c->worldRect().xMin();
  return Mathf::Clamp01(left / over.x);
}

void ScrollRect::SetVerticalNormalizedPosition(float v) {
  auto* c = content.get();
  if (!c) return;
  RefreshContent(c);
  float wantTop = ViewRect().yMax() + (1 - Mathf::Clamp01(v)) * Overflow().y;
  c->anchoredPosition.y += wantTop - c->worldRect().yMax();
  Notify();
}

void ScrollRect::SetHorizontalNormalizedPosition(float h) {
  auto* c = content.get();
  if (!c) return;
  RefreshContent(c);
  float wantLeft = ViewRect().xMin() - Mathf::Clamp01(h) * Overflow().x;
  c->anchoredPosition.x += wantLeft - c->worldRect().xMin();
  Notify();
}

void ScrollRect::ScrollBy(Vector2 delta) {
  auto* c = content.get();
  if (!c) return;
  RefreshContent(c);
  Rect vr = ViewRect();
  Vector2 over = Overflow();
  if (vertical) {
    c->anchoredPosition.y += delta.y;
    float top = c->worldRect().yMax();
    // The content is moved first, then measured and pushed back by whatever it overshot. When it
    // fits, the overflow is 0, both limits coincide and it returns to the top.
    float clamped = Mathf::Clamp(top, vr.yMax(), vr.yMax() + over.y);
    c->anchoredPosition.y += clamped - top;
  }
  if (horizontal) {
    c->anchoredPosition.x += delta.x;
    float left = c->worldRect().xMin();
    float clamped = Mathf::Clamp(left, vr.xMin() - over.x, vr.xMin());
    c->anchoredPosition.x += clamped - left;
  }
  Notify();
}

void ScrollRect::OnDrag(PointerEventData& e) { ScrollBy(e.delta * scrollSensitivity); }

// ---------------------------------------------------------------- paged

int PagedScrollRect::pageCount() const {
  auto* c = content.get();
  if (!c) return 0;
  int n = 0;
  // Must count the same children as LayoutPages places, or page numbers and positions would
  // disagree.
  for (auto& ch : c->transform().children())
    if (ch->activeSelf() && ch->GetComponent<RectTransform>()) ++n;
  return n;
}

void PagedScrollRect::LayoutPages() {
  auto* c = content.get();
  if (!c) return;
  Rect vr = ViewRect();
  int n = 0;
  for (auto& ch : c->transform().children()) {
    if (!ch->activeSelf()) continue;
    auto* rt = ch->GetComponent<RectTransform>();
    if (!rt) continue;
    rt->anchorMin = {0, 0};
    rt->anchorMax = {0, 1};
    rt->pivot = {0, 0.5f};
    rt->sizeDelta = {vr.width, 0};
    // Inactive children take no slot. Three pages in a view 320 wide start at 0, 320 and 640, and
    // the content becomes 960 wide.
    rt->anchoredPosition = {float(n) * vr.width, 0};
    ++n;
  }
  c->anchorMin = {0, 0};
  c->anchorMax = {0, 1};
  c->pivot = {0, 0.5f};
  c->sizeDelta = {float(n) * vr.width, 0};
}

void PagedScrollRect::GoToPage(int index) {
  int n = pageCount();
  int before = page_;
  // Indexes past either end are clamped, so a swipe on the last page stays there, while NextPage
  // and PreviousPage wrap before calling.
  page_ = n == 0 ? 0 : Mathf::Clamp(index, 0, n - 1);
  LayoutPages();
  if (auto* c = content.get()) c->anchoredPosition = {-float(page_) * ViewRect().width, 0};
  idle_ = 0;
  ShowIndicators();
  // Raised last, when the layout, position and indicators already show the new page, and not when
  // the page stays the same.
  if (page_ != before) onPageChanged.Invoke(page_);
}

void PagedScrollRect::OnBeginDrag(PointerEventData&) { idle_ = 0; }

void PagedScrollRect::OnEndDrag(PointerEventData& e) {
  float dx = e.position.x - e.pressPosition.x;
  int target = page_;
  // Dragging left brings in the next page: with the default threshold of 60, a dx of -75 turns the
  // page and -40 does not.
  if (dx <= -swipeThreshold) target = page_ + 1;
  else if (dx >= swipeThreshold) target = page_ - 1;
  GoToPage(target);  // also snaps back when the swipe was too short
}

void PagedScrollRect::Update() {
  if (autoAdvanceSeconds <= 0 || pageCount() < 2) return;
  idle_ += Time::deltaTime();
  // GoToPage, reached through NextPage, sets the idle time back to 0, so the wait starts again
  // after each page turn.
  if (idle_ >= autoAdvanceSeconds) NextPage();
}

void PagedScrollRect::ShowIndicators() {
  for (size_t i = 0; i < pageIndicators.size(); ++i)
    if (auto* g = pageIndicators[i].get()) g->color = int(i) == page_ ? indicatorOnColor : indicatorOffColor;
}

}  // namespace engine
