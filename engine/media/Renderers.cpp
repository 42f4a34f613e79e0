/*
 * Tracks the enabled renderers of the current engine and works out the box each one occupies.
 * Enabling and disabling a component adds it to or removes it from a shared list, and each
 * renderer stores its own slot there so removal needs no search. Each concrete kind supplies a
 * local box from its sprite, mesh or text, and bounds() carries that box through the transform. A
 * false local box means nothing to draw.
 */
#include "engine/media/Renderers.h"

#include <algorithm>

namespace engine {

namespace {

// The live renderers of one engine. Removal swaps the last one into the gap,
// so showing and hiding objects stays constant time.
struct RendererList : EngineService {
  std::vector<Renderer*> items;
  uint64_t nextSerial = 0;
  int order() const override { return 51; }

  // Created on first use, so each engine gets its own empty list and serial counter. An engine
  // must be current, since the pointer is used unchecked.
  static RendererList& Get() {
    Engine* e = Engine::Current();
    if (auto* s = e->GetService<RendererList>()) return *s;
    return *e->AddService(std::make_unique<RendererList>());
  }
};

}  // namespace

const std::vector<Renderer*>& RendererRegistry::Live() { return RendererList::Get().items; }

void RendererRegistry::Add(Renderer* r) {
  // An index of -1 means unregistered; this keeps a renderer from being listed twice.
  if (r->registryIndex_ >= 0) return;
  auto& list = RendererList::Get();
  r->registryIndex_ = static_cast<int32_t>(list.items.size());
  // Enabling again takes a new, higher number, so a renderer that was hidden and shown moves
  // behind the others in tie order.
  r->enableSerial_ = ++list.nextSerial;
  list.items.push_back(r);
}

void RendererRegistry::Remove(Renderer* r) {
  if (r->registryIndex_ < 0) return;
  auto& items = RendererList::Get().items;
  size_t at = static_cast<size_t>(r->registryIndex_);
  if (at < items.size() && items[at] == r) {
    // Removing A from [A, B, C] gives [C, B], with C's index now 0. When r is itself the last item
    // this rewrites its own index, so the reset to -1 has to come afterwards.
    items[at] = items.back();
    items[at]->registryIndex_ = static_cast<int32_t>(at);
    items.pop_back();
  }
  r->registryIndex_ = -1;
}

// ---------------------------------------------------------------- Renderer

Renderer::Renderer(const Renderer& o)
    : Component(o), sortingOrder(o.sortingOrder), sharedMaterial(o.sharedMaterial) {}

Renderer::~Renderer() {
  // Hiding always unregisters first; this only guards a renderer torn down
  // some other way while its engine is still live.
  if (registryIndex_ >= 0 && Engine::Current()) RendererRegistry::Remove(this);
}

void Renderer::OnEnable() { RendererRegistry::Add(this); }
void Renderer::OnDisable() { RendererRegistry::Remove(this); }

Material* Renderer::material() {
  if (!ownsMaterial_ || !sharedMaterial) {
    // Copying here leaves the other holders of the old material untouched; later calls return the
    // same copy.
    sharedMaterial = sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>();
    ownsMaterial_ = true;
  }
  return sharedMaterial.get();
}

void Renderer::SetMaterial(MaterialPtr m) {
  sharedMaterial = std::move(m);
  // Null gives up ownership, so the next material() call makes a fresh one.
  ownsMaterial_ = sharedMaterial != nullptr;
}

Bounds Renderer::bounds() const {
  const Transform& t = transform();
  Vector3 c, e;
  if (!LocalBox(c, e)) return Bounds(t.position(), Vector3::zero());
  Vector3 pos = t.position(), scale = t.lossyScale();
  Quaternion rot = t.rotation();
  Vector3 lo(Mathf::Infinity, Mathf::Infinity, Mathf::Infinity), hi = -lo;
  // Bits 1, 2 and 4 of i pick the +x, +y and +z sides. All eight corners are needed because
  // rotation can make any of them the extreme: a unit square turned 45 degrees about z becomes
  // about 1.41 wide. Taking minima and maxima also copes with negative scale.
  for (int i = 0; i < 8; ++i) {
    Vector3 corner(c.x + (i & 1 ? e.x : -e.x), c.y + (i & 2 ? e.y : -e.y), c.z + (i & 4 ? e.z : -e.z));
    Vector3 w = pos + rot * Vector3::Scale(scale, corner);
    lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
    hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
  }
  return Bounds::FromMinMax(lo, hi);
}

// ---------------------------------------------------------------- sprites

Vector2 SpriteRenderer::size() const {
  if (!sprite) return {1, 1};
  float ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 100;
  return {sprite->rect.width / ppu, sprite->rect.height / ppu};
}

bool SpriteRenderer::LocalBox(Vector3& center, Vector3& extents) const {
  Vector2 s = size();
  Vector2 pivot = sprite ? sprite->pivot : Vector2{0.5f, 0.5f};
  // A flipped sprite mirrors about its pivot.
  float cx = (0.5f - pivot.x) * s.x, cy = (0.5f - pivot.y) * s.y;
  // A sprite 2 wide with pivot x = 0 has its centre at x = 1, or -1 when flipped.
  center = {flipX ? -cx : cx, flipY ? -cy : cy, 0};
  extents = {s.x / 2, s.y / 2, 0};
  return s.x > 0 && s.y > 0;
}

// ---------------------------------------------------------------- meshes

void PrimitiveBox(PrimitiveType t, Vector3& center, Vector3& extents) {
  center = Vector3::zero();
  switch (t) {
    case PrimitiveType::Sphere: extents = {0.5f, 0.5f, 0.5f}; break;
    case PrimitiveType::Capsule:
    case PrimitiveType::Cylinder: extents = {0.5f, 1, 0.5f}; break;
    case PrimitiveType::Cube: extents = {0.5f, 0.5f, 0.5f}; break;
    case PrimitiveType::Plane: extents = {5, 0, 5}; break;
    case PrimitiveType::Quad: extents = {0.5f, 0.5f, 0}; break;
  }
}

// Reports the filter's primitive kind even when its own mesh is set, and leaves `out` untouched on
// false.
bool MeshRenderer::Shape(PrimitiveType& out) const {
  auto* f = GetComponent<MeshFilter>();
  if (!f) return false;
  out = f->mesh;
  return true;
}

const Mesh* MeshRenderer::DrawnMesh() const {
  auto* f = GetComponent<MeshFilter>();
  if (!f) return nullptr;
  // The caller gets a borrowed pointer: it lasts only while the filter, or the shared primitive
  // store, keeps the mesh.
  return f->sharedMesh ? f->sharedMesh.get() : Mesh::Primitive(f->mesh).get();
}

bool MeshRenderer::LocalBox(Vector3& center, Vector3& extents) const {
  auto* f = GetComponent<MeshFilter>();
  if (!f) return false;
  if (f->sharedMesh) return f->sharedMesh->Box(center, extents);
  PrimitiveBox(f->mesh, center, extents);
  return true;
}

GameObject* CreatePrimitive(PrimitiveType t, std::string name, GameObject* parent) {
  // Indexed by the enum's value, so the names must stay in the order PrimitiveType declares.
  static const char* kNames[] = {"Sphere", "Capsule", "Cylinder", "Cube", "Plane", "Quad"};
  if (name.empty()) name = kNames[static_cast<int>(t)];
  GameObject* go = GameObject::New(std::move(name), parent);
  go->AddComponent<MeshFilter>()->mesh = t;
  go->AddComponent<MeshRenderer>();
  return go;
}

// ---------------------------------------------------------------- text

float TextMesh::lineHeight() const { return characterSize * float(fontSize > 0 ? fontSize : 13) / 10.f; }

void TextMesh::Measure(int& lines, int& longest) const {
  // Each newline opens a line, even at the end: "ab\n" measures as 2 lines, longest 2. Only the
  // first byte of a UTF-8 character is counted.
  lines = text.empty() ? 0 : 1;
  longest = 0;
  int current = 0;
  for (unsigned char ch : text) {
    if (ch == '\n') {
      ++lines;
      current = 0;
    } else if ((ch & 0xC0) != 0x80) {  // not a UTF-8 continuation byte
      longest = std::max(longest, ++current);
    }
  }
}

bool TextMesh::LocalBox(Vector3& center, Vector3& extents) const {
  int lines, longest;
  Measure(lines, longest);
  float h = lineHeight();
  if (lines == 0 || longest == 0 || h <= 0) return false;
  // Width from an average glyph of the sans font: about 0.6 of the line height.
  float width = 0.6f * h * float(longest);
  // The first line takes its full height and each further one adds h times the spacing: 3 lines of
  // 1.3 at spacing 1 make 3.9. Negative spacing counts as 0.
  float height = h * (1 + float(lines - 1) * std::max(0.f, lineSpacing));
  // Anchor values run left to right, then top to bottom. Value 0 gives column 0 and row 0, so the
  // centre lies half a width right of the origin and half a height below it.
  int col = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
  // The anchor point sits at the origin: upper rows hang below it, lower rows rise above.
  center = {(1 - col) * width / 2, (row - 1) * height / 2, 0};
  extents = {width / 2, height / 2, 0};
  return true;
}

}  // namespace engine
