/*
 * Gives each test its own engine, temporary folder and test services, and lets it drive the UI by
 * object path and read back what happened. SetUp builds these and TearDown releases them, so the
 * members that use the engine or server rely on SetUp having finished. Input calls queue work in
 * the driver and then step the engine until it has played out, so a test can read the result at
 * once. Lookups by path go through Find. Problems are reported as non-fatal failures with a
 * harmless return value, so the test body carries on after them.
 */
#include "tests/support/SceneTest.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/input/InputDriver.h"
#include "engine/ui/UI.h"

namespace arena::test {

namespace {

// A function-local static is built on first use, so a registrar can be stored even during static
// initialisation of another source file.
std::function<void(engine::Engine&)>& DefaultScenes() {
  static std::function<void(engine::Engine&)> fn;
  return fn;
}

// The parts are views into `path`, so its characters must outlive them. There is always at least
// one part: an empty path gives one empty name, and "a/" gives "a" and "".
std::vector<std::string_view> Split(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// Whether the names from `g` upwards end with `parts`.
bool EndsWith(const engine::GameObject* g, const std::vector<std::string_view>& parts) {
  // Counts down from the last name while climbing to the parent. The test comes before the
  // decrement, so the unsigned index never wraps below zero.
  for (size_t i = parts.size(); i-- > 0;) {
    if (!g || g->name() != parts[i]) return false;
    g = g->parent();
  }
  return true;
}

engine::GameObject* Search(engine::GameObject* g, const std::vector<std::string_view>& parts) {
  // Testing the object before its children makes the first hit the earliest one in hierarchy
  // order.
  if (EndsWith(g, parts)) return g;
  for (auto& c : g->transform().children())
    if (auto* hit = Search(c.get(), parts)) return hit;
  return nullptr;
}

}  // namespace

void SceneTest::SetDefaultScenes(std::function<void(engine::Engine&)> registrar) {
  DefaultScenes() = std::move(registrar);
}

void SceneTest::RegisterScenes(engine::Engine& e) {
  // Calling an empty std::function throws, so a program that set no registrar simply gets no
  // scenes here.
  if (DefaultScenes()) DefaultScenes()(e);
}

void SceneTest::SetUp() {
  log_.clear();
  folder_ = std::make_unique<platform_test::TempDir>("arena-scene");
  dataDir_ = folder_->path;
  ASSERT_FALSE(dataDir_.empty()) << "no temporary folder";
  // The sink goes in before the engine exists, so lines logged while the engine and services are
  // set up are kept too.
  engine::Debug::SetSink([this](std::string_view line) { log_.emplace_back(line); });
  engine_ = std::make_unique<engine::Engine>();
  core_ = platform::InstallTestCoreServices(*engine_, dataDir_);
  vendors_ = platform::InstallTestVendorServices(*engine_, VendorSettingsForTest());
  core_.server->SetMainAddress(std::string(kMainAddress));
  RegisterScenes(*engine_);
}

std::vector<std::string> SceneTest::UrlsOfFile(const std::string& name) const {
  std::vector<std::string> out;
  for (auto& r : core_.server->requests())
    if (r.endpoint == name) out.push_back(r.url);
  return out;
}

void SceneTest::ExpectRightHosts() {
  if (!core_.server) return;
  for (auto& r : core_.server->TakeMisaddressed())
    ADD_FAILURE() << r.method << " " << r.url << " went to the wrong host: the script answers \"" << r.endpoint
                  << "\" at another address";
}

void SceneTest::TearDown() {
  // Runs first so that a wrong host counts as a failure below and the log and UI tree are printed
  // for it.
  ExpectRightHosts();
  if (HasFailure()) {
    std::ostringstream out;
    // With 55 lines this starts at 15; with 40 or fewer it starts at 0, since the unsigned
    // subtraction would wrap.
    size_t from = log_.size() > 40 ? log_.size() - 40 : 0;
    out << "--- last log lines\n";
    for (size_t i = from; i < log_.size(); ++i) out << log_[i] << "\n";
    if (engine_) out << "--- UI\n" << Dump();
    std::cout << out.str();
  }
  // The engine goes while the sink, folder and service handles are still in place. The sink
  // captures this fixture, so it must be removed before the fixture dies.
  engine_.reset();
  engine::Debug::SetSink(nullptr);
  folder_.reset();
  core_ = {};
  vendors_ = {};
}

void SceneTest::Load(std::string_view sceneName) {
  if (!engine_->HasScene(sceneName)) {
    ADD_FAILURE() << "no scene named \"" << sceneName << "\" is registered";
    return;
  }
  engine_->LoadSceneNow(sceneName);
  Frames(1);
}

void SceneTest::Frames(int n) {
  for (int i = 0; i < n; ++i) engine_->Step(kDt);
}

void SceneTest::RunFor(double seconds) {
  // The small slack absorbs rounding in the division: 0.5 s stays 30 frames even if the quotient
  // lands just above 30, while 0.51 s (30.6) becomes 31.
  int n = static_cast<int>(std::ceil(seconds / kDt - 1e-6));
  Frames(n < 1 ? 1 : n);
}

// Plays out what the driver queued (a press, then a release the frame after).
void SceneTest::Settle() {
  // The cap of 600 frames, 10 s of engine time, keeps a queue that never empties from hanging the
  // test.
  for (int guard = 0; guard < 600 && engine::InputDriver::pendingFrames() > 0; ++guard) Frames(1);
  Frames(1);
}

bool SceneTest::Tap(std::string_view path) {
  engine::InputDriver in;
  // The result is taken before Settle, so a refusal describes the scene as it was when the tap was
  // asked for.
  auto r = in.Tap(path);
  Settle();
  if (!r) ADD_FAILURE() << "cannot tap \"" << path << "\": " << r.reason;
  return r.ok;
}

bool SceneTest::Type(std::string_view path, std::string_view text) {
  engine::InputDriver in;
  auto r = in.Type(path, text);
  Settle();
  if (!r) ADD_FAILURE() << "cannot type into \"" << path << "\": " << r.reason;
  return r.ok;
}

bool SceneTest::Drag(std::string_view path, engine::Vector2 delta, float seconds) {
  engine::InputDriver in;
  auto r = in.Drag(path, delta, seconds);
  Settle();
  if (!r) ADD_FAILURE() << "cannot drag \"" << path << "\": " << r.reason;
  return r.ok;
}

void SceneTest::Back() {
  engine::InputDriver in;
  in.PressBack();
  Settle();
}

engine::GameObject* SceneTest::Find(std::string_view path) const {
  if (path.empty() || !engine_) return nullptr;
  auto parts = Split(path);
  engine::GameObject* hit = nullptr;
  // Anchored at a root first, then anywhere.
  engine_->ForEachRoot([&](engine::GameObject* root) {
    if (root->name() != parts[0]) return true;
    // For "Canvas/Panel/Text" the root's name and its slash are cut off, leaving "Panel/Text" to
    // look up below it. If that fails, the next root of the same name is tried.
    hit = parts.size() == 1 ? root : root->FindChild(path.substr(parts[0].size() + 1));
    return hit == nullptr;
  });
  if (hit) return hit;
  engine_->ForEachRoot([&](engine::GameObject* root) {
    hit = Search(root, parts);
    return hit == nullptr;
  });
  return hit;
}

std::string SceneTest::Text(std::string_view path) {
  engine::GameObject* g = Find(path);
  if (!g) {
    ADD_FAILURE() << "no object \"" << path << "\"";
    return {};
  }
  if (auto* t = g->GetComponent<engine::Text>()) return t->text;
  if (auto* f = g->GetComponent<engine::InputField>()) return f->text();
  if (auto* child = g->FindChild("Text"))
    if (auto* t = child->GetComponent<engine::Text>()) return t->text;
  ADD_FAILURE() << "\"" << path << "\" has no Text and no child \"Text\"";
  return {};
}

bool SceneTest::IsActive(std::string_view path) {
  engine::GameObject* g = Find(path);
  if (!g) {
    ADD_FAILURE() << "no object \"" << path << "\"";
    return false;
  }
  // A missing object also yields false, but the failure added above keeps an expectation of
  // "inactive" from passing on a misspelt path.
  return g->activeInHierarchy();
}

engine::SpritePtr SceneTest::ImageOf(std::string_view path) {
  engine::GameObject* g = Find(path);
  if (!g) {
    ADD_FAILURE() << "no object \"" << path << "\"";
    return nullptr;
  }
  auto* img = g->GetComponent<engine::Image>();
  if (!img) {
    ADD_FAILURE() << "\"" << path << "\" has no Image";
    return nullptr;
  }
  return img->sprite;
}

std::string SceneTest::Dump() const { return engine::DumpUITree(); }

const platform::RecordedRequest* SceneTest::LastPost(const std::string& endpoint) {
  // Lets callers dereference the result without a null check even after a failure.
  static const platform::RecordedRequest none;
  const auto* r = core_.server->LastTo(endpoint);
  if (!r) {
    std::string sent;
    for (auto& q : core_.server->requests()) sent += " " + q.endpoint;
    ADD_FAILURE() << "nothing was posted to \"" << endpoint << "\"; requests:" << (sent.empty() ? " none" : sent);
    return &none;
  }
  return r;
}

std::vector<const platform::RecordedRequest*> SceneTest::PostsTo(const std::string& endpoint) const {
  return core_.server->RequestsTo(endpoint);
}

bool SceneTest::Logged(std::string_view part) const {
  // A plain case-sensitive substring search; an empty `part` matches as soon as one line was
  // logged.
  for (auto& l : log_)
    if (l.find(part) != std::string::npos) return true;
  return false;
}

std::string SceneTest::Fixture(const std::string& pathUnderTests) {
  std::string path = std::string(ARENA_SOURCE_DIR) + "/tests/" + pathUnderTests;
  // Binary mode keeps the bytes as stored, with no line-ending conversion on Windows.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "no fixture file " << path;
    return {};
  }
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace arena::test
