/*
 * Builds UI objects in code, with their components already linked to each other. A UiRect holds
 * the layout numbers, MakeRect turns one into a named child with a RectTransform, and the widget
 * builders add components and further children on top of that. MakePanel and MakeText supply the
 * shared look, so a builder that wants a different radius or font assigns it after calling them.
 * Nothing is kept here between calls. SetPageIndicators differs from the builders: it works on a
 * finished paged view, after its pages have been added.
 */
#include "engine/ui/UiFactory.h"

namespace engine {

UiRect UiRect::Stretch(float inset) { return Inset(inset, inset, inset, inset); }

UiRect UiRect::Inset(float left, float top, float right, float bottom) {
  UiRect r;
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 1};
  r.pivot = {0.5f, 0.5f};
  // offsetMin = (left, bottom), offsetMax = (-right, -top)
  r.sizeDelta = {-(left + right), -(top + bottom)};
  // The pivot is central, so uneven insets move the centre by half their difference. Inset(20, 0,
  // 60, 0) gives sizeDelta.x = -80 and a shift of -20: in a parent 400 wide the box is 320 wide,
  // centred at 180, and runs from 20 to 340.
  r.anchoredPosition = {(left - right) / 2, (bottom - top) / 2};
  return r;
}

UiRect UiRect::TopLeft(float x, float y, float w, float h) {
  UiRect r;
  r.anchorMin = r.anchorMax = {0, 1};
  r.pivot = {0, 1};
  // Canvas y points up while the argument counts down from the top, hence the sign: y = 300
  // becomes -300. With the pivot on the same corner as the anchors, the size does not affect where
  // that corner lands.
  r.anchoredPosition = {x, -y};
  r.sizeDelta = {w, h};
  return r;
}

// Anchors and pivot stay at UiRect's defaults of 0.5, so changing those defaults would move
// whatever is placed through here.
UiRect UiRect::Centered(float w, float h, float x, float y) {
  UiRect r;
  r.anchoredPosition = {x, y};
  r.sizeDelta = {w, h};
  return r;
}

UiRect UiRect::TopBand(float height) {
  UiRect r;
  r.anchorMin = {0, 1};
  r.anchorMax = {1, 1};
  r.pivot = {0.5f, 1};
  // The anchors already span the parent's width, so a zero here means full width, while height is
  // absolute because both anchors share one y.
  r.sizeDelta = {0, height};
  return r;
}

UiRect UiRect::BottomBand(float height) {
  UiRect r;
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 0};
  r.pivot = {0.5f, 0};
  r.sizeDelta = {0, height};
  return r;
}

void UiRect::ApplyTo(RectTransform* rt) const {
  rt->anchorMin = anchorMin;
  rt->anchorMax = anchorMax;
  rt->pivot = pivot;
  rt->anchoredPosition = anchoredPosition;
  rt->sizeDelta = sizeDelta;
}

Canvas* MakeCanvas(std::string name, int sortingOrder, GameObject* parent) {
  auto* g = GameObject::New(std::move(name), parent);
  EnsureRect(g)->Stretch();
  auto* c = g->AddComponent<Canvas>();
  c->sortingOrder = sortingOrder;
  // Under another canvas, FindRoots passes over a canvas that lacks its own sorting, and
  // sortingOrder would then have no effect. With the flag set, the parent's walk stops at this
  // canvas and it is drawn as a root of its own.
  if (parent) c->overrideSorting = true;
  return c;
}

RectTransform* MakeRect(std::string name, GameObject* parent, const UiRect& r) {
  auto* g = GameObject::New(std::move(name), parent);
  auto* rt = EnsureRect(g);
  r.ApplyTo(rt);
  return rt;
}

Image* MakePanel(std::string name, GameObject* parent, const UiRect& r, Color colour) {
  auto* img = MakeRect(std::move(name), parent, r)->gameObject()->AddComponent<Image>();
  img->color = colour;
  // Equal anchors mean no stretching on either axis. One differing axis is enough to skip the
  // rounding: TopBand has (0, 1) and (1, 1).
  if (r.anchorMin == r.anchorMax) img->cornerRadius = Style::cornerRadius;
  return img;
}

Text* MakeText(std::string name, GameObject* parent, const UiRect& r, std::string text, int size, Color colour,
               TextAnchor alignment) {
  auto* t = MakeRect(std::move(name), parent, r)->gameObject()->AddComponent<Text>();
  t->text = std::move(text);
  t->fontSize = size;
  t->color = colour;
  t->alignment = alignment;
  t->font = Style::font;
  return t;
}

Image* MakeImage(std::string name, GameObject* parent, const UiRect& r, SpritePtr sprite, Color colour) {
  auto* img = MakePanel(std::move(name), parent, r, colour);
  img->sprite = std::move(sprite);
  // Undoes the rounding MakePanel gives a fixed-size rectangle, so a picture keeps its corners.
  img->cornerRadius = 0;
  return img;
}

RawImage* MakeRawImage(std::string name, GameObject* parent, const UiRect& r, TexturePtr texture) {
  auto* img = MakeRect(std::move(name), parent, r)->gameObject()->AddComponent<RawImage>();
  img->texture = std::move(texture);
  return img;
}

Button* MakeButton(std::string name, GameObject* parent, const UiRect& r, std::string label, ButtonColors colours,
                   int textSize) {
  auto* img = MakePanel(std::move(name), parent, r, colours.background);
  img->cornerRadius = Style::buttonRadius;
  auto* b = img->gameObject()->AddComponent<Button>();
  // CollectUIDraw multiplies the selectable's tint into this graphic alone; the label on the child
  // object keeps its own colour.
  b->targetGraphic = img;
  auto* t = MakeText("Text", img->gameObject(), UiRect::Stretch(), std::move(label), textSize, colours.text,
                     TextAnchor::MiddleCenter);
  t->font = Style::boldFont;
  t->SetBold(true);
  return b;
}

InputField* MakeInputField(std::string name, GameObject* parent, const UiRect& r, std::string placeholder,
                           InputField::ContentType type, int characterLimit) {
  auto* bg = MakePanel(std::move(name), parent, r, Style::panel());
  bg->cornerRadius = Style::buttonRadius;
  auto* f = bg->gameObject()->AddComponent<InputField>();
  f->targetGraphic = bg;
  f->contentType = type;
  f->characterLimit = characterLimit;
  auto* ph = MakeText("Placeholder", bg->gameObject(), UiRect::Inset(20, 8, 20, 8), std::move(placeholder),
                      Style::bodySize, Style::textSecondary(), TextAnchor::MiddleLeft);
  ph->fontStyle = FontStyle::Italic;
  auto* tx = MakeText("Text", bg->gameObject(), UiRect::Inset(20, 8, 20, 8), "", Style::bodySize, Style::text(),
                      TextAnchor::MiddleLeft);
  tx->supportRichText = false;  // typed text is shown as typed
  f->placeholder = ph;
  f->textComponent = tx;
  // Comes last, when the content type, the limit and both texts are in place.
  f->Refresh();
  return f;
}

ScrollRect* MakeScrollFrame(std::string name, GameObject* parent, const UiRect& r) {
  auto* rt = MakeRect(std::move(name), parent, r);
  auto* bg = rt->gameObject()->AddComponent<Image>();
  // CollectUIDraw skips a graphic with zero alpha, but UIRaycastAll does not look at colour, so
  // the area can still be hit.
  bg->color = Color::clear();  // catches drags between rows
  auto* sr = rt->gameObject()->AddComponent<ScrollRect>();
  auto* vp = MakeRect("Viewport", rt->gameObject(), UiRect::Stretch());
  vp->gameObject()->AddComponent<RectMask2D>();
  // Starts with no height, held by its top edge, so height given later extends downward. Code that
  // fills a plain scroll frame should size Content itself: the culling walk tests Content's own
  // rectangle against the viewport's clip and skips all its rows when that lies outside.
  UiRect cr = UiRect::TopBand(0);
  auto* content = MakeRect("Content", vp->gameObject(), cr);
  sr->viewport = vp;
  sr->content = content;
  sr->vertical = true;
  sr->horizontal = false;
  return sr;
}

ScrollRect* MakeScrollList(std::string name, GameObject* parent, const UiRect& r, float spacing) {
  ScrollRect* sr = MakeScrollFrame(std::move(name), parent, r);
  GameObject* content = sr->content->gameObject();
  auto* v = content->AddComponent<VerticalLayoutGroup>();
  v->spacing = spacing;
  v->childAlignment = TextAnchor::UpperCenter;
  content->AddComponent<ContentSizeFitter>();
  return sr;
}

PagedScrollRect* MakePagedScroll(std::string name, GameObject* parent, const UiRect& r) {
  auto* rt = MakeRect(std::move(name), parent, r);
  auto* bg = rt->gameObject()->AddComponent<Image>();
  bg->color = Color::clear();
  auto* pr = rt->gameObject()->AddComponent<PagedScrollRect>();
  auto* vp = MakeRect("Viewport", rt->gameObject(), UiRect::Stretch());
  vp->gameObject()->AddComponent<RectMask2D>();
  auto* content = MakeRect("Content", vp->gameObject(), UiRect::Stretch());
  // A child of the view rather than of Viewport, so the mask does not clip the dots, and as the
  // later sibling it is drawn over the pages. SetPageIndicators looks it up by this name.
  auto* ind = MakeRect("Indicators", rt->gameObject(), UiRect::BottomBand(32));
  auto* h = ind->gameObject()->AddComponent<HorizontalLayoutGroup>();
  h->spacing = 12;
  h->childAlignment = TextAnchor::MiddleCenter;
  pr->viewport = vp;
  pr->content = content;
  return pr;
}

void SetPageIndicators(PagedScrollRect* view) {
  GameObject* ind = view->gameObject()->FindChild("Indicators");
  if (!ind) return;
  for (auto& ch : ind->transform().children()) Destroy(ch.get());
  // Walks the same children again, so it relies on Destroy leaving them listed for now. Switched
  // off, the old dots are skipped by the draw walk and do not show beside the new ones.
  for (auto& ch : ind->transform().children()) ch->SetActive(false);
  view->pageIndicators.clear();
  int n = view->pageCount();
  for (int i = 0; i < n; ++i) {
    auto* dot = MakePanel("Dot " + std::to_string(i), ind, UiRect::Centered(16, 16), view->indicatorOffColor);
    // Lets a touch that lands on a dot go through to the view behind it.
    dot->raycastTarget = false;
    view->pageIndicators.push_back(dot);
  }
  // Must follow the loop: pageIndicators is then complete, with each new dot still in the off
  // colour.
  view->GoToPage(view->currentPage());
}

Dropdown* MakeDropdown(std::string name, GameObject* parent, const UiRect& r, const std::vector<std::string>& options) {
  auto* bg = MakePanel(std::move(name), parent, r, Style::secondary());
  auto* d = bg->gameObject()->AddComponent<Dropdown>();
  d->targetGraphic = bg;
  auto* label = MakeText("Label", bg->gameObject(), UiRect::Inset(20, 0, 60, 0), "", Style::bodySize, Style::text(),
                         TextAnchor::MiddleLeft);
  // Spans the full height, from 52 to 12 units left of the right edge. The label's right inset of
  // 60 leaves a gap of 8 between them; change the two together.
  MakeText("Arrow", bg->gameObject(), UiRect{{1, 0}, {1, 1}, {1, 0.5f}, {-12, 0}, {40, 0}}, "\xE2\x96\xBC",
           Style::smallSize, Style::text(), TextAnchor::MiddleCenter);
  // Linked before AddOptions, so the caption is in place when the options arrive.
  d->captionText = label;
  d->AddOptions(options);
  return d;
}

Toggle* MakeToggle(std::string name, GameObject* parent, const UiRect& r, std::string label, bool isOn,
                   ToggleGroup* group) {
  auto* rt = MakeRect(std::move(name), parent, r);
  rt->gameObject()->AddComponent<Image>()->color = Color::clear();  // the whole row takes the tap
  auto* t = rt->gameObject()->AddComponent<Toggle>();
  // Sits at the left edge, centred vertically, 48 wide; the label's inset of 64 leaves 16 between
  // them. The checkmark, inset by 8, comes out 32 x 32.
  auto* box = MakePanel("Background", rt->gameObject(), UiRect{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {48, 48}},
                        Style::secondary());
  auto* check = MakePanel("Checkmark", box->gameObject(), UiRect::Stretch(8), Style::primary());
  check->raycastTarget = false;
  MakeText("Label", rt->gameObject(), UiRect::Inset(64, 0, 0, 0), std::move(label), Style::bodySize, Style::text(),
           TextAnchor::MiddleLeft);
  t->targetGraphic = box;
  t->graphic = check;
  // Sets the starting state without calling listeners. The mark is then shown or hidden to match,
  // and the group is joined last, with that state already settled.
  t->SetIsOnWithoutNotify(isOn);
  check->gameObject()->SetActive(isOn);
  if (group) t->SetGroup(group);
  return t;
}

Slider* MakeSlider(std::string name, GameObject* parent, const UiRect& r, float min, float max, float value) {
  auto* bg = MakePanel(std::move(name), parent, r, Style::secondary());
  auto* s = bg->gameObject()->AddComponent<Slider>();
  auto* fill = MakePanel("Fill", bg->gameObject(), UiRect::Stretch(), Style::primary());
  // Fill and handle both ignore touches, so a drag that begins on either reaches the bar, which
  // carries the Slider.
  fill->raycastTarget = false;
  auto* handle = MakePanel("Handle", bg->gameObject(), UiRect::Centered(32, 0), Color::white());
  handle->raycastTarget = false;
  s->targetGraphic = bg;
  s->fillRect = fill->rectTransform();
  s->handleRect = handle->rectTransform();
  s->minValue = min;
  s->maxValue = max;
  // The range has to be set first, so that a value such as 50 in 0 to 100 is not taken against the
  // Slider's default limits. Listeners are not called.
  s->SetValueWithoutNotify(value);
  return s;
}

Image* MakeDim(std::string name, GameObject* parent) {
  // What comes later in the hierarchy is drawn above and hit first, so a popup must follow its
  // dim, or the dim will cover it and take its touches.
  return MakePanel(std::move(name), parent, UiRect::Stretch(), Style::dim());
}

}  // namespace engine
