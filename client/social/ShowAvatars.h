#pragma once
// The clan logo picker: pages of six logos in the logo popup; a tap records
// the chosen logo number in GameManager::CLAN_LOGO_ID and moves the mark.
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/ScrollRect.h"

namespace arena {

class ShowAvatars : public engine::Component {
 public:
  engine::Ref<engine::GameObject> scrollRect, pageTemplate, logoTemplate, toggle_parent, indicatorTemplate;
  // The paged view the pages sit in; its dots follow the page count.
  engine::Ref<engine::PagedScrollRect> pager;
  std::vector<engine::Ref<engine::GameObject>> list;

  void OnEnable() override { Show(); }
  void Show();
  void SelectAvatar(const std::string& idText);
};

}  // namespace arena
