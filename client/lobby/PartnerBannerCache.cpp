/*
 * Keeps the partner's banners on disk and their versions and links in PlayerPrefs. One table row
 * per banner ties together its file name, its version key and its link keys, and the methods that
 * deal with a particular banner look it up there. A download passes IsPicture and then SaveImage,
 * in that order, since SaveImage writes whatever bytes it gets. UploadImage goes the other way,
 * reading through loadImage and decoding the result.
 */
#include "client/lobby/PartnerBannerCache.h"

#include <algorithm>
#include <span>

#include "client/core/ErrorHandler.h"
#include "client/core/GameManager.h"
#include "platform/device/Device.h"
#include "platform/files/Files.h"
#include "platform/image/Image.h"
#include "platform/prefs/PlayerPrefs.h"

namespace arena {

namespace {

using Banner = PartnerBannerCache::Banner;

struct Row {
  const char* file;
  const char* versionKey;
  const char* linkKey;
  const char* linkPref;
};

// The enum value is the index, so the rows must stay in the order Home, League, GameOver. A new
// banner needs a row at its own position here, and the loops over three links must grow with it.
const Row& RowOf(Banner b) {
  static const Row rows[] = {
      {"/Zintra/banner.png", "zintra_banner_version", "banner_link", "CUSTOM_ADD_LINK1"},
      {"/Zintra/league_banner.png", "zintra_league_version", "league_link", "CUSTOM_ADD_LINK2"},
      {"/Zintra/gameOver_banner.png", "zintra_gameOver_version", "gameover_link", "CUSTOM_ADD_LINK3"},
  };
  return rows[static_cast<int>(b)];
}

std::string Backslashed(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

bool StartsWith(std::span<const uint8_t> b, std::initializer_list<uint8_t> magic) {
  // The length is tested first because std::equal would otherwise read past the end of a short
  // answer.
  if (b.size() < magic.size()) return false;
  return std::equal(magic.begin(), magic.end(), b.begin());
}

}  // namespace

std::string PartnerBannerCache::PathOf(Banner b) { return platform::Files::persistentDataPath() + RowOf(b).file; }
// A banner never saved counts as version 0, so an answer that names version 0 asks for no download
// of it.
int PartnerBannerCache::StoredVersion(Banner b) { return platform::PlayerPrefs::GetInt(RowOf(b).versionKey, 0); }

// Copies the links to GameManager for the running session and to PlayerPrefs for later ones. The
// store is written even when there is no GameManager.
void PartnerBannerCache::StoreLinks(const platform::JSONNode& answer) {
  GameManager* gm = GameManager::instance;
  std::string links[3];
  for (int i = 0; i < 3; ++i) links[i] = answer[RowOf(static_cast<Banner>(i)).linkKey].Value();
  if (gm) {
    gm->CUSTOM_ADD_LINK1 = links[0];
    gm->CUSTOM_ADD_LINK2 = links[1];
    gm->CUSTOM_ADD_LINK3 = links[2];
  }
  for (int i = 0; i < 3; ++i) platform::PlayerPrefs::SetString(RowOf(static_cast<Banner>(i)).linkPref, links[i]);
}

bool PartnerBannerCache::IsPicture(const platform::WebResult& r) {
  if (!r.ok()) return false;
  const std::span<const uint8_t> b = r.bytes();
  return StartsWith(b, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}) || StartsWith(b, {0xFF, 0xD8, 0xFF});
}

bool PartnerBannerCache::SaveImage(const std::string& path, const std::vector<uint8_t>& imageBytes, int version) {
  // The version is recorded after the file is written. If the write fails the old number stays,
  // and NeedsDownload goes on asking for the picture.
  if (!ErrorHandler::SaveApk(path, imageBytes)) return false;
  for (Banner b : {Banner::Home, Banner::League, Banner::GameOver}) {
    // The banner is found by its path. Bytes for a path that belongs to none of the three are
    // still written, but no version is stored for them.
    if (PathOf(b) != path) continue;
    platform::PlayerPrefs::SetInt(RowOf(b).versionKey, version);
    platform::PlayerPrefs::Save();
  }
  return true;
}

std::optional<std::vector<uint8_t>> PartnerBannerCache::loadImage(const std::string& path) {
  const std::string folder = platform::Files::DirectoryOf(path);
  if (!folder.empty() && !platform::Files::DirectoryExists(folder)) {
    engine::Debug::LogWarning("Directory does not exist");
    return std::nullopt;
  }
  if (!platform::Files::Exists(path)) {
    engine::Debug::Log("File does not exist");
    return std::nullopt;
  }
  platform::ReadResult r = platform::Files::ReadAllBytes(path);
  if (!r) {
    engine::Debug::LogWarning("Failed To Load Data from: " + Backslashed(path));
    engine::Debug::LogWarning("Error: " + r.error);
    return std::nullopt;
  }
  engine::Debug::Log("Loaded Data from: " + Backslashed(path));
  return std::move(r.bytes);
}

engine::SpritePtr PartnerBannerCache::UploadImage(const std::string& path) {
  std::optional<std::vector<uint8_t>> bytes = loadImage(path);
  if (!bytes) return nullptr;
  platform::DecodeResult d = platform::DecodeImage(*bytes, "zintra_banner");
  if (!d) return nullptr;
  return engine::Sprite::Create(d.texture);
}

bool PartnerBannerCache::IsWebLink(const std::string& url) {
  return platform::ClassifyUrl(url) == platform::UrlKind::Web;
}

bool PartnerBannerCache::OpenLink(const std::string& url) {
  // The link came from a server answer through StoreLinks, so its kind is tested here, before the
  // device is asked to open it.
  if (!IsWebLink(url)) {
    engine::Debug::Log("Refused a banner link that is not a web page");
    return false;
  }
  return platform::Device::OpenURL(url);
}

}  // namespace arena
