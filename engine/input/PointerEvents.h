#pragma once
// Pointer events delivered by the event system, and the handler interfaces a
// component implements to receive them. A handler is found by walking up from
// the object under the pointer to the first object with an enabled component
// implementing the interface, so a click on a button's label reaches the button.
#include "engine/Math.h"

namespace engine {

class GameObject;

struct PointerEventData {
  int pointerId = 0;          // touch finger id; the mouse is pointer 0
  Vector2 position;           // logical screen units, origin lower-left, y up
  Vector2 pressPosition;
  Vector2 delta;              // movement since the previous event
  GameObject* pointerEnter = nullptr;   // topmost object under the pointer (UI or world)
  GameObject* pointerPress = nullptr;   // object that received the down (or would get the click)
  GameObject* pointerDrag = nullptr;    // object receiving drag events
  bool dragging = false;
  bool eligibleForClick = false;
  int clickCount = 0;
  bool used = false;
  void Use() { used = true; }
};

struct IPointerDownHandler {
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};

}  // namespace engine
