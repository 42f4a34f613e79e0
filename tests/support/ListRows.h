#pragma once
// Reading a list of recycled rows the way a player sees it: how many records
// it holds, and the row of one record, scrolled into view first (rows exist
// only for the records in view).
#include "engine/ui/RecycledList.h"
#include "engine/ui/ScrollRect.h"

namespace arena::test {

inline engine::RecycledList* RecycledRows(engine::GameObject* content) {
  return content ? content->GetComponent<engine::RecycledList>() : nullptr;
}

inline int ListCount(engine::GameObject* content) {
  engine::RecycledList* rows = RecycledRows(content);
  return rows ? rows->count() : 0;
}

// The record's top brought to the view's top (or as near as the list's end allows).
inline engine::GameObject* ListRow(engine::GameObject* content, int item) {
  engine::RecycledList* rows = RecycledRows(content);
  engine::ScrollRect* scroll = rows ? rows->scrollRect() : nullptr;
  if (!scroll || item < 0 || item >= rows->count()) return nullptr;
  rows->Refresh();
  const float above = content->GetComponent<engine::RectTransform>()->worldRect().yMax() -
                      scroll->viewport->worldRect().yMax();
  scroll->ScrollBy({0, rows->TopOf(item) - above});
  rows->Refresh();
  return rows->RowOf(item);
}

}  // namespace arena::test
