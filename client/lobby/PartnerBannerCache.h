#pragma once
// The partner's three banner pictures, kept as files under the data folder
// with the banner version each was downloaded for, and the three links their
// buttons open. The game list answer names one version for all three; a
// picture is fetched again only when its stored version differs.
//
//   if (PartnerBannerCache::NeedsDownload(Banner::League, version)) StartTask(GetImage(...));
//   image->sprite = PartnerBannerCache::UploadImage(PartnerBannerCache::PathOf(Banner::Home));
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/media/Texture2D.h"
#include "platform/http/WebResult.h"
#include "platform/json/JSON.h"

namespace arena {

class PartnerBannerCache {
 public:
  enum class Banner { Home, League, GameOver };

  static std::string PathOf(Banner b);  // the data folder followed by "/Zintra/banner.png", ...

  // The three links of a game list answer into GameManager and the store.
  static void StoreLinks(const platform::JSONNode& answer);
  static bool NeedsDownload(Banner b, int version) { return StoredVersion(b) != version; }

  // Whether a finished download is a picture worth keeping: a transfer
  // without error whose bytes start as a PNG or JPEG file does (an error page
  // or an empty answer is never cached as the banner).
  static bool IsPicture(const platform::WebResult& r);

  // Writes the bytes whole (temporary file, then rename) and then the
  // version of the banner whose path this is; false, with the two warnings,
  // when either fails, and then the version is not stored.
  static bool SaveImage(const std::string& path, const std::vector<uint8_t>& imageBytes, int version);
  // The cached bytes, or none (with the log lines of a missing folder or file).
  static std::optional<std::vector<uint8_t>> loadImage(const std::string& path);
  // The cached file as a sprite of the whole picture; null when there is no
  // readable picture.
  static engine::SpritePtr UploadImage(const std::string& path);

  // Links the app opens for a banner: http and https pages only.
  static bool IsWebLink(const std::string& url);
  // Opens a banner's link when it is a web page; false when refused.
  static bool OpenLink(const std::string& url);

 private:
  static int StoredVersion(Banner b);
};

}  // namespace arena
