#pragma once
// The flappy game's sound sources.
#include "engine/Engine.h"
#include "engine/media/Audio.h"

namespace arena::flappy {

class Sounds : public engine::Component {
 public:
  engine::Ref<engine::AudioSource> flap, hit, points;

  static void Play(const engine::Ref<engine::AudioSource>& s) {
    if (s) s->Play();
  }
};

}  // namespace arena::flappy
