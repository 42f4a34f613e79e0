#include <cstdio>

#include "engine/Engine.h"

int main() {
  engine::Engine e;
  for (int i = 0; i < 3; ++i) e.Step(1.0 / 60);
  std::puts("arena");
  return 0;
}
