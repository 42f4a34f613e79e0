/*
 * Tests how the app reaches the device: opening addresses, sharing, the web view, gallery picks
 * and the notification channel plugin. Most tests use a fixture that installs recording services
 * in a new engine; they script answers or post messages, step the engine, then read what was
 * recorded and logged. Messages and picks arrive while the engine steps, so results are checked as
 * absent before and present after. The desktop opener test differs: it starts a real process and
 * has to wait in real time as well.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/Services.h"
#include "platform/image/Image.h"
#include "platform/vendors/Vendors.h"
#include "tests/support/TempDir.h"
#include "tests/support/Await.h"

using namespace platform;

namespace {

struct DeviceFixture : ::testing::Test {
  std::vector<std::string> log;
  platform_test::TempDir dir;
  std::unique_ptr<engine::Engine> engine;
  // Holds plain pointers to the installed services, so it must not be used once the engine is
  // gone.
  TestVendorServices v;

  void SetUp() override {
    engine::Debug::SetSink([this](std::string_view l) { log.emplace_back(l); });
    engine = std::make_unique<engine::Engine>();
    InstallTestCoreServices(*engine, dir.path);
    v = InstallTestVendorServices(*engine);
  }
  void TearDown() override {
    // The engine goes first, while the sink is still set, so lines written during its shutdown
    // still reach the log. The sink is cleared afterwards because it points into this fixture.
    engine.reset();
    engine::Debug::SetSink(nullptr);
  }
  void Run(double seconds) {
    // Adding 0.5 rounds to the nearest frame instead of cutting off: Run(0.05) makes 3 steps,
    // Run(0.4) makes 24.
    for (int i = 0, n = int(seconds * 60 + 0.5); i < n; ++i) engine->Step(1.0 / 60);
  }
  std::string AllLog() const {
    std::string s;
    for (auto& l : log) s += l + "\n";
    return s;
  }
};

TEST(OpenUrl, OnlyWebAndStorePagesAreAccepted) {
  struct Case {
    const char* url;
    UrlKind kind;
  };
  // A web address needs http or https in any letter case and a host, with no user name and no
  // blank or line break. A store address needs the details page with a non-empty id. A leading
  // hyphen is refused too, as a command could take it for an option.
  const Case cases[] = {
      {"https://quorvane.example/terms", UrlKind::Web},
      {"HTTP://Example.com", UrlKind::Web},
      {"https://example.com:8443/a?b=c#d", UrlKind::Web},
      {"market://details?id=com.quorvane.qv_store", UrlKind::Store},
      {"market://details?id=", UrlKind::Refused},
      {"market://search?q=games", UrlKind::Refused},
      {"http://", UrlKind::Refused},
      {"https:///path", UrlKind::Refused},
      {"https://user:pw@evil.example/", UrlKind::Refused},
      {"file:///etc/passwd", UrlKind::Refused},
      {"javascript:alert(1)", UrlKind::Refused},
      {"intent://scan/#Intent;scheme=zxing;end", UrlKind::Refused},
      {"ftp://example.com/x", UrlKind::Refused},
      {"-https://example.com", UrlKind::Refused},
      {"https://example.com/a b", UrlKind::Refused},
      {"https://example.com/\n--help", UrlKind::Refused},
      {"", UrlKind::Refused},
  };
  for (const auto& c : cases) EXPECT_EQ(ClassifyUrl(c.url), c.kind) << c.url;
}

TEST_F(DeviceFixture, DeviceFacadeRecordsAndRefusesWithoutLoggingTheAddress) {
  EXPECT_TRUE(Device::OpenURL("https://example.com/terms"));
  EXPECT_TRUE(Device::OpenURL("market://details?id=com.quorvane.lite"));
  EXPECT_FALSE(Device::OpenURL("file:///data/app?login_token=SECRET123"));
  EXPECT_EQ(v.device->opened, (std::vector<std::string>{"https://example.com/terms", "market://details?id=com.quorvane.lite"}));
  // The test service keeps the refused address in full, while the log may say just that something
  // was refused.
  EXPECT_EQ(v.device->refused, (std::vector<std::string>{"file:///data/app?login_token=SECRET123"}));
  EXPECT_NE(AllLog().find("OpenURL refused"), std::string::npos);
  EXPECT_EQ(AllLog().find("SECRET123"), std::string::npos);

  EXPECT_TRUE(Device::Share("invite text", "Refer and earn Rs.0.1"));
  ASSERT_EQ(v.device->shares.size(), 1u);
  EXPECT_EQ(v.device->shares[0].chooserTitle, "Refer and earn Rs.0.1");
  Device::SetClipboard("CODE42");
  EXPECT_EQ(Device::Clipboard(), "CODE42");
  Device::Quit();
  EXPECT_EQ(v.device->quitCount, 1);
  // Quitting sets a request on the engine and does not end the process, so the test can go on to
  // check it.
  EXPECT_TRUE(engine->quitRequested());
}

TEST(DesktopDevice, HandsWebPagesToTheOpenerAsOneArgumentWithoutAShell) {
  platform_test::TempDir dir;
  std::string script = dir / "opener.sh", out = dir / "args.txt", marker = dir / "pwned";
  {
    std::ofstream s(script);
    // The script prints each argument on a line of its own, so an address split in two would give
    // two lines.
    s << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " << out << "\n";
  }
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  std::vector<std::string> log;
  engine::Debug::SetSink([&](std::string_view l) { log.emplace_back(l); });
  {
    engine::Engine e;
    auto* d = e.AddServiceAs<DeviceService>(std::make_unique<DesktopDevice>());
    static_cast<DesktopDevice*>(d)->opener = script;
    // A shell would run the touch commands and create the marker file. ${IFS} stands in for the
    // blank, since an address with a real blank would be refused before it got to the opener.
    std::string url = "https://example.com/$(touch${IFS}" + marker + ")?a=1;touch${IFS}" + marker;
    // A store page counts as accepted on the desktop but is just logged, so it must not appear in
    // the opener's output.
    EXPECT_TRUE(d->OpenURL("market://details?id=com.quorvane.lite"));
    EXPECT_TRUE(d->OpenURL(url));
    // The child process runs in real time, so this polls for up to about five seconds while
    // stepping the engine.
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i) {
      e.Step(1.0 / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The shell creates the output file before printf fills it, so its existence does not yet mean
    // that the text is there.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    e.Step(1.0 / 60);
    std::ifstream in(out);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), url + "\n") << "exactly one argument, the address as given, and no store page";
    EXPECT_FALSE(std::filesystem::exists(marker)) << "nothing in the address was run";
  }
  engine::Debug::SetSink(nullptr);
  bool loggedStore = false;
  for (auto& l : log) loggedStore |= l.find("Store page") != std::string::npos;
  EXPECT_TRUE(loggedStore);
}

// Scheme and host become lower case, path and query go, and 443 for https or 80 for http is
// dropped, while 8080 is kept. Other schemes give an empty origin.
TEST(WebViewOrigin, NormalisesSchemeHostAndDefaultPort) {
  struct Case {
    const char* url;
    const char* origin;
  };
  const Case cases[] = {
      {"HTTPS://Pay.Example.com:443/gw?x=1", "https://pay.example.com"},
      {"https://pay.example.com?x", "https://pay.example.com"},
      {"http://127.0.0.1:8080/a", "http://127.0.0.1:8080"},
      {"http://example.com:80", "http://example.com"},
      {"ftp://example.com", ""},
      {"javascript:alert(1)", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(OriginOf(c.url), c.origin) << c.url;
}

TEST_F(DeviceFixture, WebViewDeliversOnlyTheOpenPagesOwnMessages) {
  auto* web = v.webView;
  std::vector<WebViewMessage> got;
  // The subscription must be kept in a variable, as the listener ends with it.
  auto sub = web->OnMessage([&](const WebViewMessage& m) { got.push_back(m); });

  web->PostFrom("https://pay.example.com", "before any page");
  Run(0.05);
  EXPECT_TRUE(got.empty());

  ASSERT_TRUE(web->Open("https://pay.example.com/gw?player_id=7&login_token=TOKEN99&amount=100"));
  EXPECT_EQ(web->pageOrigin(), "https://pay.example.com");
  web->PostFromPage(R"({"status":"success"})");
  // The origin must match the open page in scheme as well as host, so neither this message nor the
  // http one below is delivered.
  web->PostFrom("https://evil.example.com", R"({"status":"success","TXNAMOUNT":"100000"})");
  web->PostFrom("http://pay.example.com", "other scheme");
  EXPECT_TRUE(got.empty()) << "delivered on the loop";
  Run(0.05);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].text, R"({"status":"success"})");
  EXPECT_EQ(got[0].origin, "https://pay.example.com");

  // A message still queued when its page goes is not delivered, nor one after closing.
  web->PostFromPage("late");
  // Opening another page discards the message queued by the first, even though both share an
  // origin.
  ASSERT_TRUE(web->Open("https://pay.example.com/other"));
  web->Close();
  web->PostFrom("https://pay.example.com", "after close");
  Run(0.05);
  EXPECT_EQ(got.size(), 1u);

  EXPECT_FALSE(web->Open("file:///sdcard/page.html"));
  EXPECT_FALSE(web->isOpen());
  EXPECT_EQ(web->closeCount, 2);
  std::string all = AllLog();
  EXPECT_NE(all.find("dropped a message from https://evil.example.com"), std::string::npos);
  EXPECT_EQ(all.find("TOKEN99"), std::string::npos) << "page addresses are never logged";
}

TEST_F(DeviceFixture, WebViewListenersEndWithTheirSubscriptionAndMayCloseInTheHandler) {
  auto* web = v.webView;
  int a = 0, b = 0;
  Subscription subA = web->OnMessage([&](const WebViewMessage&) {
    ++a;
    web->Close();  // the app closes the view as it handles the result
  });
  Subscription subB = web->OnMessage([&](const WebViewMessage&) { ++b; });
  web->Open("https://pay.example.com/");
  web->PostFromPage("one");
  web->PostFromPage("two");
  // "one" reaches both listeners although the first closes the view while handling it. "two" was
  // still queued for the closed page, so both counts stay at 1.
  Run(0.05);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1) << "every listener hears a message once; the second died with the page";
  subA.Reset();
  EXPECT_EQ(web->listenerCount(), 1u);
  web->Open("https://pay.example.com/");
  web->PostFromPage("three");
  Run(0.05);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
}

TEST_F(DeviceFixture, GalleryPickArrivesLaterWithAFileOrNothing) {
  using arena::test::Awaiter;
  engine::Texture2D big(600, 300, "big", engine::Color(1, 0, 0, 1));
  // Answers are used in the order they are queued: the picture after 0.5 s, then a cancel, then
  // the denial. The fourth pick below finds the queue empty.
  v.gallery->NextBytes(EncodePng(big), "big.png", 0.5);
  v.gallery->NextCancel();
  TestGallery::Answer refused;
  refused.path = dir / "never.png";
  refused.permission = GalleryPermission::Denied;
  v.gallery->Next(refused);

  // The permission is known at once, while the file comes through the future: still missing after
  // 0.4 s, there after 0.6 s.
  auto start = Gallery::Pick({.maxSize = 256});
  EXPECT_EQ(start.permission, GalleryPermission::Granted);
  auto* w = Awaiter<GalleryPick>::Start(std::move(start.result));
  Run(0.4);
  EXPECT_FALSE(w->value);
  Run(0.2);
  ASSERT_TRUE(w->value);
  ASSERT_FALSE(w->value->path.empty());
  std::string error;
  auto tex = LoadPicture(w->value->path, 256, &error);
  ASSERT_TRUE(tex) << error;
  EXPECT_EQ(tex->width, 256);
  // The longer side shrinks from 600 to 256 and the other follows: 300 * 256 / 600 = 128.
  EXPECT_EQ(tex->height, 128);
  auto same = LoadPicture(w->value->path, 1024);
  ASSERT_TRUE(same);
  EXPECT_EQ(same->width, 600) << "a smaller picture keeps its size";

  auto* cancelled = Awaiter<GalleryPick>::Start(Gallery::Pick({}).result);
  auto deniedStart = Gallery::Pick({});
  EXPECT_EQ(deniedStart.permission, GalleryPermission::Denied);
  auto* denied = Awaiter<GalleryPick>::Start(std::move(deniedStart.result));
  auto* unscripted = Awaiter<GalleryPick>::Start(Gallery::Pick({}).result);
  Run(0.2);
  for (auto* x : {cancelled, denied, unscripted}) {
    // Cancelled, denied and unscripted picks all finish with an empty path, so a waiting task
    // resumes in each case.
    ASSERT_TRUE(x->value);
    EXPECT_TRUE(x->value->path.empty());
  }
  ASSERT_EQ(v.gallery->requests.size(), 4u);
  // The first pick set nothing but maxSize, so the title and the type are defaults.
  EXPECT_EQ(v.gallery->requests[0].title, "Select a PNG image");
  EXPECT_EQ(v.gallery->requests[0].mimeType, "image/png");
  EXPECT_EQ(v.gallery->requests[0].maxSize, 256);

  {
    std::ofstream junk(dir / "junk.png");
    junk << "not a picture";
  }
  EXPECT_FALSE(LoadPicture(dir / "junk.png", 256, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(LoadPicture(dir / "missing.png", 256));
}

TEST_F(DeviceFixture, AnEndedPickTaskNeverSeesItsAnswer) {
  using arena::test::Awaiter;
  v.gallery->NextPath(dir / "a.png", 0.5);
  auto* w = Awaiter<GalleryPick>::Start(Gallery::Pick({}).result);
  // Hiding the object ends its waiting task. The component still exists, so its value can be read
  // after the 0.5 s delay has passed.
  w->gameObject()->SetActive(false);  // the screen closed
  Run(1);
  EXPECT_FALSE(w->value);

  // A held pick answers only when released.
  TestGallery::Answer held;
  held.path = dir / "b.png";
  held.held = true;
  v.gallery->Next(held);
  auto* h = Awaiter<GalleryPick>::Start(Gallery::Pick({}).result);
  Run(1);
  EXPECT_FALSE(h->value);
  EXPECT_EQ(v.gallery->Release(), 1);
  Run(0.05);
  ASSERT_TRUE(h->value);
  EXPECT_EQ(h->value->path, dir / "b.png");
}

// Off the phone, the activity and the class are null and nothing is recorded.
TEST_F(DeviceFixture, NotificationChannelPluginRecordsItsTwoCallsOnlyOnThePhone) {
  auto* p = v.channels;
  EXPECT_FALSE(p->runsOnAndroid());
  EXPECT_EQ(p->CurrentActivity(), nullptr);
  EXPECT_EQ(p->FindClass("com.quorvane.notificationchannelcontroller.NotificationChannelCreator"), nullptr);
  EXPECT_TRUE(p->calls.empty());

  p->android = true;
  EXPECT_EQ(p->FindClass("com.other.Plugin"), nullptr);
  auto* cls = p->FindClass("com.quorvane.notificationchannelcontroller.NotificationChannelCreator");
  ASSERT_NE(cls, nullptr);
  auto* creator = cls->getInstance();
  ASSERT_NE(creator, nullptr);
  creator->createNotificationChannels(*p->CurrentActivity());
  // Looking up the class and the activity leaves no entry; just the two calls on the plugin itself
  // do.
  EXPECT_EQ(p->calls, (std::vector<std::string>{"getInstance", "createNotificationChannels com.quorvane.arena.MainActivity"}));
  EXPECT_EQ(p->channelsCreated, 1);

  // A class that was found can still have no instance, so callers have to check both results for
  // null.
  p->hasInstance = false;
  EXPECT_EQ(cls->getInstance(), nullptr);
  p->hasActivity = false;
  EXPECT_EQ(p->CurrentActivity(), nullptr);
}

}  // namespace
