#include "client/account/CreateNotificationChannels.h"
#include "client/account/PushNotificationHandler.h"
#include "client/core/GameManager.h"
#include "client/core/HariOm.h"
#include "client/scenes/LobbyArt.h"
#include "client/social/ClanLogos.h"
#include "client/scenes/SceneKit.h"
#include "client/scenes/Scenes.h"
#include "engine/ui/UiFactory.h"

namespace arena {

using namespace engine;

GameObject* MakeGameManagerObject(const AppConfig& config) {
  GameObject* go = GameObject::New("GameManager");
  auto* gm = go->AddComponent<GameManager>();
  gm->settings = config;
  gm->ANDROID_API_KEY = config.analyticsKey;
  gm->VIDEOAD_GAMEID = config.videoAdGameId;
  gm->IS_FLURRY_ON = true;

  // The app's own art: one picture per entry the screens may index.
  gm->gameIcons = lobbyart::GameEmblems();
  gm->gameBanners = lobbyart::GameBanners();
  gm->league_icons = lobbyart::LeagueIcons();
  gm->cosmetics = lobbyart::Cosmetics(6, 128);
  gm->cosmetics_small = lobbyart::Cosmetics(6, 48);
  gm->avatars = MakeClanLogos(12);

  // The push token and the notification channels are set up once per run:
  // only the run's first session object carries them, and it is the copy
  // that survives every later scene load (the others remove themselves).
  if (!GameManager::instance) {
    GameObject* push = GameObject::New("PushNotifications", go);
    push->AddComponent<PushNotificationHandler>();
    push->AddComponent<CreateNotificationChannels>();
  }
  return go;
}

void BuildStartupScene(const AppConfig& config) {
  MakeGameManagerObject(config);
  Canvas* canvas = MakeCanvas("Canvas");
  GameObject* root = canvas->gameObject();
  Image* splash = MakePanel("Splash", root, UiRect::Stretch(), Style::background());
  splash->gameObject()->AddComponent<SplashManager>();
  MakeText("txt_title", splash->gameObject(), UiRect::Centered(672, 120, 0, 60), "Quorvane Arena", 56,
           Style::primary(), TextAnchor::MiddleCenter)
      ->SetBold(true);
  MakeText("txt_tagline", splash->gameObject(), UiRect::Centered(672, 60, 0, -40), "Play. Compete. Win.",
           Style::bodySize, Style::textSecondary(), TextAnchor::MiddleCenter);
  GameObject::New("HariOm")->AddComponent<HariOm>();
}

}  // namespace arena
