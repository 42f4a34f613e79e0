#pragma once
// The clan logos, drawn by the app: each logo number has its own emblem shape
// and colours, so the picker's pages show real choices.
#include "client/core/PictureTable.h"

namespace arena {

PictureTable MakeClanLogos(int count);

}  // namespace arena
