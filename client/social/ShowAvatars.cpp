/*
 * Builds a paged grid of logos from GameManager's pictures and keeps one of them marked as chosen.
 * Each cell carries its number as text in its "id" child, and a tap passes that same text back to
 * be parsed and stored. The stored number decides the mark both when the grid is built and after a
 * tap.
 */
#include "client/social/ShowAvatars.h"

#include <charconv>
#include <cstdint>

#include "client/core/GameManager.h"
#include "client/core/PictureTable.h"
#include "client/core/ScreenKit.h"
#include "engine/ui/UI.h"
#include "engine/ui/UiFactory.h"
#include "platform/text/Fmt.h"

namespace arena {

using engine::GameObject;

namespace {

// A logo number as a 16-bit integer; 0 (no logo) for anything else.
int LogoNumber(const std::string& text) {
  // The whole text must parse and fit: "12" gives 12, while "12a", " 12" and "40000" give 0.
  int16_t v = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  return ec == std::errc() && p == text.data() + text.size() ? v : 0;
}

void Mark(GameObject* cell, bool on) {
  if (GameObject* m = cell ? cell->FindChild("selected") : nullptr) m->SetActive(on);
}

}  // namespace

void ShowAvatars::Show() {
  GameManager* gm = GameManager::instance;
  if (!gm || !scrollRect || !pageTemplate || !logoTemplate) return;
  // Each showing builds the pages afresh; the earlier ones go first.
  auto clear = [](GameObject* g) {
    if (!g) return;
    for (auto& c : g->transform().children()) {
      engine::Destroy(c.get());
      c->SetActive(false);  // gone from the page count at once
    }
  };
  clear(scrollRect.get());
  if (toggle_parent && indicatorTemplate) clear(toggle_parent.get());
  list.clear();
  // Integer division counts full pages: 18 pictures give 3 pages, numbered 1 to 18 across them.
  const int pages = static_cast<int>(gm->avatars.size()) / 6;
  int number = 1;
  for (int p = 0; p < pages; ++p) {
    GameObject* page = engine::Instantiate(pageTemplate.get(), &scrollRect->transform());
    page->SetActive(true);
    if (toggle_parent && indicatorTemplate)
      engine::Instantiate(indicatorTemplate.get(), &toggle_parent->transform())->SetActive(true);
    engine::Ref<ShowAvatars> self(this);
    for (int k = 0; k < 6; ++k, ++number) {
      GameObject* cell = engine::Instantiate(logoTemplate.get(), &page->transform());
      cell->SetActive(true);
      // Two rows of three on each page.
      if (auto* rt = cell->GetComponent<engine::RectTransform>())
        engine::UiRect::TopLeft(12 + (k % 3) * 192.f, 16 + (k / 3) * 192.f, 168, 168).ApplyTo(rt);
      if (auto* img = cell->GetComponent<engine::Image>()) img->sprite = PictureForLogo(gm->avatars, number);
      const std::string id = platform::Fmt::Int(number);
      screen::SetChildText(cell, "id", id);
      Mark(cell, number == gm->CLAN_LOGO_ID);
      if (auto* btn = cell->GetComponent<engine::Button>()) {
        btn->onClick.RemoveAllListeners();
        btn->onClick.AddListener([self, id] { if (self) self->SelectAvatar(id); });
      }
      list.emplace_back(cell);
    }
  }
  if (pager) {
    // Runs after the loop, when the pages that the layout and the dots depend on are in place.
    pager->LayoutPages();
    engine::SetPageIndicators(pager.get());
    pager->GoToPage(0);
  }
}

void ShowAvatars::SelectAvatar(const std::string& idText) {
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  // Built cells are numbered from 1, so an unreadable id stores 0 and clears the mark from them.
  gm->CLAN_LOGO_ID = LogoNumber(idText);
  for (auto& cell : list) {
    if (!cell) continue;
    engine::Text* t = screen::TextAt(cell.get(), "id");
    Mark(cell.get(), t && LogoNumber(t->text) == gm->CLAN_LOGO_ID);
  }
}

}  // namespace arena
