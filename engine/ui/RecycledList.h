#pragma once
// A list of recycled rows on a scroll view's content. The list holds items
// (a kind and a number the caller reads its record by) and keeps row objects
// only for the items in view plus a margin: as the content scrolls, rows that
// leave the view are parked (inactive, after the rows shown) and rebound to
// the items coming into it. Building, clearing and scrolling a list of any
// length cost the rows in view.
//
// Rows of one kind are copies of its template, all as high as the template;
// a kind's `bind` fills a row for an item and must set everything the kind
// varies, since a row is reused for other items of its kind. The rows shown
// are the content's first children, in item order from the first row whose
// top is in view (the rows kept above the view follow them), so
// "Content/ContestRow" names the topmost row of that name a player sees.
#include <functional>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/UiFactory.h"

namespace engine {

class ScrollRect;

class RecycledList : public Component {
 public:
  using Bind = std::function<void(GameObject* row, int data)>;

  float spacing = 0;
  float paddingTop = 0;
  float margin = 200;  // canvas units of rows kept beyond each edge of the view

  // A kind of row: copies of `templ` (which stays where it is), filled by `bind`.
  int AddKind(GameObject* templ, Bind bind);
  // Removes every item; the rows are parked for reuse, and the list opens
  // at its top when it is filled again.
  void Clear();
  // Keeps the first `n` items.
  void Truncate(int n);
  // Appends an item; returns its index.
  int Add(int kind, int data);
  int count() const { return static_cast<int>(items_.size()); }
  int kinds() const { return static_cast<int>(kinds_.size()); }
  int kindOf(int item) const { return items_[static_cast<size_t>(item)].kind; }
  int dataOf(int item) const { return items_[static_cast<size_t>(item)].data; }
  // Distance from the content's top to the item's top.
  float TopOf(int item) const { return items_[static_cast<size_t>(item)].y; }
  float contentHeight() const;

  // Binds the rows in view again at the next refresh, for records that changed in place.
  void Rebind() { dirty_ = true; }
  // Rebinds and places the rows for the current scroll position; a frame
  // with nothing changed costs a comparison.
  void Refresh();
  // The row showing an item, or null when it is out of view.
  GameObject* RowOf(int item) const;
  // Hands an item's row over to the caller (made now if it is out of view):
  // the list forgets it and leaves the item's place empty.
  GameObject* Detach(int item);
  // The scroll view whose content the list is (null when it is none).
  ScrollRect* scrollRect() const;
  // The row objects the list holds, shown and parked.
  int rowObjects() const;

  void LateUpdate() override { Refresh(); }

 private:
  struct Kind {
    Ref<GameObject> templ;
    float width = 0, height = 0;
    Bind bind;
    std::vector<Ref<GameObject>> parked;
  };
  struct Item {
    int kind, data;
    float y;
    bool detached;
  };
  struct Shown {
    int item, kind;
    Ref<GameObject> row;
  };
  GameObject* Acquire(int kind);
  void Park(Shown& s);
  void Place(GameObject* row, int item, float contentWidth);

  std::vector<Kind> kinds_;
  std::vector<Item> items_;
  std::vector<Shown> shown_, next_;  // by item; swapped each refresh
  float end_ = 0;                    // bottom of the last item
  bool dirty_ = true;
  bool scrollToTop_ = false;
  int first_ = -1, last_ = -1;       // item range last shown
  int top_ = -1;                     // the first item whose top is in view
  float seenWidth_ = -1;
};

// A scroll view ("Viewport" with a clip, its "Content") whose rows are
// recycled: add kinds and items to the returned list.
RecycledList* MakeRecycledList(std::string name, GameObject* parent, const UiRect& r, float spacing = Style::gap);

}  // namespace engine
