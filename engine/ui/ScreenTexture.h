#pragma once
// Screen texture elements and the buttons made of them.
//
// A ScreenTexture is a picture placed on the screen by fractions (0 to 1 from
// the lower-left corner) with a depth; it is a RawImage, so the toolkit draws
// it and taps find it. Put it on a full-screen canvas.
//
//   auto* gun = MakeScreenTexture("Gun", canvas, {0.5f, 0.2f, 10}, {160, 160}, gunTex);
//   gun->SetPosition({0.3f, 0.4f, 10});
//
// A TextureButton is a component beside a ScreenTexture that reacts to the
// pointer going down on the element (OnPress) and to the end of that press,
// wherever the pointer then is (OnRelease). Its texture array holds the
// normal look (entry 0) and the pressed look (entry 1); with `showsPressed`
// off the look never changes. `click` plays once, through the object's own
// audio source, on each press.
#include <string>
#include <vector>

#include "engine/input/PointerEvents.h"
#include "engine/media/Audio.h"
#include "engine/ui/Graphic.h"

namespace engine {

class ScreenTexture : public RawImage {
 public:
  // x, y in screen fractions; z the depth, kept for the scripts that read it
  // (elements draw in hierarchy order, as the toolkit's do).
  void SetPosition(Vector3 fractions);
  Vector3 position() const { return position_; }
  // Whether a screen point (canvas units, origin lower-left) is on the element.
  bool Contains(Vector2 screenPoint) const { return rectTransform()->worldRect().Contains(screenPoint); }
  // The texture's name, empty when there is none.
  const std::string& textureName() const;

 private:
  Vector3 position_;
};

class TextureButton : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  Ref<ScreenTexture> element;
  std::vector<TexturePtr> textures;  // 0 normal, 1 pressed
  AudioClipPtr click;
  bool showsPressed = true;

  void Awake() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  bool pressed() const { return pressed_; }

 protected:
  virtual void OnPress() {}
  virtual void OnRelease() {}
  void ShowTexture(size_t entry);

 private:
  bool pressed_ = false;
};

// A screen texture element under `parent` at a screen-fraction position, `size` canvas units large.
ScreenTexture* MakeScreenTexture(std::string name, GameObject* parent, Vector3 fractions, Vector2 size,
                                 TexturePtr texture = nullptr);

}  // namespace engine
