#pragma once
// The real app's setup: platform services, vendor stand-ins, and the client's
// scenes, against the configured game server or, when none is configured, a
// local sandbox server started in-process on a free loopback port.
#include "app/App.h"

namespace arena {

void ClientSetup(engine::Engine& engine, const AppOptions& options);
// Stops the in-process sandbox, if one was started.
void StopClientSetup();

}  // namespace arena
