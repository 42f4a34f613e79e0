#pragma once
// The logical screen: size in canvas units, dpi and orientation. The portrait
// canvas is 720 x 1280; turning to a landscape orientation swaps the logical
// width and height and tells every listener. The front end scales the logical
// screen to its window. State lives in the live Engine, so tests start fresh.
#include <functional>
#include <vector>

namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

struct Screen {
  static int width();
  static int height();
  // Canvas units per inch, so width() / dpi() is the screen's width in inches:
  // 320 until a front end reports its display's (the window does).
  static float dpi();
  static void SetDpi(float dpi);
  static ScreenOrientation orientation();
  // Portrait <-> landscape swaps width and height; listeners run after the change.
  static void SetOrientation(ScreenOrientation o);
  // Sets the logical size for the current orientation (a landscape request
  // with a portrait-shaped size is stored swapped). Notifies on a change.
  static void SetResolution(int width, int height);
  static bool IsLandscape(ScreenOrientation o) {
    return o == ScreenOrientation::LandscapeLeft || o == ScreenOrientation::LandscapeRight;
  }
  static bool sleepTimeoutNever();  // the "never dim the screen" setting, recorded
  static void SetSleepTimeoutNever(bool v);

  using Listener = std::function<void()>;
  static int AddListener(Listener fn);  // returns an id for RemoveListener
  static void RemoveListener(int id);
};

}  // namespace engine
