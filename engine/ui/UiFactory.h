#pragma once
// Builders for scene code, standing in for the scene editor: each makes a
// named object with a RectTransform under `parent` and the widget components,
// styled with the app's look by default.
//
//   auto* canvas = MakeCanvas();
//   auto* panel  = MakePanel("LoginPanel", canvas->gameObject(), UiRect::Stretch(), Style::background);
//   auto* ok     = MakeButton("OkButton", panel->gameObject(), UiRect::TopLeft(24, 300, 672, 96), "OK");
//   ok->onClick.AddListener([] { ... });
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace engine {

// The house colours and sizes.
struct Style {
  static constexpr float margin = 24, gap = 16;
  static constexpr int titleSize = 44, bodySize = 32, smallSize = 26, bigSize = 56;
  static constexpr float headerHeight = 112, tabBarHeight = 128, popupWidth = 624;
  static constexpr float rowWidth = 672, rowHeight = 144;
  // Cards, rows and popups; buttons and fields.
  static constexpr float cornerRadius = 16, buttonRadius = 12;
  static Color background() { return Color::Hex("#0E1A2B"); }
  static Color panel() { return Color::Hex("#17263C"); }
  static Color panelPressed() { return Color::Hex("#22375A"); }
  static Color primary() { return Color::Hex("#FFB700"); }
  static Color primaryText() { return Color::Hex("#0E1A2B"); }
  static Color secondary() { return Color::Hex("#2E4A75"); }
  static Color disabled() { return Color::Hex("#3A4656"); }
  static Color disabledText() { return Color::Hex("#8A96A6"); }
  static Color text() { return Color::white(); }
  static Color textSecondary() { return Color::Hex("#A9B6C8"); }
  static Color error() { return Color::Hex("#FF5A5F"); }
  static Color cash() { return Color::Hex("#18C244"); }
  static Color coins() { return Color::Hex("#FFB700"); }
  static Color tabBar() { return Color::Hex("#0A1320"); }
  static Color dim() { return Color(0, 0, 0, 0.6f); }
  static constexpr const char* font = "DejaVuSans";
  static constexpr const char* boldFont = "DejaVuSans-Bold";
};

// Anchors, pivot, position and size of a new UI object.
struct UiRect {
  Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
  Vector2 anchoredPosition, sizeDelta{100, 100};

  // Fills the parent, inset on every side.
  static UiRect Stretch(float inset = 0);
  // Fills the parent with separate insets.
  static UiRect Inset(float left, float top, float right, float bottom);
  // A w x h box whose upper-left corner is x right of and y down from the
  // parent's upper-left corner (how a layout on paper reads).
  static UiRect TopLeft(float x, float y, float w, float h);
  // A w x h box centred on the parent, offset by (x, y) (y up).
  static UiRect Centered(float w, float h, float x = 0, float y = 0);
  // Full width band at the top / bottom of the parent.
  static UiRect TopBand(float height);
  static UiRect BottomBand(float height);
  void ApplyTo(RectTransform* rt) const;
};

struct ButtonColors {
  Color background = Style::primary();
  Color text = Style::primaryText();
  static ButtonColors Primary() { return {}; }
  static ButtonColors Secondary() { return {Style::secondary(), Style::text()}; }
};

// A root canvas covering the screen.
Canvas* MakeCanvas(std::string name = "Canvas", int sortingOrder = 0, GameObject* parent = nullptr);
// An empty UI object (a container).
RectTransform* MakeRect(std::string name, GameObject* parent, const UiRect& r);
// A panel: an Image of flat colour, raycast target (so it blocks what is under it).
// A panel of fixed size (a card, a row, a popup) has rounded corners; one
// that stretches with its parent (a background, a band) stays square.
Image* MakePanel(std::string name, GameObject* parent, const UiRect& r, Color colour = Style::panel());
Text* MakeText(std::string name, GameObject* parent, const UiRect& r, std::string text,
               int size = Style::bodySize, Color colour = Style::text(),
               TextAnchor alignment = TextAnchor::MiddleLeft);
Image* MakeImage(std::string name, GameObject* parent, const UiRect& r, SpritePtr sprite = nullptr,
                 Color colour = Color::white());
RawImage* MakeRawImage(std::string name, GameObject* parent, const UiRect& r, TexturePtr texture = nullptr);
// A Button with an Image (its target graphic) and a centred child "Text".
Button* MakeButton(std::string name, GameObject* parent, const UiRect& r, std::string label,
                   ButtonColors colours = {}, int textSize = Style::bodySize);
// An InputField with children "Placeholder" and "Text" (plain, no marks).
InputField* MakeInputField(std::string name, GameObject* parent, const UiRect& r,
                           std::string placeholder = "",
                           InputField::ContentType type = InputField::ContentType::Standard,
                           int characterLimit = 0);
// A ScrollRect with a clipping "Viewport" and its "Content" (a vertical layout
// with a size fitter, rows 16 apart); add rows under ScrollRect::content.
ScrollRect* MakeScrollList(std::string name, GameObject* parent, const UiRect& r,
                           float spacing = Style::gap);
// The same scroll view with an empty "Content" that arranges nothing itself.
ScrollRect* MakeScrollFrame(std::string name, GameObject* parent, const UiRect& r);
// A horizontally paged view with "Viewport/Content" and an "Indicators" row of
// one dot per page (pages are added to content; call SetPageIndicators after).
PagedScrollRect* MakePagedScroll(std::string name, GameObject* parent, const UiRect& r);
// Rebuilds the "Indicators" dots of a paged view to match its page count.
void SetPageIndicators(PagedScrollRect* view);
Dropdown* MakeDropdown(std::string name, GameObject* parent, const UiRect& r,
                       const std::vector<std::string>& options = {});
// A Toggle with "Background" (with "Checkmark") and a "Label".
Toggle* MakeToggle(std::string name, GameObject* parent, const UiRect& r, std::string label,
                   bool isOn = false, ToggleGroup* group = nullptr);
Slider* MakeSlider(std::string name, GameObject* parent, const UiRect& r, float min = 0, float max = 1,
                   float value = 0);
// A full-screen dim (black at 60 %) that blocks touches, as behind popups.
Image* MakeDim(std::string name, GameObject* parent);

}  // namespace engine
