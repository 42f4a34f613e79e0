/*
 * Exercises screen orientation, animation, camera projection, particles, audio and texture data.
 * Most tests share a fixture that owns an Engine and steps it by a fixed 0.02 s, so a frame count
 * converts directly into the simulated time the expectations depend on. Components are put on game
 * objects, configured through their fields and methods, stepped and read back. Audio is observed
 * from the far side, by a back end that writes the calls it receives into a list owned by the
 * test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/media/Media.h"
#include "engine/ui/UI.h"

using namespace engine;

namespace {

struct MediaTest : ::testing::Test {
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  void Frame(int n = 1, double dt = 0.02) {
    for (int i = 0; i < n; ++i) engine->Step(dt);
  }
};

TEST_F(MediaTest, OrientationSwapsTheLogicalScreenAndNotifies) {
  auto* canvas = MakeCanvas();
  int calls = 0;
  // LandscapeLeft brings the count to 1 and LandscapeRight to 2. SetResolution adds nothing, as
  // the final count of 2 shows: the size it stores is the 1280 x 720 already in force.
  int id = Screen::AddListener([&] { ++calls; });
  EXPECT_EQ(Screen::width(), 720);
  EXPECT_EQ(Screen::height(), 1280);

  Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
  EXPECT_EQ(Screen::width(), 1280);
  EXPECT_EQ(Screen::height(), 720);
  EXPECT_EQ(calls, 1);
  // No frame is stepped since the change, so the canvas must give its new size as soon as it is
  // asked.
  EXPECT_EQ(EnsureRect(canvas->gameObject())->worldRect(), Rect(0, 0, 1280, 720));

  Screen::SetOrientation(ScreenOrientation::LandscapeRight);  // same shape: no swap
  EXPECT_EQ(Screen::width(), 1280);
  Screen::SetResolution(720, 1280);  // a portrait-shaped size while landscape is stored turned
  EXPECT_EQ(Screen::width(), 1280);

  Screen::RemoveListener(id);
  Screen::SetOrientation(ScreenOrientation::Portrait);
  EXPECT_EQ(Screen::width(), 720);
  EXPECT_EQ(calls, 2);  // the LandscapeRight change notified; after removal nothing
}

TEST_F(MediaTest, ScreenStateDoesNotLeakIntoTheNextEngine) {
  Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
  // Reset comes first because assigning directly would construct the new engine while the old one
  // still lived, and the old one's destructor would then run last.
  engine.reset();
  engine = std::make_unique<Engine>();
  EXPECT_EQ(Screen::width(), 720);
}

struct EventSink : Component {
  std::vector<std::string> log;
  bool HandleMessage(std::string_view m, const std::any&) override {
    // The view need not outlive the call, so the log keeps its own string.
    log.emplace_back(m);
    return true;
  }
};

TEST_F(MediaTest, AnimatorConsumesTriggersAndFiresEvents) {
  auto* g = GameObject::New("Bowler");
  auto* sink = g->AddComponent<EventSink>();
  auto* a = g->AddComponent<Animator>();
  a->AddState("Idle", 1, true);
  a->AddState("Bowl", 0.5f);
  a->AddEvent("Bowl", 0.3f, "ReleaseBall");
  a->AddTransition({"Idle", "Bowl", {{Animator::Condition::Trigger, "bowl"}}});
  // No condition, only an exit time of 1.0: Bowl returns to Idle by itself once its 0.5 s have
  // run.
  a->AddTransition({"Bowl", "Idle", {}, 1.0f});
  a->Play("Idle");
  Frame();
  EXPECT_EQ(a->currentStateName(), "Idle");

  a->SetTrigger("bowl");
  Frame();
  EXPECT_EQ(a->currentStateName(), "Bowl");
  EXPECT_FALSE(a->IsTriggerSet("bowl"));  // used by the transition
  // 30 frames are 0.6 s, longer than the 0.5 s of Bowl.
  Frame(30);  // through the release and back to Idle
  EXPECT_EQ(a->currentStateName(), "Idle");
  EXPECT_EQ(sink->log, (std::vector<std::string>{"ReleaseBall"}));
  Frame(5);
  EXPECT_EQ(a->currentStateName(), "Idle");  // no trigger, no re-entry

  // A trigger set where no transition uses it waits until one can.
  a->Play("Bowl");
  a->SetTrigger("bowl");
  // 48 frames are 0.96 s: one full Bowl of 0.5 s, then about 0.46 s of the next, which is
  // therefore still running. Each run fires the event once, so the log grows from 1 to 3.
  Frame(48);  // Bowl ends after 0.5 s, the trigger takes it straight back and past the release
  EXPECT_EQ(a->currentStateName(), "Bowl");
  EXPECT_FALSE(a->IsTriggerSet("bowl"));
  EXPECT_EQ(sink->log.size(), 3u);

  a->SetInteger("runs", 4);
  a->SetFloat("speed", 1.5f);
  a->SetBool("out", true);
  EXPECT_EQ(a->GetInteger("runs"), 4);
  EXPECT_FLOAT_EQ(a->GetFloat("speed"), 1.5f);
  EXPECT_TRUE(a->GetBool("out"));
  EXPECT_FALSE(a->GetBool("unset"));
}

TEST_F(MediaTest, CameraScreenWorldRoundTrip) {
  struct Case {
    const char* what;
    bool ortho;
    Vector3 camPos;
    Vector3 euler;
  };
  for (auto c : std::vector<Case>{{"orthographic", true, {3, 2, -10}, {}},
                                  {"perspective", false, {0, 5, -10}, {20, 0, 0}},
                                  {"perspective turned", false, {1, 1, 1}, {0, 90, 0}}}) {
    SCOPED_TRACE(c.what);
    auto* g = GameObject::New("Main Camera");
    g->tag = "MainCamera";
    g->transform().SetPosition(c.camPos);
    g->transform().SetEulerAngles(c.euler);
    auto* cam = g->AddComponent<Camera>();
    cam->orthographic = c.ortho;
    ASSERT_EQ(Camera::main(), cam);
    // The middle of the 720 x 1280 screen lies on the camera's axis, and z is the depth along it.
    // The orthographic case, at (3, 2, -10) and unturned, gives (3, 2, 0).
    Vector3 centre = cam->ScreenToWorldPoint({360, 640, 10});
    Vector3 expectCentre = c.camPos + g->transform().forward() * 10;
    EXPECT_NEAR(Vector3::Distance(centre, expectCentre), 0, 1e-3);
    // Two opposite corners and an off-centre point, each at its own depth, so an error that
    // cancels out in the middle still shows.
    for (Vector3 s : {Vector3(0, 0, 5), Vector3(720, 1280, 20), Vector3(100, 900, 3)}) {
      Vector3 back = cam->WorldToScreenPoint(cam->ScreenToWorldPoint(s));
      EXPECT_NEAR(back.x, s.x, 0.05);
      EXPECT_NEAR(back.y, s.y, 0.05);
      EXPECT_NEAR(back.z, s.z, 1e-3);
    }
    if (c.ortho) {
      // The view is 2 * orthographicSize tall.
      EXPECT_NEAR(cam->ScreenToWorldPoint({360, 1280, 10}).y - cam->ScreenToWorldPoint({360, 0, 10}).y, 10, 1e-4);
    }
    // The camera must be gone before the next case makes another with the same tag, or
    // Camera::main() could answer with the old one.
    Destroy(g);
    Frame();
    EXPECT_EQ(Camera::main(), nullptr);
  }
}

TEST_F(MediaTest, ParticlesStayAliveUntilTheLastParticleDies) {
  auto* ps = GameObject::New("Sparks")->AddComponent<ParticleSystem>();
  ps->duration = 0.5f;
  ps->startLifetime = 0.3f;
  ps->emissionRate = 50;
  Frame();  // plays on awake
  EXPECT_TRUE(ps->isPlaying());
  Frame(25);  // 0.52 s: emission over
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(ps->IsAlive());
  EXPECT_GT(ps->particleCount(), 0);
  // 42 frames in all, 0.84 s. A particle born at the end of emission, at 0.5 s, lives 0.3 s more
  // and is dead by 0.8 s.
  Frame(16);
  EXPECT_FALSE(ps->IsAlive());
  EXPECT_EQ(ps->particleCount(), 0);

  ps->loop = true;
  ps->Play();
  // 2 s is well past the 0.8 s at which a single run would have died out, so only looping keeps it
  // alive.
  Frame(100);
  EXPECT_TRUE(ps->IsAlive());
  // Passing true also removes the living particles at once; no frame runs before the check.
  ps->Stop(true);
  EXPECT_FALSE(ps->IsAlive());
}

struct RecordingAudio : AudioBackend {
  std::vector<std::string>* log;
  explicit RecordingAudio(std::vector<std::string>* l) : log(l) {}
  VoiceId Play(const AudioClip& c, float, float, bool) override {
    log->push_back("play " + c.name);
    // The entry was just pushed, so the id is at least 1 and differs for every voice.
    return log->size();
  }
  void Stop(VoiceId) override { log->push_back("stop"); }
  void SetVolume(VoiceId, float v) override { log->push_back("volume " + std::to_string(static_cast<int>(v * 100))); }
  void SetPaused(bool p) override { log->push_back(p ? "pause" : "resume"); }
  void SetMasterVolume(float) override {}
};

TEST_F(MediaTest, AudioSourcePlaysToTheBackEndAndEnds) {
  std::vector<std::string> log;
  AudioListener::SetBackend(std::make_unique<RecordingAudio>(&log));  // told the current pause state
  auto* src = GameObject::New("Speaker")->AddComponent<AudioSource>();
  src->clip = AudioClip::Create("crowd", 0.1f);
  src->Play();
  src->PlayOneShot(AudioClip::Create("bat", 0.3f));
  EXPECT_TRUE(src->isPlaying());
  Frame(8);  // 0.16 s: the clip is over, the one-shot is not
  EXPECT_TRUE(src->isPlaying());
  // 18 frames are 0.36 s, past the one-shot's 0.3 s. Sounds that run out send no stop: the one in
  // the log below comes from hiding the object.
  Frame(10);
  EXPECT_FALSE(src->isPlaying());

  AudioListener::SetPause(true);
  // Clamped to 1. The recorder ignores master volume, so this leaves no entry in the log.
  AudioListener::SetVolume(3);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
  src->Play();
  src->gameObject()->SetActive(false);  // hiding stops the sound
  EXPECT_EQ(log, (std::vector<std::string>{"resume", "play crowd", "play bat", "pause", "play crowd", "stop"}));
  EXPECT_EQ(AudioListener::playedClips(), (std::vector<std::string>{"crowd", "bat", "crowd"}));
}

TEST_F(MediaTest, VolumeMuteAndPauseAfterPlayReachTheBackEnd) {
  std::vector<std::string> log;
  AudioListener::SetBackend(std::make_unique<RecordingAudio>(&log));
  auto* src = GameObject::New("Speaker")->AddComponent<AudioSource>();
  src->clip = AudioClip::Create("music", 10.f);
  src->loop = true;
  src->Play();
  Frame();
  src->volume = 0.5f;
  Frame(2);  // told once, not every frame
  // The back end hears a pause of one source as volume 0, and UnPause as a return to the source's
  // own 0.5. Muting gives the second "volume 0".
  src->Pause();
  Frame();
  EXPECT_FALSE(src->isPlaying());
  src->UnPause();
  Frame();
  src->mute = true;
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"resume", "play music", "volume 50", "volume 0", "volume 50", "volume 0"}));
  AudioListener::SetBackend(nullptr);  // the recorder writes into this test's log
}

TEST(TextureTest, PixelsAndBounds) {
  Texture2D t(4, 2, "flag", Color::red());
  // Four bytes a pixel: 4 x 2 x 4 = 32.
  EXPECT_EQ(t.rgba.size(), 4u * 2 * 4);
  t.SetPixel(3, 1, Color::Hex("#18C244"));
  t.SetPixel(9, 9, Color::black());  // ignored
  EXPECT_EQ(t.GetPixel(0, 0), Color::red());
  EXPECT_NEAR(t.GetPixel(3, 1).g, 0xC2 / 255.f, 1e-6);
  EXPECT_EQ(t.GetPixel(-1, 0), Color::clear());
  // With nothing but a texture given, the sprite takes its name and a rectangle covering all of
  // it.
  auto s = Sprite::Create(std::make_shared<Texture2D>(t));
  EXPECT_EQ(s->name, "flag");
  EXPECT_EQ(s->rect, Rect(0, 0, 4, 2));
  Material m;
  m.SetFloat("_Glow", 2);
  EXPECT_FLOAT_EQ(m.GetFloat("_Glow"), 2);
  EXPECT_FLOAT_EQ(m.GetFloat("_Missing", 7), 7);
}

}  // namespace
