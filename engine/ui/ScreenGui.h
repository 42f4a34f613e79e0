#pragma once
// The immediate-mode screen GUI: a component calls it each frame (from
// Update or LateUpdate) to show a label or a picture button for that frame
// only; what is not called again is gone the next frame.
//
//   void LateUpdate() override {
//     ScreenGui::Label({240, 400, 100, 50}, "Pick a level");
//     if (ScreenGui::Button({40, 40, 128, 128}, playPicture)) SceneManager::LoadScene("ChallengeMode");
//   }
//
// Rectangles are in screen units from the top-left corner (x right, y down).
// A button reports true in the frame a press that began on it ends on it.
// Calls are drawn through pooled toolkit elements on a canvas of their own
// ("ScreenGUI", above the scene's canvases), so a steady screen allocates nothing.
#include <string_view>
#include <vector>

#include "engine/media/Rect.h"
#include "engine/media/Texture2D.h"
#include "engine/ui/Graphic.h"

namespace engine {

class ScreenGui : public EngineService {
 public:
  static void Label(Rect r, std::string_view text, int fontSize = 26, Color colour = Color::white());
  static bool Button(Rect r, const TexturePtr& picture);

  int order() const override { return 100; }
  void BeginFrame() override;
  void EndFrame() override;
  void OnSceneUnloading(const Scene&) override;
  static ScreenGui& Get();

 private:
  GameObject* Root();
  template <class T>
  T* Next(std::vector<Ref<T>>& pool, size_t& used, Rect r);
  std::vector<Ref<Text>> labels_;
  std::vector<Ref<RawImage>> pictures_;
  size_t labelsUsed_ = 0, picturesUsed_ = 0;
  Ref<GameObject> root_;
  Vector2 pressAt_;
  bool pressed_ = false, released_ = false;
};

}  // namespace engine
