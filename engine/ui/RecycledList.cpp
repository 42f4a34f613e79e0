/*
 * Shows a long list with few row objects by binding them to the items near the view. Add and
 * Truncate only keep the items' positions and mark the list dirty; Refresh turns the scroll offset
 * into an item range, parks rows that left it and acquires rows for items that entered. A row is
 * either shown, parked in the pool of its kind, or handed to the caller by Detach. Items and shown
 * rows stay sorted by index, which the binary searches depend on.
 */
#include "engine/ui/RecycledList.h"

#include <algorithm>

#include "engine/ui/ScrollRect.h"

namespace engine {

// The template is measured once, here, so resizing it later does not change the row height. The
// returned index is what Add expects as its kind.
int RecycledList::AddKind(GameObject* templ, Bind bind) {
  Kind k;
  k.templ = templ;
  if (templ) {
    const Rect r = EnsureRect(templ)->worldRect();
    k.width = r.width;
    k.height = r.height;
  }
  k.bind = std::move(bind);
  kinds_.push_back(std::move(k));
  return static_cast<int>(kinds_.size()) - 1;
}

void RecycledList::Clear() {
  Truncate(0);
  scrollToTop_ = true;
}

void RecycledList::Truncate(int n) {
  n = std::clamp(n, 0, count());
  items_.resize(static_cast<size_t>(n));
  // Puts the end back to the bottom of the last kept item, so the next Add continues from there.
  end_ = items_.empty() ? paddingTop : items_.back().y + kinds_[static_cast<size_t>(items_.back().kind)].height;
  // Rows of the items kept stay bound; the rest are parked now, so a cleared
  // list shows nothing even before its next refresh.
  size_t keep = 0;
  for (Shown& s : shown_) {
    if (s.item < n) shown_[keep++] = std::move(s);
    else Park(s);
  }
  shown_.resize(keep);
  dirty_ = true;
}

int RecycledList::Add(int kind, int data) {
  // The first item gets no spacing above it. With paddingTop 10, spacing 5 and rows 50 high, the
  // tops are 10, 65 and 120. Refresh's searches need these tops in ascending order.
  const float y = items_.empty() ? paddingTop : end_ + spacing;
  items_.push_back({kind, data, y, false});
  end_ = y + kinds_[static_cast<size_t>(kind)].height;
  dirty_ = true;
  return count() - 1;
}

float RecycledList::contentHeight() const { return items_.empty() ? 0 : end_; }

// Gives back an inactive row, either parked or newly copied; the caller places, activates and
// binds it. Null means there was no parked row and no template to copy.
GameObject* RecycledList::Acquire(int kind) {
  Kind& k = kinds_[static_cast<size_t>(kind)];
  while (!k.parked.empty()) {
    Ref<GameObject> r = k.parked.back();
    k.parked.pop_back();
    if (r) return r.get();  // a parked row someone destroyed is skipped
  }
  if (!k.templ) return nullptr;
  GameObject* row = Instantiate(k.templ.get(), &transform());
  row->SetActive(false);
  return row;
}

// Clearing s.row makes a second call for the same entry harmless, so a row can't enter the pool
// twice.
void RecycledList::Park(Shown& s) {
  if (!s.row) return;
  s.row->SetActive(false);
  kinds_[static_cast<size_t>(s.kind)].parked.push_back(s.row);
  s.row = nullptr;
}

void RecycledList::Place(GameObject* row, int item, float contentWidth) {
  auto* rt = EnsureRect(row);
  const Item& it = items_[static_cast<size_t>(item)];
  const Kind& k = kinds_[static_cast<size_t>(it.kind)];
  rt->anchorMin = rt->anchorMax = {0, 1};
  rt->sizeDelta = {k.width, k.height};
  // Centres the row across the content: a row 300 wide in a content of 400 starts at 50.
  const float x = (contentWidth - k.width) * 0.5f;
  rt->anchoredPosition = {x + rt->pivot.x * k.width, -(it.y + (1 - rt->pivot.y) * k.height)};
}

void RecycledList::Refresh() {
  auto* content = EnsureRect(gameObject());
  RectTransform* viewport = content->parentRectTransform();
  const float height = contentHeight();
  // The height is set before the rectangle is read, since the scroll offset below is measured from
  // the content's top edge.
  if (content->worldRect().height != height) content->SetHeight(height);
  const Rect cr = content->worldRect();
  const Rect vr = viewport ? viewport->worldRect() : cr;
  float above = cr.yMax() - vr.yMax();  // how far the content's top is scrolled up
  if (scrollToTop_) {  // a list built anew opens at its top
    content->anchoredPosition.y -= above;
    above = 0;
    scrollToTop_ = false;
  }
  // A list that got shorter (or cleared) is not left scrolled past its end.
  if (const float most = std::max(0.f, height - vr.height); above > most || above < 0) {
    // With height 1000 and a view of 400 the limit is 600, so an offset of 750 moves the content
    // down by 150.
    const float kept = std::clamp(above, 0.f, most);
    content->anchoredPosition.y -= above - kept;
    above = kept;
  }
  const float from = above - margin, to = above + vr.height + margin;
  // The items overlapping [from, to], by their tops (sorted).
  int first = 0, last = -1, top = 0;
  if (!items_.empty()) {
    auto bottomOf = [&](const Item& it) { return it.y + kinds_[static_cast<size_t>(it.kind)].height; };
    // With rows 100 high and no spacing or margin, an offset of 250 and a view of 300 give first
    // 2, last 5 and top 3. Item 2 is partly visible, but its top is above the view.
    auto lo = std::partition_point(items_.begin(), items_.end(), [&](const Item& it) { return bottomOf(it) < from; });
    auto hi = std::partition_point(lo, items_.end(), [&](const Item& it) { return it.y <= to; });
    // The half unit of tolerance keeps a row whose top is a rounding error above the edge counted
    // as in view.
    auto inView = std::partition_point(lo, hi, [&](const Item& it) { return it.y < above - 0.5f; });
    first = static_cast<int>(lo - items_.begin());
    last = static_cast<int>(hi - items_.begin()) - 1;
    top = static_cast<int>(inView - items_.begin());
  }
  if (!dirty_ && first == first_ && last == last_ && top == top_ && cr.width == seenWidth_) return;
  // Read before the flag is cleared: when set, kept rows are bound again too. Clearing it before
  // the binds run lets a bind that calls Rebind take effect at the next refresh.
  const bool rebindAll = dirty_;
  dirty_ = false;
  first_ = first;
  last_ = last;
  top_ = top;
  seenWidth_ = cr.width;

  // Rows that left the range, or whose object is gone, are parked.
  for (Shown& s : shown_)
    if (!s.row || s.item < first || s.item > last || s.item >= count() || items_[static_cast<size_t>(s.item)].detached)
      Park(s);
  // Rows that left were parked first, so Acquire can reuse them within this same refresh. Both i
  // and j only move forward, as shown_ is sorted by item.
  next_.clear();
  size_t j = 0;
  for (int i = first; i <= last; ++i) {
    while (j < shown_.size() && (shown_[j].item < i || !shown_[j].row)) ++j;
    if (items_[static_cast<size_t>(i)].detached) continue;
    const Item& it = items_[static_cast<size_t>(i)];
    GameObject* row = nullptr;
    bool fresh = true;
    if (j < shown_.size() && shown_[j].item == i && shown_[j].kind == it.kind) {
      row = shown_[j].row.get();
      fresh = rebindAll;
    } else {
      if (j < shown_.size() && shown_[j].item == i) Park(shown_[j]);
      row = Acquire(it.kind);
      if (!row) continue;
    }
    // Kept rows are placed again as well, because the content's width may have changed.
    Place(row, i, cr.width);
    if (fresh) {
      row->SetActive(true);
      if (const Bind& b = kinds_[static_cast<size_t>(it.kind)].bind) b(row, it.data);
    }
    next_.push_back({i, it.kind, Ref<GameObject>(row)});
  }
  shown_.swap(next_);
  // Shown rows first, in item order from the first whose top is in view (so a
  // row's name finds the topmost one a player sees), then those kept above the
  // view; parked ones after them.
  const auto split = std::partition_point(shown_.begin(), shown_.end(), [top](const Shown& s) { return s.item < top; });
  int sibling = 0;
  // For items 2 to 5 with top 3, the sibling order becomes 3, 4, 5, 2.
  for (auto it = split; it != shown_.end(); ++it) it->row->transform().SetSiblingIndex(sibling++);
  for (auto it = shown_.begin(); it != split; ++it) it->row->transform().SetSiblingIndex(sibling++);
}

GameObject* RecycledList::RowOf(int item) const {
  auto it = std::lower_bound(shown_.begin(), shown_.end(), item, [](const Shown& s, int i) { return s.item < i; });
  return it != shown_.end() && it->item == item ? it->row.get() : nullptr;
}

// Returns null for an index out of range, an item already detached, or when no row can be made.
// The item keeps its position and height, so the rows below do not close the gap.
GameObject* RecycledList::Detach(int item) {
  if (item < 0 || item >= count()) return nullptr;
  Item& it = items_[static_cast<size_t>(item)];
  if (it.detached) return nullptr;
  GameObject* row = RowOf(item);
  if (row) {
    std::erase_if(shown_, [item](const Shown& s) { return s.item == item; });
  } else {
    row = Acquire(it.kind);
    if (!row) return nullptr;
    Place(row, item, EnsureRect(gameObject())->worldRect().width);
    row->SetActive(true);
    if (const Bind& b = kinds_[static_cast<size_t>(it.kind)].bind) b(row, it.data);
  }
  // Stops Refresh from making another row for this item.
  it.detached = true;
  return row;
}

// Expects the list's object directly under a viewport that is directly under the scroll view, and
// checks that the view really scrolls this object.
ScrollRect* RecycledList::scrollRect() const {
  const GameObject* viewport = gameObject()->parent();
  GameObject* view = viewport ? viewport->parent() : nullptr;
  auto* sr = view ? view->GetComponent<ScrollRect>() : nullptr;
  return sr && sr->content && sr->content->gameObject() == gameObject() ? sr : nullptr;
}

// Detached rows are in neither place, so they are not counted.
int RecycledList::rowObjects() const {
  int n = 0;
  for (const Shown& s : shown_) n += s.row ? 1 : 0;
  for (const Kind& k : kinds_)
    for (const auto& r : k.parked) n += r ? 1 : 0;
  return n;
}

// The list starts without kinds, and Add looks up its kind's height at once, so call AddKind
// first.
RecycledList* MakeRecycledList(std::string name, GameObject* parent, const UiRect& r, float spacing) {
  ScrollRect* sr = MakeScrollFrame(std::move(name), parent, r);
  auto* list = sr->content->gameObject()->AddComponent<RecycledList>();
  list->spacing = spacing;
  return list;
}

}  // namespace engine
