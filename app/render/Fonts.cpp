#include "app/render/Fonts.h"

#include <algorithm>
#include <filesystem>

namespace arena::render {

namespace {

const char* PathOf(Face f) {
  static const char* kRoboto = "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf";
  static const char* kRobotoBold = "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Bold.ttf";
  static const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static const char* kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  static const char* kIcons = "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";
  static const bool haveRoboto = std::filesystem::exists(kRoboto) && std::filesystem::exists(kRobotoBold);
  switch (f) {
    case Face::Regular: return haveRoboto ? kRoboto : kDejaVu;
    case Face::Bold: return haveRoboto ? kRobotoBold : kDejaVuBold;
    case Face::Fallback: return kDejaVu;
    case Face::FallbackBold: return kDejaVuBold;
    case Face::Icons: return kIcons;
  }
  return kDejaVu;
}

}  // namespace

Fonts::~Fonts() {
  for (auto& [k, f] : open_)
    if (f) TTF_CloseFont(f);
  if (started_) TTF_Quit();
}

std::string Fonts::Open() {
  if (!started_) {
    if (TTF_Init() != 0) return std::string("fonts unavailable: ") + TTF_GetError();
    started_ = true;
  }
  if (!Get(Face::Regular, false, 32) || !Get(Face::Bold, false, 32))
    return std::string("cannot open the text fonts: ") + TTF_GetError();
  return {};
}

TTF_Font* Fonts::Get(Face face, bool italic, int px) {
  px = std::clamp(px, 4, 400);
  auto key = std::make_tuple(static_cast<int>(face), italic, px);
  auto it = open_.find(key);
  if (it != open_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(PathOf(face), px);
  if (f && italic) TTF_SetFontStyle(f, TTF_STYLE_ITALIC);
  open_[key] = f;  // a face that is missing stays null and is not tried again
  return f;
}

Face Fonts::FaceFor(uint32_t cp, bool bold, int px) {
  if (IsIcon(cp) && Get(Face::Icons, false, px)) return Face::Icons;
  Face main = bold ? Face::Bold : Face::Regular;
  TTF_Font* f = Get(main, false, px);
  if (f && TTF_GlyphIsProvided32(f, cp)) return main;
  return bold ? Face::FallbackBold : Face::Fallback;
}

}  // namespace arena::render
