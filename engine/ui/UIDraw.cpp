#include "engine/ui/UIDraw.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "engine/ui/Canvas.h"
#include "engine/ui/ComponentKinds.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace engine {

namespace {

// A 2D affine map of canvas points: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  bool identity = true;
  Vector2 operator()(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Affine Then(const Affine& o) const {  // this after o
    Affine r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    r.identity = identity && o.identity;
    return r;
  }
};

// The object's own turn and scale about its pivot, seen flat on the canvas.
bool LocalTurn(const GameObject* g, const Rect& r, Vector2 pivot, Affine& out) {
  const Transform& t = g->transform();
  const Quaternion& q = t.localRotation;
  const Vector3& s = t.localScale;
  if (q == Quaternion::identity() && s.x == 1 && s.y == 1) return false;
  Vector3 ax = q * Vector3(s.x, 0, 0), ay = q * Vector3(0, s.y, 0);
  Vector2 p{r.x + pivot.x * r.width, r.y + pivot.y * r.height};
  out.a = ax.x;
  out.b = ax.y;
  out.c = ay.x;
  out.d = ay.y;
  out.tx = p.x - (out.a * p.x + out.c * p.y);
  out.ty = p.y - (out.b * p.x + out.d * p.y);
  out.identity = false;
  return true;
}

Rect BoundsOf(const Affine& m, const Rect& r) {
  Vector2 p[4] = {m({r.x, r.y}), m({r.xMax(), r.y}), m({r.xMax(), r.yMax()}), m({r.x, r.yMax()})};
  float x0 = p[0].x, y0 = p[0].y, x1 = x0, y1 = y0;
  for (const Vector2& v : p) {
    x0 = std::min(x0, v.x);
    y0 = std::min(y0, v.y);
    x1 = std::max(x1, v.x);
    y1 = std::max(y1, v.y);
  }
  return Rect(x0, y0, x1 - x0, y1 - y0);
}

struct Ctx {
  GroupState group;
  Affine turn;  // canvas placement of the rectangles below

  bool clipped = false;
  Rect clip;
  Rect rect;  // this object's rectangle (its parent's when it has none)
  int sortingOrder = 0;
  int depth = 0;  // below the root canvas
};

// Steps from a parent into a child: the child's rectangle inside the
// parent's, and its own turn and scale after the parent's. The draw walk and
// UIPlacementOf both place objects through this one step.
void Enter(const GameObject* g, const RectTransform* rt, Ctx& ctx) {
  if (!rt) return;
  ctx.rect = rt->RectIn(ctx.rect);
  Affine own;
  if (LocalTurn(g, ctx.rect, rt->pivot, own)) ctx.turn = ctx.turn.Then(own);
}

UIPlacement PlacementOf(const Ctx& ctx) {
  UIPlacement p;
  const Rect& r = ctx.rect;
  p.rect = r;
  p.turned = !ctx.turn.identity;
  p.quad[0] = ctx.turn({r.x, r.y});
  p.quad[1] = ctx.turn({r.xMax(), r.y});
  p.quad[2] = ctx.turn({r.xMax(), r.yMax()});
  p.quad[3] = ctx.turn({r.x, r.yMax()});
  return p;
}

// The walk's context at `g`, stepped down from the root canvas it is drawn
// under (the nearest canvas above that sorts on its own).
bool ChainTo(const GameObject* g, Ctx& ctx) {
  if (auto* c = g->GetComponent<Canvas>(); c && (c->overrideSorting || c->isRootCanvas())) {
    ctx = Ctx{};
    ctx.rect = EnsureRect(const_cast<GameObject*>(g))->worldRect();
    return true;
  }
  const GameObject* parent = g->parent();
  if (!parent || !ChainTo(parent, ctx)) return false;
  Enter(g, g->GetComponent<RectTransform>(), ctx);
  return true;
}

Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return Rect(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0));
}

// The engine-side parts of an object that steer the walk, found in one pass.
struct Parts {
  RectTransform* rect = nullptr;
  Canvas* canvas = nullptr;
  CanvasGroup* group = nullptr;
  RectMask2D* mask = nullptr;
};

Parts PartsOf(const GameObject* g) {
  Parts p;
  for (auto& c : g->components()) {
    Component* raw = c.get();
    const std::type_info& t = typeid(*raw);
    if (detail::IsExactly<RectTransform>(t)) p.rect = static_cast<RectTransform*>(raw);
    else if (detail::IsExactly<Canvas>(t)) p.canvas = static_cast<Canvas*>(raw);
    else if (detail::IsExactly<CanvasGroup>(t)) p.group = static_cast<CanvasGroup*>(raw);
    else if (detail::IsExactly<RectMask2D>(t)) p.mask = static_cast<RectMask2D*>(raw);
  }
  return p;
}

struct Root {
  GameObject* g;
  int order;
};

// Where an object stands in hierarchy order: its scene root's place, then
// its sibling index at each level down.
struct OrderKey {
  int n = 0;
  int idx[32] = {};
};

OrderKey KeyOf(const GameObject* g, Engine& eng) {
  OrderKey k;
  int path[32];
  int depth = 0;
  const GameObject* top = g;
  for (; top->parent(); top = top->parent())
    if (depth < 32) path[depth++] = top->transform().GetSiblingIndex();
  // One captured pointer, so the callback fits std::function's own storage.
  struct Search {
    const GameObject* top;
    int index = 0, seen = 0;
  } s{top};
  eng.ForEachRoot([p = &s](GameObject* r) {
    if (r == p->top) {
      p->index = p->seen;
      return false;
    }
    ++p->seen;
    return true;
  });
  k.idx[k.n++] = s.index;
  for (int d = depth - 1; d >= 0 && k.n < 32; --d) k.idx[k.n++] = path[d];
  return k;
}

bool Before(const OrderKey& a, const OrderKey& b) {
  for (int i = 0; i < a.n && i < b.n; ++i)
    if (a.idx[i] != b.idx[i]) return a.idx[i] < b.idx[i];
  return a.n < b.n;
}

// Canvases that sort on their own, in hierarchy order: each live canvas on an
// active object with no switched-off canvas above it, and either no canvas
// above it or its own sorting.
void FindRoots(Engine& eng, std::vector<Root>& out, std::vector<OrderKey>& keys) {
  for (const Ref<Canvas>& ref : LiveCanvases()) {
    Canvas* c = ref.get();
    GameObject* g = c->gameObject();
    if (!c->enabled() || !g->activeInHierarchy()) continue;
    bool underCanvas = false, switchedOff = false;
    for (GameObject* p = g->parent(); p; p = p->parent())
      if (auto* pc = p->GetComponent<Canvas>()) {
        underCanvas = true;
        switchedOff = switchedOff || !pc->enabled();
      }
    if (switchedOff || (underCanvas && !c->overrideSorting)) continue;
    out.push_back({g, c->sortingOrder});
    keys.push_back(KeyOf(g, eng));
  }
  // Hierarchy order. Insertion sort: there are a handful of canvases.
  for (size_t i = 1; i < out.size(); ++i)
    for (size_t j = i; j > 0 && Before(keys[j], keys[j - 1]); --j) {
      std::swap(out[j], out[j - 1]);
      std::swap(keys[j], keys[j - 1]);
    }
}

bool Overlaps(const Rect& a, const Rect& b) {
  return a.xMax() >= b.xMin() && a.xMin() <= b.xMax() && a.yMax() >= b.yMin() && a.yMin() <= b.yMax();
}

// With `cull`, an object under a clip whose rectangle lies wholly outside the
// clip is skipped with its whole subtree: a long scroll list costs only the
// rows in view.
template <bool cull, class Fn>
void Walk(GameObject* g, Ctx ctx, bool isRoot, Fn& fn) {
  if (!g->activeInHierarchy()) return;
  Parts parts = PartsOf(g);
  if (!isRoot) {
    if (parts.canvas && (!parts.canvas->enabled() || parts.canvas->overrideSorting)) return;
    if (auto* cg = parts.group; cg && cg->enabled()) {
      if (cg->ignoreParentGroups) ctx.group = {};
      ctx.group.alpha *= cg->alpha;
      ctx.group.interactable = ctx.group.interactable && cg->interactable;
      ctx.group.blocksRaycasts = ctx.group.blocksRaycasts && cg->blocksRaycasts;
    }
    Enter(g, parts.rect, ctx);
    if constexpr (cull) {
      // The clip is in canvas space; a turned rectangle is tested by the box around it.
      if (ctx.clipped && parts.rect) {
        const Rect shown = ctx.turn.identity ? ctx.rect : BoundsOf(ctx.turn, ctx.rect);
        if (!Overlaps(shown, ctx.clip)) return;
      }
    }
  }
  fn(g, ctx);
  ++ctx.depth;
  if (parts.mask && parts.mask->enabled()) {
    // a mask under a turn clips to the box around its turned rectangle
    Rect shown = ctx.turn.identity ? ctx.rect : BoundsOf(ctx.turn, ctx.rect);
    ctx.clip = ctx.clipped ? Intersect(ctx.clip, shown) : shown;
    ctx.clipped = true;
  }
  auto& kids = g->transform().children();
  for (size_t i = 0; i < kids.size(); ++i) Walk<cull>(kids[i].get(), ctx, false, fn);
}

// Visits every object under an enabled canvas in draw order (with `cull`,
// only those not clipped away entirely).
template <bool cull = false, class Fn>
void VisitUI(Fn fn) {
  auto* eng = Engine::Current();
  if (!eng) return;
  UI::UpdateLayouts();
  thread_local std::vector<Root> roots;
  thread_local std::vector<OrderKey> keys;
  roots.clear();
  keys.clear();
  FindRoots(*eng, roots, keys);
  // Stable by sorting order. Insertion sort: there are a handful of roots, and
  // std::stable_sort would take a temporary buffer from the heap every frame.
  for (size_t i = 1; i < roots.size(); ++i)
    for (size_t j = i; j > 0 && roots[j].order < roots[j - 1].order; --j) std::swap(roots[j], roots[j - 1]);
  for (auto& r : roots) {
    Ctx ctx;
    ctx.group = GroupStateOf(r.g);
    ctx.sortingOrder = r.order;
    ctx.rect = EnsureRect(r.g)->worldRect();
    for (GameObject* p = r.g->parent(); p; p = p->parent()) {
      if (auto* m = p->GetComponent<RectMask2D>(); m && m->enabled()) {
        Rect mr = EnsureRect(p)->worldRect();
        ctx.clip = ctx.clipped ? Intersect(ctx.clip, mr) : mr;
        ctx.clipped = true;
      }
    }
    Walk<cull>(r.g, ctx, true, fn);
  }
}

Color WithAlpha(Color c, float a) {
  c.a *= a;
  return c;
}

std::string Quote(std::string_view s) {
  std::string out = "\"";
  for (char ch : s) {
    if (ch == '\n') out += "\\n";
    else if (ch == '"') out += "\\\"";
    else out += ch;
  }
  return out + "\"";
}

}  // namespace

void CollectUIDraw(std::vector<DrawCommand>& out) {
  // Commands are assigned over the previous frame's, so their strings keep
  // their capacity and a steady screen allocates nothing; those a frame needs
  // fewer of are kept aside with their storage for a frame that needs more
  // (a list scrolling brings rows in and out of view).
  thread_local std::vector<DrawCommand> spare;
  size_t n = 0;
  VisitUI<true>([&](GameObject* g, const Ctx& ctx) {
    Selectable* sel = nullptr;
    bool selChecked = false;
    for (auto& comp : g->components()) {
      auto* gr = detail::AsGraphic(comp.get());
      if (!gr || !gr->enabled()) continue;
      const std::type_info& t = typeid(*gr);
      auto* txt = detail::IsExactly<Text>(t) ? static_cast<Text*>(gr)
                  : detail::IsExactly<Image>(t) ? nullptr : dynamic_cast<Text*>(gr);
      if (txt && txt->text.empty()) continue;
      if (!selChecked) {
        selChecked = true;
        for (auto& c2 : g->components())
          if ((sel = detail::AsSelectable(c2.get()))) break;
      }
      Color tint = Color::white();
      if (sel && sel->targetGraphic.id() == gr->GetInstanceID()) tint = sel->TintUnder(ctx.group.interactable);
      Color col = WithAlpha(Color(gr->color.r * tint.r, gr->color.g * tint.g, gr->color.b * tint.b, gr->color.a * tint.a),
                            ctx.group.alpha);
      if (col.a <= 0) continue;  // invisible, though it may still catch touches
      if (n == out.size()) {
        if (spare.empty()) {
          out.emplace_back();
        } else {
          out.push_back(std::move(spare.back()));
          spare.pop_back();
        }
      }
      DrawCommand& d = out[n];
      d.object = g;
      {
        const UIPlacement at = PlacementOf(ctx);
        d.rect = at.rect;
        d.turned = at.turned;
        std::copy(at.quad, at.quad + 4, d.quad);
      }
      d.cornerRadius = 0;
      d.color = col;
      d.clipped = ctx.clipped;
      d.clipRect = ctx.clip;
      d.sortingOrder = ctx.sortingOrder;
      d.sprite.reset();
      d.texture.reset();
      d.text.clear();
      if (txt) {
        d.kind = DrawCommand::Kind::Text;
        d.text.assign(txt->text);
        d.font.assign(txt->font);
        d.fontSize = txt->fontSize;
        d.bold = txt->bold();
        d.italic = txt->fontStyle == FontStyle::Italic || txt->fontStyle == FontStyle::BoldAndItalic;
        d.richText = txt->supportRichText;
        d.alignment = txt->alignment;
        d.bestFit = txt->resizeTextForBestFit;
        d.bestFitMin = txt->resizeTextMinSize;
        d.bestFitMax = txt->resizeTextMaxSize;
      } else if (auto* im = detail::IsExactly<Image>(t) ? static_cast<Image*>(gr) : dynamic_cast<Image*>(gr)) {
        d.kind = DrawCommand::Kind::Image;
        d.sprite = im->sprite;
        d.imageType = im->type;
        d.fillMethod = im->fillMethod;
        d.fillOrigin = im->fillOrigin;
        d.fillAmount = im->fillAmount;
        d.fillClockwise = im->fillClockwise;
        d.preserveAspect = im->preserveAspect;
        d.cornerRadius = im->cornerRadius;
      } else if (auto* ri = dynamic_cast<RawImage*>(gr)) {
        d.kind = DrawCommand::Kind::RawImage;
        d.texture = ri->texture;
        d.uvRect = ri->uvRect;
      } else {
        continue;
      }
      ++n;
    }
  });
  while (out.size() > n) {
    DrawCommand& d = out.back();
    d.object = nullptr;
    d.sprite.reset();
    d.texture.reset();
    spare.push_back(std::move(d));
    out.pop_back();
  }
}

std::vector<DrawCommand> CollectUIDraw() {
  std::vector<DrawCommand> out;
  CollectUIDraw(out);
  return out;
}

std::vector<GameObject*> UIRaycastAll(Vector2 p) {
  std::vector<GameObject*> hits;
  VisitUI<true>([&](GameObject* g, const Ctx& ctx) {
    if (!ctx.group.blocksRaycasts) return;
    if (ctx.clipped && !ctx.clip.Contains(p)) return;
    for (auto& comp : g->components()) {
      auto* gr = detail::AsGraphic(comp.get());
      if (!gr || !gr->enabled() || !gr->raycastTarget) continue;
      if (!PlacementOf(ctx).Contains(p)) continue;
      hits.push_back(g);
      break;
    }
  });
  std::reverse(hits.begin(), hits.end());
  return hits;
}

GameObject* UIRaycast(Vector2 p) {
  auto hits = UIRaycastAll(p);
  return hits.empty() ? nullptr : hits.front();
}

Vector2 UIPlacement::center() const { return turned ? (quad[0] + quad[2]) * 0.5f : rect.center(); }

bool UIPlacement::ToRect(Vector2 p, Vector2& out) const {
  if (!turned) {
    out = p;
    return true;
  }
  const Vector2 ex = quad[1] - quad[0], ey = quad[3] - quad[0], d = p - quad[0];
  const float det = ex.x * ey.y - ex.y * ey.x;
  if (std::abs(det) <= 1e-6f) return false;
  const float u = (d.x * ey.y - d.y * ey.x) / det, v = (ex.x * d.y - ex.y * d.x) / det;
  out = {rect.x + u * rect.width, rect.y + v * rect.height};
  return true;
}

bool UIPlacement::Contains(Vector2 p) const {
  if (!turned) return rect.Contains(p);
  Vector2 q;
  if (!ToRect(p, q)) return false;
  // a little slack for the rounding of the inverse, so a tap on an edge still hits
  const float e = 1e-3f;
  return q.x >= rect.x - e && q.x <= rect.xMax() + e && q.y >= rect.y - e && q.y <= rect.yMax() + e;
}

bool UIPlacementOf(const GameObject* go, UIPlacement& out) {
  if (!go || !CanvasOf(go)) return false;
  UI::UpdateLayouts();
  Ctx ctx;
  if (!ChainTo(go, ctx)) return false;
  out = PlacementOf(ctx);
  return true;
}

std::string PathOf(const GameObject* go) {
  if (!go) return {};
  std::string path = go->name();
  for (const GameObject* p = go->parent(); p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

std::string DumpUITree() {
  std::string out;
  VisitUI([&](GameObject* g, const Ctx& ctx) {
    std::string line(size_t(ctx.depth) * 2, ' ');
    line += PathOf(g);
    if (auto* b = g->GetComponent<Button>()) line += b->IsInteractable() ? " [Button]" : " [Button, not interactable]";
    if (auto* f = g->GetComponent<InputField>()) {
      line += " [InputField " + Quote(f->text());
      if (f->isFocused()) line += ", focused";
      line += "]";
    }
    if (auto* t = g->GetComponent<Toggle>()) line += t->isOn() ? " [Toggle on]" : " [Toggle off]";
    if (auto* d = g->GetComponent<Dropdown>()) line += " [Dropdown " + std::to_string(d->value()) + "]";
    if (auto* s = g->GetComponent<Slider>()) {
      char buf[32];
      std::snprintf(buf, sizeof buf, " [Slider %g]", double(s->value()));
      line += buf;
    }
    if (auto* t = g->GetComponent<Text>(); t && t->enabled()) line += " " + Quote(t->plainText());
    out += line;
    out += '\n';
  });
  return out;
}

}  // namespace engine
