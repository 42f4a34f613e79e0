/*
 * Registers enabled lights in the engine's MediaState and picks the sun from them; the ambient and
 * fog settings are read from and written to the same state.
 */
#include "engine/media/Light.h"

#include <algorithm>

#include "engine/media/MediaState.h"

namespace engine {

void Light::OnEnable() { MediaState::Get().lights.push_back(this); }
void Light::OnDisable() {
  // Also sweeps out references whose light no longer exists.
  std::erase_if(MediaState::Get().lights, [this](const Ref<Light>& l) { return l.get() == this || !l; });
}

Light* Light::sun() {
  Light* best = nullptr;
  for (const Ref<Light>& ref : MediaState::Get().lights) {
    Light* l = ref.get();
    if (!l || !l->isActiveAndEnabled() || l->type != LightType::Directional) continue;
    // The strict comparison lets the light enabled first win a tie.
    if (!best || l->intensity > best->intensity) best = l;
  }
  return best;
}

Color RenderSettings::ambientLight() { return MediaState::Get().ambientLight; }
void RenderSettings::SetAmbientLight(Color c) { MediaState::Get().ambientLight = c; }
bool RenderSettings::fog() { return MediaState::Get().fog; }
void RenderSettings::SetFog(bool on, Color colour, float start, float end) {
  MediaState& m = MediaState::Get();
  m.fog = on;
  m.fogColor = colour;
  m.fogStart = start;
  // Keeps the end beyond the start: a start of 20 with an end of 10 stores 20.001.
  m.fogEnd = std::max(end, start + 1e-3f);
}
Color RenderSettings::fogColor() { return MediaState::Get().fogColor; }
float RenderSettings::fogStartDistance() { return MediaState::Get().fogStart; }
float RenderSettings::fogEndDistance() { return MediaState::Get().fogEnd; }

}  // namespace engine
