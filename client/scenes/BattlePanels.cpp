/*
 * Draws the battle portraits and builds the bot battle's result panel, together with the component
 * that runs the search and the rematch. The builder lays out the named parts and hands the scores,
 * sprites and ad manager to the result component. It then gives the search component the panels,
 * the lobby's portraits and names, and the faces to cycle through. The buttons come last and go
 * through that search component. The bot lobby has to exist before this runs, since its children
 * are looked up by name.
 */
#include "client/scenes/BattlePanels.h"

#include <cmath>
#include <memory>
#include <string>

#include "client/ads/FacebookAdsManager.h"
#include "client/core/ErrorHandler.h"
#include "client/social/BattleResultBot.h"
#include "client/social/NetworkManagerBot.h"
#include "client/scenes/SceneKit.h"
#include "engine/ui/UiFactory.h"

namespace arena {

using namespace engine;

namespace {

// A 4 by 4 texture of one colour, wrapped as a sprite. The result can then be shown by swapping
// sprites on an image whose tint stays white, instead of recolouring it.
SpritePtr Flat(const char* name, const char* hex) {
  auto tex = std::make_shared<Texture2D>(4, 4, name, Color::Hex(hex));
  return Sprite::Create(tex);
}

// The corner radius is half the width, so a 140 wide frame gets 70 and comes out round as long as
// it is square. The picture sits 6 inside the ring, under the path name/ring/img.
GameObject* Frame(const std::string& name, GameObject* parent, const UiRect& r, int face) {
  GameObject* f = MakeRect(name, parent, r)->gameObject();
  Image* ring = MakeImage("ring", f, UiRect::Stretch(), nullptr, Style::primary());
  ring->cornerRadius = r.sizeDelta.x / 2;
  RawImage* img = MakeRawImage("img", ring->gameObject(), UiRect::Stretch(6));
  img->texture = BattleFace(face);
  return f;
}

// The match box: "MatchedSuccessful" with "Text", a tick "tic" and a spinner "Loader".
void MatchBox(GameObject* parent, const UiRect& r) {
  Image* box = MakeImage("MatchedSuccessful", parent, r, nullptr, Style::disabled());
  GameObject* b = box->gameObject();
  MakeText("Text", b, UiRect::Inset(80, 0, 16, 0), "Searching for opponent", Style::bodySize);
  // The tick takes the same 48 by 48 spot as the spinner, so only one of them should be on at a
  // time; it starts off, and so does the whole box.
  MakeText("tic", b, UiRect::TopLeft(16, 12, 48, 48), "\xE2\x9C\x94", Style::bodySize, Style::text(),
           TextAnchor::MiddleCenter)
      ->gameObject()
      ->SetActive(false);
  scenekit::Spinner("Loader", b, UiRect::TopLeft(16, 12, 48, 48));
  b->SetActive(false);
}

GameObject* Bubble(const std::string& name, GameObject* parent, const UiRect& r) {
  GameObject* g = MakeImage(name, parent, r, nullptr, Style::secondary())->gameObject();
  MakeText("text", g, UiRect::Stretch(12), "", Style::smallSize, Style::text(), TextAnchor::MiddleCenter);
  g->SetActive(false);
  return g;
}

}  // namespace

// An index outside 0 to 6 falls back to face 0, so a caller can't read past the cache.
TexturePtr BattleFace(int i) {
  // Weak pointers let a portrait be freed once nobody uses it, yet callers who ask while it lives
  // share one texture. A freed one is simply drawn again on the next call.
  static std::weak_ptr<Texture2D> cached[kSearchFaces + 1];
  if (i < 0 || i > kSearchFaces) i = 0;
  if (auto t = cached[i].lock()) return t;
  // A round portrait: a head and shoulders in white on a disc of its own colour.
  static const char* const kColours[kSearchFaces + 1] = {"#FFB700", "#3D8BFF", "#FF5A5F", "#2EC4B6",
                                                        "#B266FF", "#FF8A3D", "#18C244"};
  const Color bg = Color::Hex(kColours[i]);
  constexpr int n = 64;
  auto tex = std::make_shared<Texture2D>(n, n, "battle_face_" + std::to_string(i));
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // 31.5 is the middle of pixels 0 to 63, which keeps the disc centred.
      const float dx = x - 31.5f, dy = y - 31.5f;  // y up
      const float d = std::sqrt(dx * dx + dy * dy);
      const float head = std::sqrt(dx * dx + (dy - 8) * (dy - 8));
      // The 0.6 shrinks the x distance and so widens the shoulders: at their centre line, 26 below
      // the middle, they reach about 25.8 to each side (20 divided by the root of 0.6) instead of
      // 20.
      const float body = std::sqrt(dx * dx * 0.6f + (dy + 26) * (dy + 26));
      Color c = head < 11 || body < 20 ? Color::white() : bg;
      // Alpha falls from 1 to 0 over the last pixel of the rim: a distance of 31 gives 1, 31.5
      // gives 0.5, and 32 or more gives 0, which also clears the corners.
      c.a = Mathf::Clamp01(32.f - d);
      tex->SetPixel(x, y, c);
    }
  cached[i] = tex;
  return tex;
}

NetworkManagerBot* BuildBattleResultBot(GameObject* panel, GameObject* lobbyPanel, GameObject* gameLoader,
                                        ErrorHandler* errorHandler, FacebookAdsManager* fbAds) {
  const float w = 672, x0 = 24;
  GameObject* p = MakeRect("Panel", panel, UiRect::TopLeft(x0, 136, w, 760))->gameObject();
  auto* result = panel->AddComponent<BattleResultBot>();
  MakeText("txt_nameP1", p, UiRect::TopLeft(0, 200, 300, 48), "", Style::bodySize, Style::text(),
           TextAnchor::MiddleCenter);
  MakeText("txt_nameP2", p, UiRect::TopLeft(w - 300, 200, 300, 48), "", Style::bodySize, Style::text(),
           TextAnchor::MiddleCenter);
  Frame("img_p1", p, UiRect::TopLeft(90, 40, 140, 140), 0);
  Frame("img_p2", p, UiRect::TopLeft(w - 230, 40, 140, 140), 1);
  MakeText("vs", p, UiRect::TopLeft(w / 2 - 40, 80, 80, 60), "VS", Style::titleSize, Style::primary(),
           TextAnchor::MiddleCenter);
  Image* banner = MakeImage("Result", p, UiRect::TopLeft(w / 2 - 250, 258, 500, 64), nullptr, Color::white());
  MakeText("Text", banner->gameObject(), UiRect::Stretch(), "", Style::titleSize, Style::primaryText(),
           TextAnchor::MiddleCenter);
  // Until the result is known the boxes and the banner wear the pending colours.
  const SpritePtr pending = Flat("score_pending", "#2E4A75");
  banner->sprite = Flat("result_pending", "#A9B6C8");
  Image* box1 = MakeImage("ScoreBox1", p, UiRect::TopLeft(40, 372, 260, 120), pending, Color::white());
  Image* box2 = MakeImage("ScoreBox2", p, UiRect::TopLeft(w - 300, 372, 260, 120), pending, Color::white());
  result->txt_p1Score = MakeText("txt_p1Score", box1->gameObject(), UiRect::Stretch(), "0", Style::bigSize,
                                 Style::text(), TextAnchor::MiddleCenter);
  result->txt_p2Score = MakeText("txt_p2Score", box2->gameObject(), UiRect::Stretch(), "0", Style::bigSize,
                                 Style::text(), TextAnchor::MiddleCenter);
  result->txt_p2hitScore = MakeText("txt_p2hitScore", p, UiRect::TopLeft(w - 300, 500, 260, 40), "",
                                    Style::smallSize, Style::textSecondary(), TextAnchor::MiddleCenter);
  for (const char* name : {"p1_winner", "p2_winner"}) {
    // The second character tells the sides apart: "p1_winner" goes to x 40, above the first score
    // box, and "p2_winner" to 372, above the second.
    const bool first = name[1] == '1';
    GameObject* m = MakeText(name, p, UiRect::TopLeft(first ? 40 : w - 300, 328, 260, 40), "WINNER",
                             Style::smallSize, Style::primary(), TextAnchor::MiddleCenter)
                        ->gameObject();
    m->SetActive(false);
  }
  for (const char* name : {"winnings_p1", "winnings_p2"}) {
    const bool first = name[9] == '1';
    GameObject* l = MakeImage(name, p, UiRect::TopLeft(first ? 40 : w - 300, 550, 260, 56), nullptr,
                              Style::panelPressed())
                        ->gameObject();
    MakeText("text", l, UiRect::Stretch(), "", Style::smallSize, Style::cash(), TextAnchor::MiddleCenter);
    l->SetActive(false);
  }
  MatchBox(p, UiRect::TopLeft(0, 620, w, 72));
  Bubble("rematch_bubble_p1", p, UiRect::TopLeft(0, 700, 300, 56));
  Bubble("rematch_bubble_p2", p, UiRect::TopLeft(w - 300, 700, 300, 56));
  result->img_scoreWin = Flat("score_win", "#18C244");
  result->img_scoreLose = Flat("score_lose", "#22375A");
  result->img_resultWin = Flat("result_win", "#FFB700");
  result->img_resultLose = Flat("result_lose", "#A9B6C8");
  result->fbAds = fbAds;

  // Beside the join controller, active for the whole stay in the scene, so its
  // delayed calls run whichever panel shows.
  GameObject* search = GameObject::New("NetworkManagerBot", panel->transform().root()->gameObject());
  auto* nm = search->AddComponent<NetworkManagerBot>();
  nm->panel_lobby = lobbyPanel;
  nm->panel_battleResultBot = panel;
  nm->panel_gameLoader = gameLoader;
  nm->errorHandler = errorHandler;
  // The search runs on the bot lobby: the player against the faces going by.
  GameObject* lobby = lobbyPanel ? lobbyPanel->FindChild("Panel") : nullptr;
  // Without a bot lobby these references stay unset and the rest is still wired. The names match
  // the ones BuildLobby gives its parts, so a rename there has to be repeated here.
  if (lobby) {
    nm->p1_img = lobby->FindChild("img_p1");
    nm->p2_img = lobby->FindChild("img_p2");
    nm->p1_name = lobby->FindChild("txt_nameP1");
    nm->p2_name = lobby->FindChild("txt_nameP2");
    if (GameObject* face = lobby->FindChild("img_p2/ring/img")) nm->user2_img = face->GetComponent<RawImage>();
  }
  for (int i = 1; i <= kSearchFaces; ++i) nm->dummy_images.push_back(BattleFace(i));

  Button* rematch = MakeButton("BtnReMatch", panel, UiRect::TopLeft(x0, 920, 320, 96), "Rematch");
  // The opponent's side of the rematch: it turns non-interactive once the bot
  // accepts. Tapped first, it asks for the rematch as the player's own
  // button does; once a rematch is asked for (or while the result is
  // pending, the rematch hidden) it does nothing more.
  Button* accept = MakeButton("BtnAcceptMatch", panel, UiRect::TopLeft(x0 + 352, 920, 320, 96), "Accept",
                              ButtonColors::Secondary());
  Button* close = MakeButton("BtnClose", panel, UiRect::TopLeft(720 - x0 - 200, 24, 200, 64), "Close",
                             ButtonColors::Secondary(), Style::smallSize);
  // The listeners keep a Ref and test it at each tap, so they can outlive the component without
  // using a dead pointer.
  Ref<NetworkManagerBot> ref(nm);
  rematch->onClick.AddListener([ref] {
    if (ref) ref->RematchBot();
  });
  Ref<Button> rematchRef(rematch);
  accept->onClick.AddListener([ref, rematchRef] {
    if (ref && rematchRef && rematchRef->gameObject()->activeInHierarchy() && rematchRef->interactable)
      ref->RematchBot();
  });
  close->onClick.AddListener([ref] {
    if (ref) ref->CloseBattle();
  });
  // Back takes the same path as Close, so the battle ends the same way whichever is used.
  scenekit::BackControl(panel, [ref] {
    if (ref) ref->CloseBattle();
  });
  return nm;
}

}  // namespace arena
