/*
 * Draws per-frame labels and picture buttons through pooled elements on one canvas. BeginFrame
 * samples the mouse, the Label and Button calls then take elements from the pools in call order,
 * and EndFrame hides the elements left over and resets the counts. Because of that order, the n-th
 * label call of a frame gets the same element as the n-th of the frame before.
 */
#include "engine/ui/ScreenGui.h"

#include "engine/input/Input.h"
#include "engine/media/Screen.h"
#include "engine/ui/UiFactory.h"

namespace engine {

ScreenGui& ScreenGui::Get() {
  Engine* e = Engine::Current();
  if (auto* s = e->GetService<ScreenGui>()) return *s;
  return *e->AddService(std::make_unique<ScreenGui>());
}

void ScreenGui::BeginFrame() {
  if (Input::GetMouseButtonDown(0)) {
    pressed_ = true;
    Vector3 m = Input::mousePosition();
    pressAt_ = Vector2(m.x, m.y);
  }
  // True for one frame, and just for a release whose press was seen here. The press is handled
  // first, so a press and release within the same frame still count.
  released_ = pressed_ && Input::GetMouseButtonUp(0);
}

void ScreenGui::EndFrame() {
  // What no call asked for this frame is hidden; the pools stay for the next.
  for (size_t i = labelsUsed_; i < labels_.size(); ++i)
    if (labels_[i] && labels_[i]->gameObject()->activeSelf()) labels_[i]->gameObject()->SetActive(false);
  for (size_t i = picturesUsed_; i < pictures_.size(); ++i)
    if (pictures_[i] && pictures_[i]->gameObject()->activeSelf()) pictures_[i]->gameObject()->SetActive(false);
  labelsUsed_ = picturesUsed_ = 0;
  if (released_) pressed_ = false;
  released_ = false;
}

void ScreenGui::OnSceneUnloading(const Scene&) {
  // The unload takes the canvas and its elements with it.
  labels_.clear();
  pictures_.clear();
  labelsUsed_ = picturesUsed_ = 0;
  // With the reference cleared, the next call builds a new canvas. The press is dropped too, so
  // one begun in the old scene cannot fire a button in the new one.
  root_ = nullptr;
  pressed_ = released_ = false;
}

GameObject* ScreenGui::Root() {
  if (GameObject* g = root_.get()) return g;
  Canvas* c = MakeCanvas("ScreenGUI", 1000);
  root_ = c->gameObject();
  return root_.get();
}

template <class T>
T* ScreenGui::Next(std::vector<Ref<T>>& pool, size_t& used, Rect r) {
  GameObject* root = Root();
  if (auto* c = root->GetComponent<Canvas>()) c->referenceResolution = Vector2(float(Screen::width()), float(Screen::height()));
  // The pool grows by one when a frame makes more calls than there are elements; otherwise an
  // existing element is moved and shown again.
  if (used == pool.size()) {
    GameObject* g = GameObject::New("Element" + std::to_string(pool.size()), root);
    T* made = g->AddComponent<T>();
    made->raycastTarget = false;  // the GUI reads the pointer itself and blocks nothing
    pool.emplace_back(made);
  }
  T* t = pool[used++].get();
  UiRect::TopLeft(r.x, r.y, r.width, r.height).ApplyTo(t->rectTransform());
  if (!t->gameObject()->activeSelf()) t->gameObject()->SetActive(true);
  return t;
}

void ScreenGui::Label(Rect r, std::string_view text, int fontSize, Color colour) {
  ScreenGui& gui = Get();
  Text* t = gui.Next(gui.labels_, gui.labelsUsed_, r);
  if (t->text != text) t->text.assign(text);
  t->fontSize = fontSize;
  t->color = colour;
}

bool ScreenGui::Button(Rect r, const TexturePtr& picture) {
  ScreenGui& gui = Get();
  RawImage* img = gui.Next(gui.pictures_, gui.picturesUsed_, r);
  if (img->texture != picture) img->texture = picture;
  // The rectangle counts from the top-left; the pointer from the bottom-left.
  const Rect area(r.x, float(Screen::height()) - r.y - r.height, r.width, r.height);
  const Vector3 m = Input::mousePosition();
  // Both ends of the press must lie in the flipped area. On a screen 1080 high, a button at y 40
  // and 128 high starts at 1080 - 40 - 128 = 912 from the bottom.
  return gui.released_ && area.Contains(gui.pressAt_) && area.Contains(Vector2(m.x, m.y));
}

}  // namespace engine
