/*
 * Turns a network's start-of-show callback into an on-screen panel that looks after itself.
 * InstallAdPanels hooks the callback, ShowAdPanel builds the widgets and hands them to a view
 * component, and that view polls the network in Update. The ticket copied at build time ties a
 * panel to one show. The view keeps a raw pointer to the network, so the network must outlive the
 * panel.
 */
#include "client/ads/AdPanel.h"

#include <cmath>

#include "engine/ui/UI.h"
#include "platform/vendors/Ads.h"

namespace arena {

namespace {

class AdPanelView : public engine::Component {
 public:
  platform::AdNetwork* network = nullptr;
  uint64_t ticket = 0;
  engine::Ref<engine::Text> countdown;
  engine::Ref<engine::Text> closeLabel;
  // Starts at -1 so that the first Update writes both labels even when no seconds are left.
  int shown = -1;

  void Update() override {
    const platform::AdNetwork::Showing* s = network ? network->showing() : nullptr;
    // The panel goes when the show ends, and also when another ticket has taken its place, so it
    // never counts down a different ad.
    if (!s || s->ticket != ticket) {
      engine::Destroy(gameObject());
      return;
    }
    // Rounding up keeps a started second visible: 4.2 seconds left reads 5, and "Close" replaces
    // "Skip" only at 0.
    const int left = static_cast<int>(std::ceil(network->remainingSeconds()));
    if (left == shown) return;
    shown = left;
    if (countdown) countdown->text = left > 0 ? std::to_string(left) : "0";
    if (closeLabel) closeLabel->text = left > 0 ? "Skip" : "Close";
  }
};

}  // namespace

void ShowAdPanel(platform::AdNetwork& network) {
  const platform::AdNetwork::Showing* s = network.showing();
  if (!s) return;
  using namespace engine;
  Canvas* canvas = MakeCanvas("AdPanel", 1000);
  DontDestroyOnLoad(canvas->gameObject());
  GameObject* root = canvas->gameObject();
  // Opaque: nothing of the screen under it shows through, as with a real ad.
  MakePanel("Background", root, UiRect::Stretch(), Color::Hex("#05080D"));
  GameObject* card = MakePanel("Card", root, UiRect::Centered(Style::popupWidth, 424), Style::panel())->gameObject();
  MakeText("Title", card, UiRect::TopLeft(Style::margin, 48, Style::popupWidth - 2 * Style::margin, 64), "Advertisement",
           Style::titleSize, Style::text(), TextAnchor::MiddleCenter);
  MakeText("Unit", card, UiRect::TopLeft(Style::margin, 128, Style::popupWidth - 2 * Style::margin, 40),
           network.vendor() + " / " + s->unit, Style::smallSize, Style::textSecondary(), TextAnchor::MiddleCenter);
  Text* count = MakeText("Countdown", card, UiRect::TopLeft(Style::margin, 200, Style::popupWidth - 2 * Style::margin, 120),
                         "", 96, Style::primary(), TextAnchor::MiddleCenter);
  MakeText("CountdownLabel", card, UiRect::TopLeft(Style::margin, 336, Style::popupWidth - 2 * Style::margin, 40),
           "seconds left", Style::smallSize, Style::textSecondary(), TextAnchor::MiddleCenter);
  Button* close = MakeButton("BtnCloseAd", root, UiRect::TopLeft(720 - Style::margin - 200, Style::margin, 200, 64),
                             "Skip", ButtonColors::Secondary(), Style::smallSize);
  platform::AdNetwork* net = &network;
  // The click only tells the network; the panel is removed by Update once this ticket is no longer
  // showing.
  close->onClick.AddListener([net] { net->CloseByPlayer(); });
  auto* view = root->AddComponent<AdPanelView>();
  view->network = net;
  view->ticket = s->ticket;
  view->countdown = count;
  view->closeLabel = close->GetComponentInChildren<Text>();
  // Fills the empty countdown at once instead of waiting for the next frame.
  view->Update();
}

void InstallAdPanels(platform::AdNetworks& ads) {
  for (platform::AdNetwork* n : ads.all()) n->onShowStarted = [](platform::AdNetwork& net) { ShowAdPanel(net); };
}

}  // namespace arena
