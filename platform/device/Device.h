#pragma once
// Device services: the share sheet, the clipboard, opening addresses, quit.
//
//   Device::Share(text, "Refer and earn Rs.0.1");
//   Device::SetClipboard(label->text);
//   Device::OpenURL("market://details?id=" + package);   // false when refused
//
// Only http and https pages and store pages ("market://details?id=...") are
// ever opened; any other address is refused with a log line, so a server or
// a player can never make the app start another program or open a file.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"

namespace platform {

enum class UrlKind { Refused, Web, Store };
// What an address is, by the rules above. A web address needs a host; no
// address may hold blanks or control characters.
UrlKind ClassifyUrl(std::string_view url);

class DeviceService : public engine::EngineService {
 public:
  // The system share sheet with a plain text and a chooser title. Returns
  // whether a sheet was offered (desktop has none and only logs).
  virtual bool Share(const std::string& text, const std::string& chooserTitle) = 0;
  virtual void SetClipboard(const std::string& text) { clipboard_ = text; }
  virtual std::string Clipboard() const { return clipboard_; }
  // Checks the address and hands it on; false when it was refused.
  bool OpenURL(const std::string& url);
  // Ends the app at the end of the frame.
  virtual void Quit();
  // The Android share sheet and plug-ins exist only on the phone.
  virtual bool runsOnAndroid() const { return false; }

 protected:
  virtual void Open(const std::string& url, UrlKind kind) = 0;
  virtual void OnRefused(const std::string& url) {}
  std::string clipboard_;
};

// The desktop: no share sheet (a log line), an in-process clipboard, web
// pages handed to xdg-open (started directly, no shell), store pages logged.
class DesktopDevice final : public DeviceService {
 public:
  bool Share(const std::string& text, const std::string& chooserTitle) override;
  std::string opener = "xdg-open";  // a program name looked up in PATH, or a path
  // Reaps openers that have finished, without waiting for the others.
  void BeginFrame() override;
  ~DesktopDevice() override;

 protected:
  void Open(const std::string& url, UrlKind kind) override;

 private:
  std::vector<int> children_;
};

// Records every call for tests; opens nothing.
class TestDevice final : public DeviceService {
 public:
  struct ShareCall {
    std::string text, chooserTitle;
  };
  bool Share(const std::string& text, const std::string& chooserTitle) override;
  bool runsOnAndroid() const override { return android; }
  void Quit() override;

  bool android = false;   // pretend to be the phone
  bool shareSheet = true; // whether Share offers a sheet
  std::vector<ShareCall> shares;
  std::vector<std::string> opened;   // accepted addresses, in order
  std::vector<std::string> refused;  // refused addresses, in order
  int quitCount = 0;

 protected:
  void Open(const std::string& url, UrlKind kind) override { opened.push_back(url); }
  void OnRefused(const std::string& url) override { refused.push_back(url); }
};

struct Device {
  static bool Share(const std::string& text, const std::string& chooserTitle);
  static void SetClipboard(const std::string& text);
  static std::string Clipboard();
  static bool OpenURL(const std::string& url);
  static void Quit();
  static bool runsOnAndroid();
  // The live engine's service; a desktop one is added on first use.
  static DeviceService* service();
};

}  // namespace platform
