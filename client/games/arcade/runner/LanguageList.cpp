/*
 * Fills the language list from one template entry and applies the language picked from it. A
 * tapped button reaches the list through its box object, calling ChangeLanguage by name with its
 * own index; the list stores that index, has the setting box, the pause box and the main page
 * rewrite their texts, then closes. The resource holder passes its flags and fonts on in Awake, so
 * they are set before its own Start asks for a font.
 */
#include "client/games/arcade/runner/LanguageList.h"

#include <any>

#include "client/games/arcade/runner/AllLanguages.h"
#include "client/games/arcade/runner/Modules.h"
#include "client/games/arcade/runner/PageMainGame.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

namespace arena::runner {

using namespace engine;

void ListResourcesGame::Awake() {
  AllLanguages::listIconLang = listIconLang;
  AllLanguages::listFontLangA = listFontLangA;
  AllLanguages::listFontLangB = listFontLangB;
  RegisterMethod("HideWait", [this] {
    if (textWaitAMoment) textWaitAMoment->gameObject()->SetActive(false);
  });
}

void ListResourcesGame::Start() {
  if (textWaitAMoment) {
    textWaitAMoment->font = AllLanguages::FontB();
    textWaitAMoment->text = AllLanguages::Get(AllLanguages::menuWaitMoment);
    Invoke("HideWait", 0.4f);
  }
}

void ButtonLanguage::ClickButton() {
  if (!listLanguageBox) return;
  // The call is offered to each component on the box, and the index travels as an int inside
  // std::any, the exact type the receiver casts to.
  for (Component* c : listLanguageBox->GetComponents<Component>()) c->CallMethod("ChangeLanguage", std::any(indexLang));
}

void MessageListLanguage::Awake() {
  RegisterMethod("ChangeLanguage", [this](const std::any& a) {
    // The pointer form of any_cast gives null for another type, so a call with a wrong argument is
    // ignored instead of throwing.
    if (const int* i = std::any_cast<int>(&a)) ChangeLanguage(*i);
  });
  RegisterMethod("CloseListLanguage", [this] { CloseListLanguage(); });
}

void MessageListLanguage::StartShowMessage() {
  gameObject()->SetActive(true);
  if (animator) animator->Play("Open");
  if (textTitle) {
    textTitle->font = AllLanguages::FontA();
    textTitle->text = AllLanguages::Get(AllLanguages::menuLanguage);
  }
  if (!contentList) return;
  GameObject* item = contentList->FindChild("Item");
  if (!item) return;
  // Rows from an earlier opening go first, or each opening would add a second set; the template
  // stays because the new rows are cloned from it.
  for (auto& child : contentList->transform().children())
    if (child.get() != item) Destroy(child.get());
  int row = 0;
  for (int i = 0; i < kLanguages; ++i) {
    if (!AllLanguages::listSupport[static_cast<size_t>(i)]) continue;
    // Language 0 uses the template itself, so later copies start with its flag, font and text
    // until the lines below replace them.
    GameObject* entry = i == 0 ? item : Instantiate(item, &contentList->transform());
    // Copies are named by their language's code, so each can be found.
    if (i != 0) entry->SetName(std::string("Item") + AllLanguages::listLangShort[static_cast<size_t>(i)]);
    // The row number counts listed languages only, so a skipped one leaves no gap: with a height
    // of 88 the third listed entry sits at -176.
    if (auto* rt = entry->GetComponent<RectTransform>()) rt->anchoredPosition.y = -rowHeight * static_cast<float>(row);
    ++row;
    if (GameObject* avatar = entry->FindChild("Avatar"))
      if (auto* img = avatar->GetComponent<Image>(); img && static_cast<size_t>(i) < AllLanguages::listIconLang.size())
        img->sprite = AllLanguages::listIconLang[static_cast<size_t>(i)];
    if (GameObject* name = entry->FindChild("Name"))
      if (auto* t = name->GetComponent<Text>()) {
        if (static_cast<size_t>(i) < AllLanguages::listFontLangA.size())
          t->font = AllLanguages::listFontLangA[static_cast<size_t>(i)];
        t->text = AllLanguages::listLanguage[static_cast<size_t>(i)];
      }
    if (auto* b = entry->GetComponent<ButtonLanguage>()) {
      b->indexLang = i;
      b->listLanguageBox = gameObject();
    }
  }
}

void MessageListLanguage::ChangeLanguage(int index) {
  // The index is stored before the rewrites, so they already run with the new language.
  Modules::indexLanguage = index;
  Modules::SaveSettings();
  if (settingBox) settingBox->SendMessage("RewriteTexts");
  if (pauseBox) pauseBox->SendMessage("RewriteTexts");
  if (PageMainGame::instance) PageMainGame::instance->RewriteTexts();
  Close();
}

void MessageListLanguage::Close() {
  // With an animator the object stays active after this trigger until CloseListLanguage runs;
  // without one it is switched off at once.
  if (animator) animator->SetTrigger("TriClose");
  else CloseListLanguage();
  Modules::PlayAudioClipFree(Modules::audioButton, false);
}

void MessageListLanguage::CloseListLanguage() { gameObject()->SetActive(false); }

void MessageListLanguage::Update() {
  // Back is ignored while the Close state plays, so the trigger and the button sound are not
  // repeated.
  if (Input::backPressed() && !(animator && animator->IsInState("Close"))) Close();
}

}  // namespace arena::runner
