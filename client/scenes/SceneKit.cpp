/*
 * Builds UI pieces as trees of game objects under a parent the caller passes in. The larger pieces
 * stack on the smaller: a message popup is a popup plus a label and a button, and a lobby screen
 * is a panel plus a header band. Header controls find their place by child name, so the header
 * must exist before they are added. Pictures such as the coin and the spinner ring are drawn pixel
 * by pixel in code, and the ring is the one piece of state shared between calls.
 */
#include "client/scenes/SceneKit.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "client/core/BackButtonHandler.h"
#include "client/core/LoadingScreen.h"
#include "client/core/MainTabHandler.h"
#include "engine/media/Texture2D.h"
#include "engine/ui/Icons.h"

namespace arena::scenekit {

using namespace engine;

namespace {
// HeaderButton places its button from the left edge by this width, so it must match the width of
// the header.
constexpr float kW = 720;
}  // namespace

UiRect ContentArea() { return UiRect::Inset(0, 0, 0, Style::tabBarHeight); }

Text* Label(GameObject* parent, const std::string& name, const UiRect& r, const std::string& text, int size,
            TextAnchor align, Color colour) {
  return MakeText(name, parent, r, text, size, colour, align);
}

InputField* Field(const std::string& name, GameObject* parent, const UiRect& r, const std::string& placeholder,
                  InputField::ContentType type, int limit) {
  InputField* f = MakeInputField(name, parent, r, placeholder, type, limit);
  if (f->textComponent) f->textComponent->supportRichText = false;
  return f;
}

SpritePtr Flat(const std::string& name, Color c) { return Sprite::Create(std::make_shared<Texture2D>(8, 8, name, c)); }

void Mark(GameObject* panel, MainTabHandler* tabs) { panel->AddComponent<BackButtonHandler>()->tabHandler = tabs; }

// Both references are tested when the callback runs, not when it is made. An empty panel ends it
// at once; empty tabs still let the panel hide and skip only the unstacking.
std::function<void()> CloseAndUnstack(GameObject* panel, MainTabHandler* tabs) {
  Ref<GameObject> p(panel);
  Ref<MainTabHandler> t(tabs);
  return [t, p] {
    if (!p) return;
    p->SetActive(false);
    if (t) t->currentVisibleObject.Remove(p.get());
  };
}

// The popup is not hidden here; MessagePopup does that itself once its contents are built.
Popup MakePopup(const std::string& name, GameObject* parent, float height, MainTabHandler* backTabs) {
  GameObject* root = MakeDim(name, parent)->gameObject();
  GameObject* panel = MakePanel("Panel", root, UiRect::Centered(Style::popupWidth, height))->gameObject();
  if (backTabs) Mark(root, backTabs);
  return {root, panel};
}

GameObject* MessagePopup(const std::string& name, GameObject* parent, const MessagePopupLook& look) {
  Popup p = MakePopup(name, parent, look.height, look.backTabs);
  Label(p.panel, "Text", UiRect::Inset(Style::margin, Style::margin, Style::margin, 120), look.text);
  Ref<GameObject> self(p.root);
  Ref<GameObject> also(look.alsoCloses);
  // At the default height of 360 the button spans 264 to 336 from the top. The text stops 120
  // above the bottom, at 240, which leaves a gap of 24 between them.
  Action(look.buttonName, p.panel, UiRect::TopLeft((Style::popupWidth - 200) / 2, look.height - 96, 200, 72),
         look.buttonLabel, [self, also] {
           Hide(self);
           Hide(also);
         });
  p.root->SetActive(false);
  return p.root;
}

void CoverTabBar(GameObject* popup) {
  auto* rt = popup ? popup->GetComponent<RectTransform>() : nullptr;
  if (!rt) return;
  Vector2 min = rt->offsetMin();
  // A negative bottom offset pushes the edge below the parent. It is set, not subtracted, so a
  // second call changes nothing.
  min.y = -Style::tabBarHeight;
  rt->SetOffsetMin(min);
}

SpritePtr MoneyMark(const std::string& name, Color c) {
  constexpr int n = 64;
  auto tex = std::make_shared<Texture2D>(n, n, name);
  const Color rim(c.r * 0.72f, c.g * 0.72f, c.b * 0.72f, 1);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Pixels run from 0 to 63, so the centre lies at 31.5, between two pixels.
      const float dx = x - 31.5f, dy = y - 31.5f;
      const float d = std::sqrt(dx * dx + dy * dy);
      Color px = d > 26 || (d > 18 && d < 21) ? rim : c;
      // Alpha falls from 1 at distance 31 to 0 at 32, so 31.5 gives 0.5 and a smooth edge. This
      // replaces the alpha of `c`.
      px.a = Mathf::Clamp01(32.f - d);
      tex->SetPixel(x, y, px);
    }
  return Sprite::Create(tex);
}

SpritePtr SpinnerRing() {
  // A weak pointer does not keep the ring alive: once the last holder lets go, the next call draws
  // it again.
  static std::weak_ptr<Sprite> cached;
  if (auto s = cached.lock()) return s;
  constexpr int n = 64;
  auto tex = std::make_shared<Texture2D>(n, n, "spinner_ring");
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float dx = x - 31.5f, dy = y - 31.5f;
      const float d = std::sqrt(dx * dx + dy * dy);
      // A ring 8 pixels wide, smoothed over one pixel at both edges, open
      // over its first quarter turn.
      float a = Mathf::Clamp01(32.f - d) * Mathf::Clamp01(d - 23.f);
      // The gap is where dx and dy are both positive. Pixel (50, 50) has angle 0.785 and is
      // cleared; (13, 50) has about 2.36 and stays.
      const float angle = std::atan2(dy, dx);
      if (angle > 0 && angle < 1.5708f) a = 0;
      tex->SetPixel(x, y, Color(1, 1, 1, a));
    }
  auto s = Sprite::Create(tex);
  cached = s;
  return s;
}

Image* Spinner(const std::string& name, GameObject* parent, const UiRect& r) {
  Image* ring = MakeImage(name, parent, r, SpinnerRing(), Style::primary());
  // Turn about the middle: move the pivot there without moving the ring.
  RectTransform* rt = ring->rectTransform();
  const Vector2 size = rt->rect().size();
  // This must come before the pivot changes, or the shift would be zero. For a 96 by 96 ring with
  // pivot (0, 1) it is (48, -48).
  rt->anchoredPosition = rt->anchoredPosition + Vector2((0.5f - rt->pivot.x) * size.x, (0.5f - rt->pivot.y) * size.y);
  rt->pivot = Vector2(0.5f, 0.5f);
  ring->raycastTarget = false;
  auto* spin = ring->gameObject()->AddComponent<LoadingScreen>();
  spin->rectComponent = rt;
  return ring;
}

GameObject* LoadingOverlay(const std::string& name, GameObject* parent) {
  GameObject* root = MakeDim(name, parent)->gameObject();
  Image* ring = MakeImage("Spinner", root, UiRect::Centered(96, 96), SpinnerRing(), Style::primary());
  // The component sits on the root but is given the ring's rectangle, so the dim itself does not
  // turn.
  auto* spin = root->AddComponent<LoadingScreen>();
  spin->rectComponent = ring->rectTransform();
  root->SetActive(false);
  return root;
}

// HeaderButton and BackControl look up "Header", and BackControl also "txt_title", so these names
// must stay in step.
GameObject* Header(GameObject* parent, const std::string& title, float rightInset) {
  GameObject* header = MakePanel("Header", parent, UiRect::TopBand(Style::headerHeight), Style::panel())->gameObject();
  Label(header, "txt_title", UiRect::Inset(Style::margin, 0, rightInset, 0), title, Style::titleSize,
        TextAnchor::MiddleLeft)
      ->SetBold(true);
  return header;
}

GameObject* ScreenPanel(const std::string& name, GameObject* parent, const std::string& title, float titleRightInset) {
  GameObject* g = MakePanel(name, parent, ContentArea(), Style::background())->gameObject();
  Header(g, title, titleRightInset);
  return g;
}

Button* HeaderButton(GameObject* screen, const std::string& name, const std::string& label, float width) {
  return MakeButton(name, screen->FindChild("Header"), UiRect::TopLeft(kW - Style::margin - width, 24, width, 64),
                    label, ButtonColors::Secondary(), Style::smallSize);
}

// Without a screen or a header it returns null and `fn` is dropped, so check the result before
// using it.
Button* BackControl(GameObject* screen, std::function<void()> fn) {
  GameObject* header = screen ? screen->FindChild("Header") : nullptr;
  if (!header) return nullptr;
  Button* b = Action("BtnBack", header, UiRect::TopLeft(16, 24, 64, 64), Icons::back, std::move(fn),
                     ButtonColors::Secondary());
  if (GameObject* title = header->FindChild("txt_title")) {
    auto* rt = title->GetComponent<RectTransform>();
    Vector2 min = rt->offsetMin();
    // The arrow spans 16 to 80, so a left edge of at least 96 keeps a gap of 16. A title already
    // further right stays put.
    min.x = std::max(min.x, 96.f);
    rt->SetOffsetMin(min);
  }
  return b;
}

}  // namespace arena::scenekit
