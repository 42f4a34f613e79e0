#pragma once
// Small builders shared by the scene builders in this folder: texts, buttons
// with a listener, input fields, popups, loading overlays, lobby screens with
// a header, and the wiring that hides a panel and takes it off the BackStack.
// Each makes exactly the objects its callers made before (names, rectangles,
// colours and texts); where screens differ, the difference is a parameter.
#include <functional>
#include <string>
#include <utility>

#include "client/core/ScreenKit.h"
#include "engine/ui/UiFactory.h"

namespace arena {

class MainTabHandler;

namespace scenekit {

// The lobby's content area: everything above the tab bar.
engine::UiRect ContentArea();

// A text in the body size, centred, in the text colour unless told otherwise.
engine::Text* Label(engine::GameObject* parent, const std::string& name, const engine::UiRect& r,
                    const std::string& text = {}, int size = engine::Style::bodySize,
                    engine::TextAnchor align = engine::TextAnchor::MiddleCenter,
                    engine::Color colour = engine::Style::text());

// A button whose tap calls `fn`.
template <class F>
engine::Button* Action(const std::string& name, engine::GameObject* parent, const engine::UiRect& r,
                       const std::string& label, F fn, engine::ButtonColors colours = {},
                       int size = engine::Style::bodySize) {
  engine::Button* b = engine::MakeButton(name, parent, r, label, colours, size);
  b->onClick.AddListener(std::move(fn));
  return b;
}

// An input field whose typed text shows as typed (no rich-text marks).
engine::InputField* Field(const std::string& name, engine::GameObject* parent, const engine::UiRect& r,
                          const std::string& placeholder, engine::InputField::ContentType type, int limit);

// A flat 8 × 8 picture of one colour.
engine::SpritePtr Flat(const std::string& name, engine::Color c);

using screen::Hide;

// The panel stands in the BackStack of `tabs` while shown.
void Mark(engine::GameObject* panel, MainTabHandler* tabs);

// Hides `panel` and takes it off the BackStack of `tabs`.
std::function<void()> CloseAndUnstack(engine::GameObject* panel, MainTabHandler* tabs);

// A popup: a full-screen dim that blocks touches, with a centred "Panel".
struct Popup {
  engine::GameObject* root;
  engine::GameObject* panel;
};
// With `backTabs`, the popup is marked for the BackStack as soon as it is made.
Popup MakePopup(const std::string& name, engine::GameObject* parent, float height, MainTabHandler* backTabs = nullptr);

// A popup of a lobby screen (which stops above the tab bar): its dim reaches
// down over the tab bar too, so the bar is dimmed and takes no taps under it.
void CoverTabBar(engine::GameObject* popup);

// A popup whose "Panel" holds a "Text" and one button that hides the popup
// (and `alsoCloses`, when given).
struct MessagePopupLook {
  float height = 360;
  std::string text;
  std::string buttonName = "BtnOk";
  std::string buttonLabel = "OK";
  engine::GameObject* alsoCloses = nullptr;
  MainTabHandler* backTabs = nullptr;  // as for MakePopup
};
engine::GameObject* MessagePopup(const std::string& name, engine::GameObject* parent,
                                 const MessagePopupLook& look = {});

// A round money mark (a coin with its rim) in `c`: the prize icons of the
// wheel and the daily rewards.
engine::SpritePtr MoneyMark(const std::string& name, engine::Color c);

// The spinner of every loading wait: a white ring with a gap (tinted by its
// image), shared while anything holds it.
engine::SpritePtr SpinnerRing();
// A turning spinner ring in the accent colour, turning about its own centre
// wherever `r` anchors it.
engine::Image* Spinner(const std::string& name, engine::GameObject* parent, const engine::UiRect& r);

// A hidden full-screen dim with a turning "Spinner".
engine::GameObject* LoadingOverlay(const std::string& name, engine::GameObject* parent);

// A "Header" band along the top of `parent` with a bold "txt_title" inset
// `rightInset` from the right; returns the header.
engine::GameObject* Header(engine::GameObject* parent, const std::string& title, float rightInset);

// A screen over the lobby's content area with a header.
engine::GameObject* ScreenPanel(const std::string& name, engine::GameObject* parent, const std::string& title,
                                float titleRightInset = 160);

// A small secondary button at the right end of the screen's "Header".
engine::Button* HeaderButton(engine::GameObject* screen, const std::string& name, const std::string& label,
                             float width = 140);

// The on-screen way back of a full-screen panel: a "BtnBack" arrow at the
// left end of its "Header", the title moved to its right.
engine::Button* BackControl(engine::GameObject* screen, std::function<void()> fn);

}  // namespace scenekit
}  // namespace arena
