#pragma once
// Scenes that stand in until the real app registers its own: "Boot", the
// start-up scene, shows for a second and loads the next registered scene;
// "Demo" has a counting button ("BtnCount", "txt_count") and a clock text
// ("txt_clock") that a task updates every second, and buttons to the world
// demos: "Demo2D" (sprites and flat shapes through an orthographic camera)
// and "Demo3D" (lit meshes in perspective: a turning tower of ring slices).
// Back on Demo returns to Boot; on a world demo, to Demo.
#include "app/App.h"

namespace arena {

class BootLoader;  // loads the next scene after `delay`
class DemoScreen;  // the counter, the clock and Back

void RegisterDemoScenes(engine::Engine& engine);
// An AppSetup that registers the demo scenes.
void DemoSetup(engine::Engine& engine, const AppOptions& options);

// "Taps: N" and "Time 00:07", as the demo shows them.
std::string CountLabel(int taps);
std::string ClockLabel(int seconds);

}  // namespace arena
