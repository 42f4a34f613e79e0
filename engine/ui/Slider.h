#pragma once
// A left-to-right slider. The value is clamped to [minValue, maxValue] and
// rounded when wholeNumbers; the fill and handle follow it. Pressing or
// dragging sets the value from the pointer's x over the slider's rectangle.
#include "engine/ui/Selectable.h"

namespace engine {

class Slider : public Selectable, public IDragHandler, public IBeginDragHandler {
 public:
  float minValue = 0, maxValue = 1;
  bool wholeNumbers = false;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  ActionList<float> onValueChanged;

  float value() const { return value_; }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float normalizedValue() const;
  void SetNormalizedValue(float t) { SetValue(Mathf::Lerp(minValue, maxValue, t)); }

  void OnPointerDown(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData&) override {}
  void OnDrag(PointerEventData& e) override;
  void Start() override { UpdateVisuals(); }

 private:
  void Set(float v, bool notify);
  void FromPointer(Vector2 p);
  void UpdateVisuals();
  float value_ = 0;
};

}  // namespace engine
