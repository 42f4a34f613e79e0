// The desktop's stand-in for a network's full-screen ad.
#include <cmath>

#include "engine/ui/UI.h"
#include "platform/vendors/Vendors.h"

namespace platform {

namespace {

// Keeps the countdown current and removes the panel once the network no longer shows the ad it was
// made for. The close button therefore only tells the network; this view does the clean-up.
class AdPanelView : public engine::Component {
 public:
  AdNetwork* network = nullptr;
  uint64_t ticket = 0;
  engine::Ref<engine::Text> countdown;

  void Update() override {
    const AdNetwork::Showing* s = network ? network->showing() : nullptr;
    // The ticket tells this ad from a later one on the same network, whose panel is a separate
    // object.
    if (!s || s->ticket != ticket) {
      engine::Destroy(gameObject());
      return;
    }
    if (countdown) {
      // Rounded up, so 4.2 s shows "5" and "0" appears only when the time is up.
      int left = static_cast<int>(std::ceil(network->remainingSeconds()));
      countdown->text = left > 0 ? std::to_string(left) : "0";
    }
  }
};

}  // namespace

void ShowAdPanel(AdNetwork& network) {
  const AdNetwork::Showing* s = network.showing();
  if (!s) return;
  using namespace engine;
  Canvas* canvas = MakeCanvas("AdPanel", 1000);
  // Keeps the panel through a scene change while the ad runs.
  DontDestroyOnLoad(canvas->gameObject());
  GameObject* root = canvas->gameObject();
  MakePanel("Background", root, UiRect::Stretch(), Color(0, 0, 0, 0.92f));
  MakeText("Title", root, UiRect::TopLeft(Style::margin, 200, 672, 80), network.vendor() + " ad (" + s->unit + ")",
           Style::titleSize, Style::text(), TextAnchor::MiddleCenter);
  Text* count = MakeText("Countdown", root, UiRect::Centered(300, 120), "", Style::bigSize, Style::primary(),
                         TextAnchor::MiddleCenter);
  Button* close = MakeButton("BtnCloseAd", root, UiRect::TopLeft(720 - Style::margin - 200, Style::margin, 200, 64),
                             "Close", ButtonColors::Secondary(), Style::smallSize);
  AdNetwork* net = &network;
  close->onClick.AddListener([net] { net->CloseByPlayer(); });
  auto* view = root->AddComponent<AdPanelView>();
  // Must be set before the first Update: a null network makes the view destroy its object.
  view->network = net;
  view->ticket = s->ticket;
  view->countdown = count;
}

}  // namespace platform
