/*
 * Paints the offline cricket's button pictures pixel by pixel and assembles them into ready
 * controls. OfflinePicture and SpeakerPicture only produce textures; AddTextureButton and
 * AddSoundToggle put them on screen elements placed by fractions, and AddPausePanel combines those
 * with ordinary UI buttons. Pause and resume act on the same panel and the same man through
 * pointers set here. Fixed offsets count on the 1280 by 720 canvas from OfflineCanvas.
 */
#include "client/scenes/OfflineControls.h"

#include <algorithm>
#include <cmath>

namespace arena {

using namespace engine;

TexturePtr OfflinePicture(const std::string& name, Vector2 size, Color fill) {
  // Painted at half the drawn size: smooth enough once scaled, and quick to build.
  const int w = std::max(8, int(size.x / 2)), h = std::max(8, int(size.y / 2));
  // Held to half the shorter side so that opposite corners cannot overlap: a 360 by 88 button is
  // painted at 180 by 44, which caps the radius at 22.
  const float r = std::min({float(Style::buttonRadius), w / 2.f, h / 2.f});
  auto tex = std::make_shared<Texture2D>(w, h, name);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Distance outside the rounded rectangle, for a one-pixel soft edge.
      const float dx = std::max({r - (x + 0.5f), (x + 0.5f) - (w - r), 0.f});
      const float dy = std::max({r - (y + 0.5f), (y + 0.5f) - (h - r), 0.f});
      // dx and dy are zero between the corner centres, so only the corners curve. Negative means
      // inside: the alpha factor below is 1 at -0.5, a half at 0 and 0 from 0.5 on.
      const float out = std::sqrt(dx * dx + dy * dy) - r;
      Color c = fill;
      // A lighter band along the top edge gives the button its face.
      if (y > h * 0.55f) c = Color(std::min(1.f, c.r * 1.08f), std::min(1.f, c.g * 1.08f), std::min(1.f, c.b * 1.08f), c.a);
      c.a *= Mathf::Clamp01(0.5f - out);
      tex->SetPixel(x, y, c);
    }
  return tex;
}

TexturePtr SpeakerPicture(bool muted) {
  constexpr int n = 64;
  auto tex = std::make_shared<Texture2D>(n, n, muted ? "MUTE" : "SPEAKER");
  const Color disc = Style::secondary(), ink = Color::white(), cross = Style::error();
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float px = x + 0.5f - 32, py = y + 0.5f - 32;
      const float d = std::sqrt(px * px + py * py);
      Color c = disc;
      // Opaque up to 30.5 pixels from the centre and clear from 31.5. Marks drawn later reuse this
      // alpha, so they never spill past the disc.
      c.a = Mathf::Clamp01(31.5f - d);
      // The speaker: a box and its cone.
      const bool box = px >= -16 && px <= -8 && std::fabs(py) <= 6;
      // The cone's half height grows from the box's 6 at px -8 to 16 at px 2.
      const bool cone = px > -8 && px <= 2 && std::fabs(py) <= 6 + (px + 8) * 1.0f;
      bool mark = box || cone;
      if (muted) {
        // Distances to the two diagonals through px 12; dividing by the square root of 2 turns the
        // difference or sum into a true distance. A limit of 2 on either side gives strokes 4
        // pixels wide.
        const float a = std::fabs((px - 12) - py) / 1.414f, b = std::fabs((px - 12) + py) / 1.414f;
        if (std::fabs(px - 12) <= 8 && (a <= 2 || b <= 2)) {
          c = Color(cross.r, cross.g, cross.b, c.a);
          tex->SetPixel(x, y, c);
          continue;
        }
      } else {
        // Two sound waves: arcs around the cone's mouth.
        const float wd = std::sqrt((px - 2) * (px - 2) + py * py);
        // The waves have radii 9 and 16 around (2, 0), each about 3 pixels thick. The slope limit
        // of 1.1 cuts them to roughly 48 degrees above and below the axis.
        if (px > 4 && std::fabs(py) < (px - 2) * 1.1f && (std::fabs(wd - 9) <= 1.6f || std::fabs(wd - 16) <= 1.6f))
          mark = true;
      }
      if (mark) c = Color(ink.r, ink.g, ink.b, c.a);
      tex->SetPixel(x, y, c);
    }
  return tex;
}

GameObject* OfflineCanvas(const std::string& name) {
  Canvas* c = MakeCanvas(name);
  c->referenceResolution = Vector2(1280, 720);
  return c->gameObject();
}

// The object must already carry its final name, because both pictures are named after it. Equal
// width and height select a round button; other sizes get rounded corners.
TextureButton* AddTextureButton(TextureButton* b, Vector3 at, Vector2 size, const std::string& label, Color fill,
                                int textSize) {
  GameObject* g = b->gameObject();
  const std::string& name = g->name();
  auto* e = g->AddComponent<ScreenTexture>();
  e->rectTransform()->sizeDelta = size;
  e->SetPosition(at);
  const bool round = size.x == size.y;
  const Color pressedFill(fill.r * 0.72f, fill.g * 0.72f, fill.b * 0.72f, fill.a);
  auto paint = [&](const std::string& n, Color c) {
    if (!round) return OfflinePicture(n, size, c);
    // Used here only for a texture of the right size and name: the loop overwrites each pixel, so
    // a round button is one flat colour without the lighter band. At 88 by 88 the disc is 44
    // pixels wide, opaque to 21 from the centre and clear at 22.
    auto disc = OfflinePicture(n, size, c);
    // A round control: the corner radius grows to half the side.
    const int w = disc->width;
    for (int y = 0; y < w; ++y)
      for (int x = 0; x < w; ++x) {
        const float dx = x + 0.5f - w / 2.f, dy = y + 0.5f - w / 2.f;
        Color p = c;
        p.a *= Mathf::Clamp01(w / 2.f - std::sqrt(dx * dx + dy * dy));
        disc->SetPixel(x, y, p);
      }
    return disc;
  };
  b->textures = {paint(name, fill), paint(name + "_pressed", pressedFill)};
  e->texture = b->textures[0];
  b->element = e;
  g->AddComponent<AudioSource>();
  b->click = AudioClip::Create("click", 0.1f);
  if (!label.empty()) {
    // Only a fill exactly equal to the primary colour gets the primary ink; a slightly different
    // shade falls back to the normal text colour.
    const Color ink = fill == Style::primary() ? Style::primaryText() : Style::text();
    Text* t = MakeText("Text", g, UiRect::Stretch(), label, textSize, ink, TextAnchor::MiddleCenter);
    t->SetBold(true);
  }
  return b;
}

offline::Sound* AddSoundToggle(GameObject* canvas, Vector3 at) {
  GameObject* g = GameObject::New("SoundButton", canvas);
  auto* e = g->AddComponent<ScreenTexture>();
  e->rectTransform()->sizeDelta = Vector2(88, 88);
  e->SetPosition(at);
  auto* s = g->AddComponent<offline::Sound>();
  s->sound = e;
  // The order matters: entry 0 is the unmuted picture, which is also the one shown first.
  s->sound_tex = {SpeakerPicture(false), SpeakerPicture(true)};
  e->texture = s->sound_tex[0];
  return s;
}

GameObject* AddPausePanel(GameObject* canvas, GameObject* man) {
  // The button first, so the panel's dim covers it while paused.
  auto* pause = AddTextureButton<offline::PauseButton>("PauseButton", canvas, {0.88f, 0.915f, 5}, {88, 88},
                                                       Icons::pause, Style::secondary(), 44);
  Image* dim = MakeDim("PauseMenu", canvas);
  GameObject* panel = dim->gameObject();
  Image* card = MakePanel("Card", panel, UiRect::Centered(Style::popupWidth, 420), Style::panel());
  MakeText("txt_title", card->gameObject(), UiRect::TopLeft(0, 32, Style::popupWidth, 60), "PAUSED", Style::titleSize,
           Style::text(), TextAnchor::MiddleCenter)
      ->SetBold(true);
  // Screen texture elements sit on the full-screen dim, placed by fractions.
  auto* resume = AddTextureButton<offline::Resume>("ResumeButton", panel, {0.5f, 0.56f, 20}, {360, 88}, "RESUME");
  resume->pauseMenu = panel;
  resume->man = man;
  AddTextureButton<offline::pause::Menu>("MenuButton", panel, {0.5f, 0.42f, 20}, {360, 88}, "MAIN MENU",
                                         Style::secondary());
  AddSoundToggle(panel, {0.42f, 0.28f, 20});
  // An ordinary button is placed from the centre in units, so the fractions are converted: 0.5 +
  // 0.08 = 0.58 across and 0.5 - 0.22 = 0.28 up, mirroring the sound toggle at 0.42.
  Button* home = MakeButton("HomeButton", panel, UiRect::Centered(88, 88, 1280 * 0.08f, 720 * -0.22f), Icons::home,
                            ButtonColors::Secondary(), 44);
  home->GetComponent<Image>()->cornerRadius = 44;
  auto* homeTo = home->gameObject()->AddComponent<offline::HomeSubMenu>();
  home->onClick.AddListener([homeTo] { homeTo->Home(); });
  panel->SetActive(false);

  // Set only now because the pause button had to be created before the panel it opens.
  pause->pauseMenu = panel;
  pause->man = man;
  return panel;
}

offline::StartSubMenu* AddMatchCardStart(GameObject* card) {
  Button* b = MakeButton("StartButton", card, UiRect::Centered(280, 80, 0, 0), "START");
  auto* rt = b->GetComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = Vector2(0.5f, 0);
  // Measured from the card's bottom edge to the button's middle: a margin of 24 plus half the
  // height of 80.
  rt->anchoredPosition = Vector2(0, 24 + 40);
  auto* start = b->gameObject()->AddComponent<offline::StartSubMenu>();
  start->subMenu = card;
  b->onClick.AddListener([start] { start->Hide(); });
  return start;
}

}  // namespace arena
