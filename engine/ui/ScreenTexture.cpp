/*
 * Places pictures by screen fractions and gives them press behaviour. TextureButton keeps a
 * pressed flag between pointer down and up, swaps the sibling element's texture to match, and
 * calls the OnPress and OnRelease hooks last, when its own state is already up to date.
 */
#include "engine/ui/ScreenTexture.h"

namespace engine {

void ScreenTexture::SetPosition(Vector3 p) {
  position_ = p;
  RectTransform* rt = rectTransform();
  // Both anchors meet at one point, so the element keeps its place when the canvas changes size,
  // and sizeDelta is its full size.
  rt->anchorMin = rt->anchorMax = Vector2(p.x, p.y);
  rt->anchoredPosition = Vector2(0, 0);
}

const std::string& ScreenTexture::textureName() const {
  static const std::string none;
  return texture ? texture->name : none;
}

void TextureButton::Awake() {
  if (!element) element = GetComponent<ScreenTexture>();
}

void TextureButton::ShowTexture(size_t entry) {
  if (element && entry < textures.size()) element->texture = textures[entry];
}

void TextureButton::OnPointerDown(PointerEventData&) {
  pressed_ = true;
  if (click) {
    if (auto* source = GetComponent<AudioSource>()) source->PlayOneShot(click);
  }
  if (showsPressed) ShowTexture(1);
  OnPress();
}

void TextureButton::OnPointerUp(PointerEventData&) {
  // Without a press recorded here the event is ignored, so OnRelease always follows an OnPress.
  if (!pressed_) return;
  pressed_ = false;
  if (showsPressed) ShowTexture(0);
  OnRelease();
}

ScreenTexture* MakeScreenTexture(std::string name, GameObject* parent, Vector3 fractions, Vector2 size,
                                 TexturePtr texture) {
  GameObject* g = GameObject::New(std::move(name), parent);
  auto* e = g->AddComponent<ScreenTexture>();
  RectTransform* rt = e->rectTransform();
  rt->sizeDelta = size;
  e->texture = std::move(texture);
  e->SetPosition(fractions);
  return e;
}

}  // namespace engine
