#pragma once
// Layer filtering shared by the 2D and 3D worlds: the 32 x 32 matrix of
// ignored layer pairs and the layer-mask test queries use.
#include <cstdint>

namespace engine::physics {

class LayerMatrix {
 public:
  static constexpr bool Valid(int layer) { return layer >= 0 && layer <= 31; }

  // Symmetric. Returns false, changing nothing, when a layer is out of range.
  bool SetIgnored(int a, int b, bool ignore) {
    if (!Valid(a) || !Valid(b)) return false;
    if (ignore) {
      bits_[a] |= 1u << b;
      bits_[b] |= 1u << a;
    } else {
      bits_[a] &= ~(1u << b);
      bits_[b] &= ~(1u << a);
    }
    return true;
  }
  // Out-of-range layers are never ignored.
  bool Ignored(int a, int b) const { return Valid(a) && Valid(b) && !Collide(a, b); }
  // For layers already taken modulo 32, on the hot path of the contact filters.
  bool Collide(int a, int b) const { return !((bits_[a & 31] >> (b & 31)) & 1u); }

 private:
  uint32_t bits_[32] = {};
};

inline bool InLayerMask(int layerMask, int layer) { return (static_cast<uint32_t>(layerMask) >> (layer & 31)) & 1u; }

// Whether a query sees triggers; Q is the world's UseGlobal / Ignore / Collide enum.
template <class Q>
bool HitsTriggers(Q q, bool global) {
  return q == Q::UseGlobal ? global : q == Q::Collide;
}

}  // namespace engine::physics
