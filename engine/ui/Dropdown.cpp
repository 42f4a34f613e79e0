/*
 * Keeps a chosen index, mirrors the chosen option into the caption, and builds the open list
 * afresh on each Show. Show stores the list and its blocker, isExpanded reads the list reference,
 * and Hide destroys both and clears the references, so the next Show works from the current
 * options.
 */
#include "engine/ui/Dropdown.h"

#include "engine/ui/UiFactory.h"

namespace engine {

void Dropdown::Set(int v, bool notify) {
  int n = static_cast<int>(options.size());
  // With three options, 7 becomes 2 and -1 becomes 0; the empty case is split off because its
  // upper bound would be -1.
  v = n == 0 ? 0 : Mathf::Clamp(v, 0, n - 1);
  if (v == value_) {
    // The same index may now name an edited option, so the caption is refreshed even though no
    // listener runs.
    RefreshShownValue();
    return;
  }
  value_ = v;
  RefreshShownValue();
  if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (auto& t : texts) options.push_back({t, nullptr});
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options.clear();
  // Reset directly rather than through Set, so onValueChanged does not fire.
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  bool has = value_ >= 0 && value_ < static_cast<int>(options.size());
  if (auto* t = captionText.get()) t->text = has ? options[size_t(value_)].text : "";
  if (auto* i = captionImage.get()) i->sprite = has ? options[size_t(value_)].image : nullptr;
}

bool Dropdown::isExpanded() const { return list_.get() != nullptr; }

void Dropdown::Show() {
  if (isExpanded() || !IsInteractable()) return;
  // The open list sorts above everything, with a full-screen blocker under it
  // that closes the list when tapped elsewhere.
  Canvas* root = nullptr;
  // No break on a match: the last canvas found is the outermost, and the blocker stretches over
  // that one.
  for (GameObject* g = gameObject(); g; g = g->parent())
    if (auto* c = g->GetComponent<Canvas>()) root = c;
  GameObject* host = root ? root->gameObject() : gameObject();

  auto* blocker = MakePanel("Blocker", host, UiRect::Stretch(), Color::clear());
  auto* bc = blocker->gameObject()->AddComponent<Canvas>();
  bc->overrideSorting = true;
  // One below the list's 30000, so item buttons stay above the blocker.
  bc->sortingOrder = 29999;
  auto* close = blocker->gameObject()->AddComponent<Button>();
  // The blocker hangs under the root canvas and can outlive this dropdown, hence a Ref that is
  // tested before use.
  Ref<Dropdown> self(this);
  close->onClick.AddListener([self] { if (self) self->Hide(); });

  float itemH = 80;
  Rect mine = EnsureRect(gameObject())->worldRect();
  float h = itemH * float(options.size());
  auto* list = MakePanel("Dropdown List", gameObject(),
                         UiRect{{0, 0}, {1, 0}, {0.5f, 1}, {0, 0}, {0, h}}, Style::panel());
  (void)mine;
  auto* lc = list->gameObject()->AddComponent<Canvas>();
  lc->overrideSorting = true;
  lc->sortingOrder = 30000;
  for (size_t i = 0; i < options.size(); ++i) {
    auto* b = MakeButton("Item " + std::to_string(i), list->gameObject(),
                         UiRect::TopLeft(0, itemH * float(i), mine.width, itemH), options[i].text,
                         int(i) == value_ ? ButtonColors::Primary() : ButtonColors::Secondary());
    int index = static_cast<int>(i);
    b->onClick.AddListener([self, index] {
      if (!self) return;
      // Listeners of onValueChanged run while the list is still open; it closes after they return.
      self->SetValue(index);
      self->Hide();
    });
  }
  list_ = list->gameObject();
  blocker_ = blocker->gameObject();
}

void Dropdown::Hide() {
  // Hidden at once so the same frame's taps already miss them.
  for (GameObject* g : {list_.get(), blocker_.get()}) {
    if (!g) continue;
    g->SetActive(false);
    Destroy(g);
  }
  list_ = nullptr;
  blocker_ = nullptr;
}

}  // namespace engine
