#pragma once
// The runner's language list and its resources: the scene's resource holder
// that hands the per-language flags and fonts to the text table, one button
// per language, and the list that offers them and switches the language.
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/media/Animator.h"
#include "engine/ui/Graphic.h"

namespace arena::runner {

using ObjRef = engine::Ref<engine::GameObject>;

class ListResourcesGame : public engine::Component {
 public:
  std::vector<engine::SpritePtr> listIconLang;
  std::vector<std::string> listFontLangA, listFontLangB;
  engine::Ref<engine::Text> textWaitAMoment;
  int targetFrameRate = 60;
  bool vSync = false;
  void Awake() override;
  void Start() override;
};

class ButtonLanguage : public engine::Component {
 public:
  int indexLang = 0;
  ObjRef listLanguageBox;
  void ClickButton();
};

class MessageListLanguage : public engine::Component {
 public:
  ObjRef settingBox, pauseBox;
  ObjRef contentList;  // holds the template entry "Item"
  engine::Ref<engine::Text> textTitle;
  engine::Ref<engine::Animator> animator;
  float rowHeight = 88;

  void StartShowMessage();
  void ChangeLanguage(int index);
  void CloseListLanguage();
  void Awake() override;
  void Update() override;

 private:
  void Close();
};

}  // namespace arena::runner
