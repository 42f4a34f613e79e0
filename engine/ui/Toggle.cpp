/*
 * Switches toggles on and off and keeps a group to one lit toggle. Set is the common path for
 * changes: it stores the state, has the group turn the others off, updates the graphic and then
 * notifies.
 */
#include "engine/ui/Toggle.h"

namespace engine {

void Toggle::SetGroup(ToggleGroup* g) {
  // Leaving first means that rejoining the same group makes no duplicate entry; dead references
  // are swept out as well.
  if (auto* old = group_.get()) std::erase_if(old->toggles_, [this](const Ref<Toggle>& t) { return t.get() == this || !t; });
  group_ = g;
  if (g) {
    g->toggles_.push_back(this);
    if (isOn_) g->NotifyOn(this, false);
  }
}

void Toggle::Awake() {
  Selectable::Awake();
  if (ToggleGroup* g = group_.get()) {
    for (auto& t : g->toggles_)
      if (t.get() == this) return;
    g->toggles_.push_back(this);
  }
}

void Toggle::Click() {
  if (isOn_ && group_ && !group_->allowSwitchOff) return;
  SetIsOn(!isOn_);
}

void Toggle::Set(bool on, bool notify) {
  if (on == isOn_) return;
  isOn_ = on;
  // The others go off, with their callbacks, before this toggle's own. Their Set(false) never
  // calls back into the group, so there is no recursion.
  if (on && group_) group_->NotifyOn(this, notify);
  Show();
  if (notify) onValueChanged.Invoke(on);
}

void Toggle::Show() {
  if (auto* g = graphic.get())
    if (g->gameObject() != gameObject()) g->gameObject()->SetActive(isOn_);
}

void ToggleGroup::NotifyOn(Toggle* t, bool notify) {
  // Iterates over a copy because callbacks may change the group's membership meanwhile.
  for (auto& r : std::vector<Ref<Toggle>>(toggles_))
    if (Toggle* o = r.get(); o && o != t && o->isOn()) o->Set(false, notify);
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (auto& r : toggles_)
    if (Toggle* t = r.get(); t && t->isOn()) out.push_back(t);
  return out;
}

std::vector<Toggle*> ToggleGroup::toggles() const {
  std::vector<Toggle*> out;
  for (auto& r : toggles_)
    if (Toggle* t = r.get()) out.push_back(t);
  return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  // Goes straight to Set, so allowSwitchOff, which Click checks, does not hold the last one on.
  for (Toggle* t : toggles()) t->Set(false, notify);
}

}  // namespace engine
