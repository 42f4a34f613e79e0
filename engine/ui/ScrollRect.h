#pragma once
// A scroll view: a content rectangle moved inside a viewport by dragging or
// by a normalised position. verticalNormalizedPosition 1 shows the top of the
// content and 0 its bottom; horizontalNormalizedPosition 0 shows its left
// edge. Content smaller than the viewport stays at the top (left). Dragging is
// clamped to the content's edges (no elastic overshoot).
//
// PagedScrollRect is the horizontal, page-at-a-time variant: each active child
// of the content is a page as wide as the viewport; a drag snaps to the next
// or previous page, and page indicators show the current page.
#include <vector>

#include "engine/input/PointerEvents.h"
#include "engine/ui/Action.h"
#include "engine/ui/Graphic.h"

namespace engine {

class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // null: this object's rectangle
  bool horizontal = false;
  bool vertical = true;
  float scrollSensitivity = 1;
  ActionList<Vector2> onValueChanged;

  Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
  void SetNormalizedPosition(Vector2 p) {
    SetHorizontalNormalizedPosition(p.x);
    SetVerticalNormalizedPosition(p.y);
  }
  float verticalNormalizedPosition() const;
  float horizontalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float v);
  void SetHorizontalNormalizedPosition(float v);
  // Moves the content by a delta in canvas units, clamped.
  void ScrollBy(Vector2 delta);
  void StopMovement() {}

  void OnBeginDrag(PointerEventData&) override {}
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData&) override {}
  void Awake() override { EnsureRect(gameObject()); }

 protected:
  Rect ViewRect() const;
  Vector2 Overflow() const;  // how far the content exceeds the view, per axis
  void Notify() { onValueChanged.Invoke(normalizedPosition()); }
};

class PagedScrollRect : public ScrollRect {
 public:
  PagedScrollRect() { horizontal = true; vertical = false; }
  std::vector<Ref<Graphic>> pageIndicators;
  Color indicatorOnColor = Color::Hex("#FFB700");
  Color indicatorOffColor = Color::Hex("#2E4A75");
  float autoAdvanceSeconds = 0;  // > 0: move to the next page (wrapping) this often
  float swipeThreshold = 60;     // canvas units of drag that turn the page
  ActionList<int> onPageChanged;

  int pageCount() const;
  int currentPage() const { return page_; }
  void GoToPage(int index);
  void NextPage() { int n = pageCount(); if (n) GoToPage((page_ + 1) % n); }
  void PreviousPage() { int n = pageCount(); if (n) GoToPage((page_ + n - 1) % n); }
  // Lays the pages side by side, each the viewport's size.
  void LayoutPages();

  void OnBeginDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void Start() override { GoToPage(page_); }
  void Update() override;

 private:
  void ShowIndicators();
  int page_ = 0;
  float idle_ = 0;
};

}  // namespace engine
