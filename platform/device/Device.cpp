/*
 * Decides which addresses may be opened and carries out share, clipboard and quit requests through
 * the current engine's device service. A static Device call finds the service, OpenURL classifies
 * the address, and then either Open or OnRefused of the concrete class gets it. The desktop class
 * starts a child process for each web page and keeps its pid until BeginFrame reaps it. With no
 * current engine the static calls do nothing and return false or an empty string.
 */
#include "platform/device/Device.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace platform {

namespace {

// Only s is folded, and only A to Z, so the prefix must be given in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// The bytes are read as unsigned: as negative chars, UTF-8 bytes above 0x7f would count as control
// characters. An empty string passes, so ClassifyUrl tests for that itself.
bool Clean(std::string_view s) {
  for (unsigned char c : s)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

// The part of an address that would appear in a log line: scheme and host.
std::string Shown(std::string_view url) {
  size_t scheme = url.find("://");
  if (scheme == std::string_view::npos) return "(address withheld)";
  size_t end = url.find_first_of("/?#", scheme + 3);
  return std::string(url.substr(0, end));
}

}  // namespace

UrlKind ClassifyUrl(std::string_view url) {
  if (url.empty() || !Clean(url)) return UrlKind::Refused;
  constexpr std::string_view store = "market://details?id=";
  // The store prefix is matched with exact case, unlike the web schemes, and at least one
  // character must follow "id=".
  if (url.substr(0, store.size()) == store) return url.size() > store.size() ? UrlKind::Store : UrlKind::Refused;
  size_t hostStart;
  if (StartsWithNoCase(url, "https://")) hostStart = 8;
  else if (StartsWithNoCase(url, "http://")) hostStart = 7;
  else return UrlKind::Refused;
  size_t hostEnd = url.find_first_of("/?#", hostStart);
  std::string_view authority = url.substr(hostStart, hostEnd == std::string_view::npos ? url.npos : hostEnd - hostStart);
  // user:password@ before the host would hide the real destination.
  if (authority.empty() || authority.find('@') != std::string_view::npos || authority[0] == ':') return UrlKind::Refused;
  return UrlKind::Web;
}

// True means the address was accepted, not that a page appeared: Open reports nothing back, so a
// desktop opener that fails to start still gives true.
bool DeviceService::OpenURL(const std::string& url) {
  UrlKind kind = ClassifyUrl(url);
  if (kind == UrlKind::Refused) {
    engine::Debug::Log("OpenURL refused an address that is neither a web page nor a store page: " + Shown(url));
    OnRefused(url);
    return false;
  }
  Open(url, kind);
  return true;
}

void DeviceService::Quit() {
  if (auto* e = engine::Engine::Current()) e->Quit();
}

bool DesktopDevice::Share(const std::string& text, const std::string& chooserTitle) {
  engine::Debug::Log("Share sheet (not on this platform): " + chooserTitle);
  return false;
}

void DesktopDevice::Open(const std::string& url, UrlKind kind) {
  if (kind == UrlKind::Store) {
    engine::Debug::Log("Store page (not on this platform): " + url);
    return;
  }
  // Started directly, never through a shell, so no character of the address
  // is interpreted. The page address may carry a token: only its host is logged.
  std::vector<char*> argv = {const_cast<char*>(opener.c_str()), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  // posix_spawnp returns the error number itself, so rc and not errno goes to strerror. The opener
  // inherits this process's environment.
  int rc = posix_spawnp(&pid, opener.c_str(), nullptr, nullptr, argv.data(), environ);
  if (rc != 0) {
    engine::Debug::Log("Could not start " + opener + " for " + Shown(url) + ": " + std::strerror(rc));
    return;
  }
  children_.push_back(pid);  // reaped in a later frame; the frame never waits for it
  engine::Debug::Log("Opened " + Shown(url) + " in the browser");
}

void DesktopDevice::BeginFrame() {
  std::erase_if(children_, [](int pid) {
    int status = 0;
    pid_t r = waitpid(pid, &status, WNOHANG);
    // waitpid gives 0 while the child still runs, which keeps it listed. ECHILD means there is no
    // such child left to wait for; without that test its pid would stay in the list for good.
    return r == pid || (r < 0 && errno == ECHILD);
  });
}

DesktopDevice::~DesktopDevice() {
  // Whatever is still running is left to init; only the finished ones are reaped.
  BeginFrame();
}

bool TestDevice::Share(const std::string& text, const std::string& chooserTitle) {
  shares.push_back({text, chooserTitle});
  return shareSheet;
}

void TestDevice::Quit() {
  ++quitCount;
  DeviceService::Quit();
}

// A service registered earlier, such as a TestDevice, is used as it is; the desktop one is added
// only when none is found. The engine owns the result, which is null when no engine is current.
DeviceService* Device::service() {
  auto* e = engine::Engine::Current();
  if (!e) return nullptr;
  if (auto* s = e->GetService<DeviceService>()) return s;
  return e->AddServiceAs<DeviceService>(std::make_unique<DesktopDevice>());
}

bool Device::Share(const std::string& text, const std::string& chooserTitle) {
  auto* s = service();
  return s && s->Share(text, chooserTitle);
}
void Device::SetClipboard(const std::string& text) {
  if (auto* s = service()) s->SetClipboard(text);
}
std::string Device::Clipboard() {
  auto* s = service();
  return s ? s->Clipboard() : std::string();
}
bool Device::OpenURL(const std::string& url) {
  auto* s = service();
  return s && s->OpenURL(url);
}
void Device::Quit() {
  if (auto* s = service()) s->Quit();
}
bool Device::runsOnAndroid() {
  auto* s = service();
  return s && s->runsOnAndroid();
}

}  // namespace platform
