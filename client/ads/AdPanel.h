#pragma once
// The desktop's picture of a network's full-screen ad: while a stand-in ad
// plays, a panel over every screen names the network and the unit, counts
// the seconds down and offers a close button (closing early skips the ad).
// The networks call it when a show starts; headless runs install nothing.
//
//   InstallAdPanels(*platform::Ads::service());
namespace platform {
class AdNetwork;
class AdNetworks;
}  // namespace platform

namespace arena {

// Builds the panel for the ad that `network` is showing, on the persistent
// scene; it goes when the ad ends.
void ShowAdPanel(platform::AdNetwork& network);
// Every network shows its ads as the panel.
void InstallAdPanels(platform::AdNetworks& ads);

}  // namespace arena
