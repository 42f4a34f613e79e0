#pragma once
// A dropdown: a list of options, the chosen index, and a caption showing the
// chosen option. Show() opens a list of option buttons named "Item <i>" under
// a "Dropdown List" child (so scripts can tap them); choosing one sets the
// value and closes the list.
#include <string>
#include <vector>

#include "engine/ui/Selectable.h"

namespace engine {

class Dropdown : public Selectable, public IPointerClickHandler {
 public:
  struct OptionData {
    std::string text;
    SpritePtr image;
  };
  std::vector<OptionData> options;
  Ref<Text> captionText;
  Ref<Image> captionImage;
  ActionList<int> onValueChanged;

  int value() const { return value_; }
  // Clamped to the options; fires onValueChanged when it changes.
  void SetValue(int v) { Set(v, true); }
  void SetValueWithoutNotify(int v) { Set(v, false); }
  void AddOptions(const std::vector<std::string>& texts);
  void ClearOptions();
  void RefreshShownValue();

  void Show();
  void Hide();
  bool isExpanded() const;

  void OnPointerClick(PointerEventData&) override {
    if (!IsInteractable()) return;
    if (isExpanded()) Hide(); else Show();
  }
  void Start() override { RefreshShownValue(); }

 private:
  void Set(int v, bool notify);
  int value_ = 0;
  Ref<GameObject> list_, blocker_;
};

}  // namespace engine
