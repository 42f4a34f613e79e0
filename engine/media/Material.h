#pragma once
// A material as state: a colour, a main texture and named properties that
// shaders would read. A property that was never set reads as its default.
#include <map>
#include <memory>
#include <string>

#include "engine/media/Texture2D.h"

namespace engine {

struct Material {
  std::string name;
  Color color = Color::white();
  TexturePtr mainTexture;
  Vector2 mainTextureOffset, mainTextureScale{1, 1};
  // Drawn in its flat colour, without light: 2D shapes, markers.
  bool unlit = false;

  void SetFloat(const std::string& prop, float v) { floats_[prop] = v; }
  float GetFloat(const std::string& prop, float fallback = 0) const {
    auto it = floats_.find(prop);
    return it == floats_.end() ? fallback : it->second;
  }
  void SetColor(const std::string& prop, Color c) {
    if (prop == "_Color") color = c;
    else colors_[prop] = c;
  }
  Color GetColor(const std::string& prop) const {
    if (prop == "_Color") return color;
    auto it = colors_.find(prop);
    return it == colors_.end() ? Color::white() : it->second;
  }
  void SetTexture(const std::string& prop, TexturePtr t) {
    if (prop == "_MainTex") mainTexture = std::move(t);
    else textures_[prop] = std::move(t);
  }
  TexturePtr GetTexture(const std::string& prop) const {
    if (prop == "_MainTex") return mainTexture;
    auto it = textures_.find(prop);
    return it == textures_.end() ? nullptr : it->second;
  }
  bool HasProperty(const std::string& prop) const {
    return floats_.count(prop) || colors_.count(prop) || textures_.count(prop) || prop == "_Color" ||
           prop == "_MainTex";
  }

 private:
  std::map<std::string, float> floats_;
  std::map<std::string, Color> colors_;
  std::map<std::string, TexturePtr> textures_;
};
using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
