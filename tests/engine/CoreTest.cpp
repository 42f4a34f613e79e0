/*
 * Drives a real Engine through scripted scenes and compares what its components, tasks, timers,
 * scenes and lookups did with exact expected results. Most tests share a fixture that owns a new
 * Engine and a string log. Hook components append to that log through a global pointer, so the
 * order of callbacks becomes a list that can be compared. Time moves only when a test steps the
 * engine, 0.02 s per frame in the fixture, which makes every wait and delay countable in frames.
 * Destruction and requested scene loads take effect at the end of a step, so many tests check
 * state both before and after one.
 */
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Check.h"
#include "engine/Engine.h"

using namespace engine;

namespace {

// Points at the running fixture's log. It is null outside SetUp and TearDown, and Hooks and
// Toggler write through it unchecked, so they belong only in tests built on EngineTest.
std::vector<std::string>* g_log = nullptr;

// Writes one line per callback as tag, dot, callback name. A callback that runs before the tag is
// assigned logs just ".Awake" or ".OnEnable", which some tests rely on.
struct Hooks : Component {
  std::string tag;
  void Awake() override { g_log->push_back(tag + ".Awake"); }
  void OnEnable() override { g_log->push_back(tag + ".OnEnable"); }
  void Start() override { g_log->push_back(tag + ".Start"); }
  void Update() override { g_log->push_back(tag + ".Update"); }
  void LateUpdate() override { g_log->push_back(tag + ".LateUpdate"); }
  void OnDisable() override { g_log->push_back(tag + ".OnDisable"); }
  void OnDestroy() override { g_log->push_back(tag + ".OnDestroy"); }
};

// Has no behaviour of its own; it gives handle, query and copy tests a component type to count and
// look for.
struct Plain : Component {};

// The engine is a member initialiser, so it exists before SetUp runs and before g_log is set.
// Tests create objects through static calls such as GameObject::New, with no engine argument, and
// rely on this instance being the current one.
struct EngineTest : ::testing::Test {
  std::vector<std::string> log;
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  void SetUp() override { g_log = &log; }
  void TearDown() override {
    // The engine goes first, while g_log still points at a live log, so a hook that fires during
    // its destruction has somewhere to write. Swapping these two lines would leave such a hook a
    // null pointer.
    engine.reset();
    g_log = nullptr;
  }
  // Advances n steps of 0.02 s. A delay of 0.1 s falls due around the fifth step, so tests that
  // need it to have passed often use 6 frames, 0.12 s, to stay clear of rounding.
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine->Step(0.02);
  }
  // The tag is set only after AddComponent returns. On an active object Awake and OnEnable have
  // already run by then and logged an empty tag; under a hidden parent, or inside a scene builder,
  // they come later and log the name.
  Hooks* Make(const std::string& name, GameObject* parent = nullptr) {
    auto* g = GameObject::New(name, parent);
    auto* h = g->AddComponent<Hooks>();
    h->tag = name;
    return h;
  }
};

// Table of short scripts, each run on a new engine with one tagged component "a". Cases about
// later events step one frame and clear the log first, so that Start is out of the way; its
// absence after hide and show proves Start runs once.
TEST_F(EngineTest, LifecycleSequences) {
  struct Case {
    const char* what;
    std::function<void(EngineTest&, Hooks*)> act;
    std::vector<std::string> expect;
  };
  // Hooks are added to an object that is already active, so Awake/OnEnable run
  // with empty tags; the cases look only at what follows.
  std::vector<Case> cases = {
      {"first frame", [](EngineTest& t, Hooks*) { t.Frame(); }, {"a.Start", "a.Update", "a.LateUpdate"}},
      {"hide then show",
       [](EngineTest& t, Hooks* h) {
         t.Frame();
         t.log.clear();
         h->gameObject()->SetActive(false);
         h->gameObject()->SetActive(true);
         t.Frame();
       },
       {"a.OnDisable", "a.OnEnable", "a.Update", "a.LateUpdate"}},
      {"destroy at end of frame",
       [](EngineTest& t, Hooks* h) {
         t.Frame();
         t.log.clear();
         Destroy(h->gameObject());
         // A marker between the request and its effect: "a.OnDisable" and "a.OnDestroy" must come
         // after it, and after that frame's Update and LateUpdate.
         t.log.push_back("asked");
         t.Frame();
       },
       {"asked", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}},
      {"disabled component skips Update",
       [](EngineTest& t, Hooks* h) {
         t.Frame();
         t.log.clear();
         h->SetEnabled(false);
         t.Frame();
       },
       {"a.OnDisable"}},
  };
  for (auto& c : cases) {
    // The new Engine is constructed before the assignment destroys the previous one, so two exist
    // for a moment.
    engine = std::make_unique<Engine>();
    auto* h = GameObject::New("a")->AddComponent<Hooks>();
    h->tag = "a";
    // Must follow both the engine swap and AddComponent, as it drops the untagged Awake and
    // OnEnable lines along with anything the old engine logged while going away.
    log.clear();
    c.act(*this, h);
    EXPECT_EQ(log, c.expect) << c.what;
  }
}

// The child is made under a hidden parent, so its tag is already "c" when Awake finally runs.
// Hiding the parent changes only whether the child is active in the hierarchy; its own active flag
// stays true.
TEST_F(EngineTest, AwakeWaitsForFirstActivationAndParentHideDisablesChildren) {
  auto* parent = GameObject::New("p");
  parent->SetActive(false);
  auto* child = Make("c", parent);
  EXPECT_TRUE(log.empty());
  parent->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  log.clear();
  parent->SetActive(false);
  EXPECT_EQ(log, (std::vector<std::string>{"c.OnDisable"}));
  EXPECT_FALSE(child->gameObject()->activeInHierarchy());
  EXPECT_TRUE(child->gameObject()->activeSelf());
}

// Showing one object from another's OnEnable, or hiding one from OnDisable,
// while the outer object's list of components is still being walked.
struct Toggler : Component {
  // May be empty, in which case the toggler only logs. The test assigns it while the owner is
  // hidden, before the first OnEnable can read it.
  Ref<GameObject> other;
  void OnEnable() override {
    g_log->push_back("t.OnEnable");
    if (other) other->SetActive(true);
  }
  void OnDisable() override {
    g_log->push_back("t.OnDisable");
    if (other) other->SetActive(false);
  }
};

// The toggler sits on the outer object itself and the hooks on children. Its callback shows or
// hides a whole second tree in the middle of the outer walk, so i1 and i2 must finish before o1
// and o2 are reached, with none skipped or visited twice.
TEST_F(EngineTest, ShowingAndHidingNestedInsideAnotherShowOrHide) {
  auto* outer = GameObject::New("o");
  outer->SetActive(false);
  auto* inner = GameObject::New("i");
  inner->SetActive(false);
  Make("i1", inner);
  Make("i2", inner);
  outer->AddComponent<Toggler>()->other = inner;
  Make("o1", outer);
  Make("o2", outer);
  for (int round = 0; round < 2; ++round) {  // the second round reuses the lists of the first
    std::vector<std::string> shown;
    for (const char* t : {"i1", "i2", "o1", "o2"}) {
      // Awake happens once per component, so only the first round expects it. Round 0 expects nine
      // lines, the toggler's one plus two for each of four hooks; round 1 expects five.
      if (round == 0) shown.push_back(std::string(t) + ".Awake");
      shown.push_back(std::string(t) + ".OnEnable");
    }
    shown.insert(shown.begin(), "t.OnEnable");
    log.clear();
    outer->SetActive(true);
    EXPECT_EQ(log, shown) << round;
    log.clear();
    outer->SetActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"t.OnDisable", "i1.OnDisable", "i2.OnDisable", "o1.OnDisable",
                                             "o2.OnDisable"}))
        << round;
  }
}

// The builder uses Make on active objects, yet the log shows "a.Awake" with its tag. That holds
// only because waking is put off until the builder has returned, by which time both tags are set.
TEST_F(EngineTest, SceneLoadWakesAllBeforeAnyStart) {
  engine->RegisterScene("S", [this](Scene&) {
    Make("a");
    Make("b");
  });
  engine->LoadSceneNow("S");
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start",
                                           "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
  EXPECT_EQ(SceneManager::ActiveSceneName(), "S");
}

// Creates its object during the first Update only; the flag keeps later frames from adding more
// and spoiling the expected log.
struct Spawner : Component {
  bool spawned = false;
  void Update() override {
    if (spawned) return;
    spawned = true;
    auto* g = GameObject::New("late");
    auto* h = g->AddComponent<Hooks>();
    h->tag = "late";
  }
};

TEST_F(EngineTest, ComponentAddedDuringUpdateStartsNextFrame) {
  GameObject::New("s")->AddComponent<Spawner>();
  // In this frame the spawner's Update creates the late object. Waking it logs ".Awake" and
  // ".OnEnable", which do not contain "late.", so any line with that text would be a Start or
  // Update that came too early.
  Frame();
  // The late object woke at once (with an empty tag), but no Start/Update yet.
  for (auto& l : log) EXPECT_EQ(l.find("late."), std::string::npos) << l;
  log.clear();
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"late.Start", "late.Update", "late.LateUpdate"}));
}

// A Ref must turn false by itself once its target is gone, for objects and for their components
// alike, although only the object was destroyed here.
TEST_F(EngineTest, WeakHandlesReadNullAfterDestroy) {
  auto* g = GameObject::New("x");
  auto* p = g->AddComponent<Plain>();
  Ref<GameObject> rg(g);
  Ref<Plain> rp(p);
  Destroy(g);
  EXPECT_TRUE(rg);  // still there until the end of the frame
  Frame();
  EXPECT_FALSE(rg);
  EXPECT_FALSE(rp);
  // a new object in the freed slot is not the old one
  auto* g2 = GameObject::New("y");
  EXPECT_FALSE(rg);
  EXPECT_EQ(Ref<GameObject>(g2).get(), g2);
}

// Registers its method in Awake. AddComponent on an active object runs Awake before returning, so
// the tests can call Invoke on the very next line.
struct Counter : Component {
  int delays = 0;
  int* total = nullptr;  // outlives the component, for counts after it is gone
  void Awake() override {
    RegisterMethod("Delay", [this] {
      ++delays;
      if (total) ++*total;
    });
  }
};

// Follows one component through one-shot, cancelled and repeating calls. The counts build on each
// other, so inserting frames anywhere shifts every later expectation.
TEST_F(EngineTest, DelayedCallsByName) {
  auto* c = GameObject::New("c")->AddComponent<Counter>();
  c->Invoke("Delay", 0.1f);
  c->Invoke("Delay", 0.1f);
  // Due at 0.5 s, so it is still pending at 0.12 s when the first two have run. CancelInvoke must
  // remove it, and the 30 frames after that, 0.6 s, would expose it if it survived.
  c->Invoke("Delay", 0.5f);
  EXPECT_TRUE(c->IsInvoking("Delay"));
  Frame(6);  // 0.12 s
  EXPECT_EQ(c->delays, 2);
  c->CancelInvoke("Delay");
  EXPECT_FALSE(c->IsInvoking("Delay"));
  Frame(30);
  EXPECT_EQ(c->delays, 2);
  // keeps running while hidden, in scaled time
  c->InvokeRepeating("Delay", 0.1f, 0.1f);
  c->gameObject()->SetActive(false);
  // Six frames reach 0.12 s of the new schedule, enough for the call at 0.1 s but not the one at
  // 0.2 s, so delays goes from 2 to 3.
  Frame(6);
  EXPECT_EQ(c->delays, 3);
  Time::SetTimeScale(0);
  Frame(50);
  EXPECT_EQ(c->delays, 3);
  Time::SetTimeScale(1);
  int total = 0;
  c->total = &total;
  // With 0.12 s already counted before the pause, five more frames reach 0.22 s and the call at
  // 0.2 s fires once. The frames at time scale zero added nothing.
  Frame(5);
  EXPECT_EQ(total, 1);  // the repeating call still runs...
  Destroy(c->gameObject());
  Frame(50);
  EXPECT_EQ(total, 1);  // ...and ends with its object
}

// Supplies tasks whose progress can be counted. Tests on live owners read the fields directly;
// those that destroy the owner aim stepCount and cleanFlag at locals, since the fields go away
// with the component.
struct TaskOwner : Component {
  int steps = 0;
  bool cleaned = false;
  int updates = 0;
  // Where the counts go; a test points them outside when the owner is destroyed.
  int* stepCount = &steps;
  bool* cleanFlag = &cleaned;
  void Update() override { ++updates; }
  // Lives on the coroutine's frame, so its destructor runs when the body finishes, when it throws,
  // or when the task is ended while suspended. The flag must outlive the task.
  struct Cleanup {
    bool* flag;
    ~Cleanup() { *flag = true; }
  };
  // Calling this only creates the task; the body runs once it is started or awaited. It adds one
  // step before the wait and one after. cleanFlag is read when the body begins, so a test must
  // redirect it before StartTask.
  Task Waits(double s) {
    Cleanup c{cleanFlag};
    ++*stepCount;
    co_await WaitForSeconds(s);
    ++*stepCount;
  }
  // Counts 3 when it runs through: two steps from the awaited task and one of its own after it.
  Task Nested() {
    co_await Waits(0.1);
    ++*stepCount;
  }
};

// StartTask runs the body up to its first wait before returning, hence one step at once. The 100
// frames afterwards cover 2 s, well past the 1 s wait, so a task that had merely been paused would
// show up as a second step.
TEST_F(EngineTest, TaskEndedByHidingNeverResumesAndCleansUp) {
  auto* o = GameObject::New("o")->AddComponent<TaskOwner>();
  auto h = o->StartTask(o->Waits(1));
  EXPECT_EQ(o->steps, 1);
  EXPECT_TRUE(o->IsTaskRunning(h));
  o->gameObject()->SetActive(false);
  EXPECT_TRUE(o->cleaned);
  EXPECT_FALSE(o->IsTaskRunning(h));
  o->gameObject()->SetActive(true);
  Frame(100);
  EXPECT_EQ(o->steps, 1);
}

// The refused start gives back a handle that tests false. Even a zero wait would have counted one
// step before suspending, so zero steps means no part of the body ran.
TEST_F(EngineTest, TaskStartedOnHiddenObjectNeverRuns) {
  auto* o = GameObject::New("o")->AddComponent<TaskOwner>();
  o->gameObject()->SetActive(false);
  auto h = o->StartTask(o->Waits(0));
  EXPECT_FALSE(h);
  EXPECT_EQ(o->steps, 0);
  EXPECT_FALSE(o->cleaned);  // the body never began
}

// A task whose own code hides or destroys its owner goes on to its next wait
// and ends there: clean-up runs, and nothing it starts from then on starts.
TEST_F(EngineTest, TaskEndedByItsOwnCodeStopsAtItsNextWaitAndStartsNothing) {
  struct Ender : TaskOwner {
    Ref<TaskOwner> other;
    TaskHandle own, others;
    // Everything here runs inside StartTask, before it returns. The expected count is 2, from the
    // lines around the call to end; any of the three Waits getting going would add steps to this
    // owner or to the other one.
    Task EndItself(std::function<void(Ender*)> end) {
      Cleanup c{cleanFlag};
      ++*stepCount;
      end(this);
      ++*stepCount;  // still runs: the task goes on to its next wait
      own = StartTask(Waits(0));
      // The other owner is alive and visible, so its refusal comes from who is asking and not from
      // the state of the owner asked.
      others = other->StartTask(other->Waits(0));
      co_await Waits(0);  // never entered
      ++*stepCount;
    }
  };
  struct Case {
    const char* what;
    std::function<void(Ender*)> end;
  };
  const Case cases[] = {
      {"hides its owner", [](Ender* e) { e->gameObject()->SetActive(false); }},
      {"hides its owner's parent", [](Ender* e) { e->gameObject()->parent()->SetActive(false); }},
      {"destroys its owner", [](Ender* e) { Destroy(e->gameObject()); }},
      {"destroys its owner's parent", [](Ender* e) { Destroy(e->gameObject()->parent()); }},
      {"destroys the component", [](Ender* e) { Destroy(static_cast<Component*>(e)); }},
  };
  // All cases share one engine, so each cleans up its own objects at the end. The live task count
  // of 0 also shows that the refused tasks left nothing behind.
  for (const Case& c : cases) {
    int steps = 0;
    bool cleaned = false;
    auto* other = GameObject::New("other")->AddComponent<TaskOwner>();
    Ref<GameObject> parent = GameObject::New("parent");
    auto* e = GameObject::New("ender", parent.get())->AddComponent<Ender>();
    // In the three destroying cases the component is gone after the frames, so it is reached only
    // through this handle from then on; the handle on the parent guards the later Destroy in the
    // same way.
    Ref<Ender> alive(e);
    e->stepCount = &steps;
    e->cleanFlag = &cleaned;
    e->other = other;
    auto h = e->StartTask(e->EndItself(c.end));
    EXPECT_EQ(steps, 2) << c.what;
    EXPECT_TRUE(cleaned) << c.what;
    EXPECT_FALSE(e->own) << c.what;
    EXPECT_FALSE(e->others) << c.what;
    EXPECT_EQ(other->steps, 0) << c.what;
    Frame(5);
    EXPECT_EQ(steps, 2) << c.what;
    if (alive) { EXPECT_FALSE(alive->IsTaskRunning(h)) << c.what; }
    EXPECT_EQ(engine->liveTaskCount(), 0u) << c.what;
    Destroy(other->gameObject());
    if (parent) Destroy(parent.get());
    Frame();
  }
}

// Destroying is a request served at the end of the frame; the owner's tasks
// end with the request, so a wait for the end of that frame never resumes.
TEST_F(EngineTest, TaskOfADestroyedOwnerEndsAtTheRequest) {
  struct EndOfFrameWaiter : TaskOwner {
    Task UntilEndOfFrame() {
      Cleanup c{cleanFlag};
      // The first suspension comes before any count, so a single step would mean that the wait had
      // resumed in the frame that serves the destruction.
      co_await WaitForEndOfFrame();
      ++*stepCount;
    }
  };
  int steps = 0;
  bool cleaned = false;
  auto* o = GameObject::New("o")->AddComponent<EndOfFrameWaiter>();
  o->stepCount = &steps;
  o->cleanFlag = &cleaned;
  o->StartTask(o->UntilEndOfFrame());
  Destroy(o->gameObject());
  EXPECT_TRUE(cleaned);
  // The pointer is still usable here because the object is removed only in the next frame,
  // although it already refuses new tasks.
  EXPECT_FALSE(o->StartTask(o->Waits(0)));  // destroyed owners start nothing
  Frame(2);
  EXPECT_EQ(steps, 0);
}

// A throwing task ends with the tasks awaiting it; the log names its owner.
TEST_F(EngineTest, ThrowingTaskEndsItsAwaitersAndLogsItsOwner) {
  struct Thrower : TaskOwner {
    Task Throws() {
      co_await NextFrame();
      throw std::runtime_error("boom");
    }
    Task AwaitsThrower() {
      // Sits in the awaiting task, not the one that throws, so its flag shows that the exception
      // ended the outer task and unwound it.
      Cleanup c{cleanFlag};
      co_await Throws();
      ++*stepCount;  // skipped
    }
  };
  std::vector<std::string> lines;
  Debug::SetSink([&](std::string_view l) { lines.emplace_back(l); });
  auto* o = GameObject::New("Leaderboard")->AddComponent<Thrower>();
  auto h = o->StartTask(o->AwaitsThrower());
  Frame(3);
  // The sink captures a local vector by reference and has to be removed before that vector goes
  // out of scope.
  Debug::SetSink(nullptr);
  EXPECT_EQ(o->steps, 0);
  EXPECT_TRUE(o->cleaned);
  EXPECT_FALSE(o->IsTaskRunning(h));
  EXPECT_EQ(lines, std::vector<std::string>{"task of 'Leaderboard' ended by an exception: boom"});
  EXPECT_EQ(o->updates, 3);  // the frame went on
}

// Twenty frames are 0.4 s of real time, four times the wait, and still leave it pending while
// Update counts each frame. Once time runs again, six frames finish it.
TEST_F(EngineTest, TimeScaleZeroStopsScaledWaitsButNotUpdate) {
  auto* o = GameObject::New("o")->AddComponent<TaskOwner>();
  o->StartTask(o->Waits(0.1));
  Time::SetTimeScale(0);
  Frame(20);
  EXPECT_EQ(o->steps, 1);
  EXPECT_EQ(o->updates, 20);
  Time::SetTimeScale(1);
  Frame(6);
  EXPECT_EQ(o->steps, 2);
}

// Two equal waits start in the same frame, one on each clock. The recorded frame number pins the
// realtime one to exactly five frames, and the other must still be waiting after 55.
TEST_F(EngineTest, RealtimeWaitsRunOnRealTimeWhileTheTimeScaleIsZero) {
  struct Pauser : Component {
    std::vector<int64_t> doneAtFrame;
    Task Wait(double seconds, bool realtime) {
      if (realtime) co_await WaitForSecondsRealtime(seconds);
      else co_await WaitForSeconds(seconds);
      doneAtFrame.push_back(Time::frameCount());
    }
  };
  auto* p = GameObject::New("p")->AddComponent<Pauser>();
  Time::SetTimeScale(0);
  const int64_t start = Time::frameCount();
  p->StartTask(p->Wait(0.1, true));   // five frames of 0.02 s
  p->StartTask(p->Wait(0.1, false));  // never while time stands still
  Frame(4);
  EXPECT_TRUE(p->doneAtFrame.empty());
  Frame(1);
  ASSERT_EQ(p->doneAtFrame.size(), 1u);
  EXPECT_EQ(p->doneAtFrame[0] - start, 5);
  Frame(50);
  EXPECT_EQ(p->doneAtFrame.size(), 1u);
  Time::SetTimeScale(1);
}

TEST_F(EngineTest, NestedTaskRunsInsideCallerAndEndsWithIt) {
  auto* o = GameObject::New("o")->AddComponent<TaskOwner>();
  o->StartTask(o->Nested());
  Frame(6);
  EXPECT_EQ(o->steps, 3);
  auto* o2 = GameObject::New("o2")->AddComponent<TaskOwner>();
  int steps2 = 0;
  bool cleaned2 = false;
  o2->stepCount = &steps2;
  o2->cleanFlag = &cleaned2;
  // The outer task is suspended inside Waits when its owner is destroyed. Ending it must also
  // destroy the inner task, whose Cleanup sets the flag; the step count stays at the 1 made before
  // the wait.
  o2->StartTask(o2->Nested());
  Destroy(o2->gameObject());
  Frame(20);
  EXPECT_EQ(steps2, 1);
  EXPECT_TRUE(cleaned2);
}

// Asks for the same scene twice from inside a running task. Its own object belongs to the scene
// being replaced, so the second call works only because the switch waits for the end of the frame.
struct Loader : Component {
  Task LoadLater() {
    co_await WaitForSeconds(0.05);
    SceneManager::LoadScene("B");
    SceneManager::LoadScene("B");
  }
};

TEST_F(EngineTest, SceneLoadFromTaskTakesEffectAtEndOfFrame) {
  engine->RegisterScene("A", [](Scene&) { GameObject::New("l")->AddComponent<Loader>(); });
  engine->RegisterScene("B", [](Scene&) { GameObject::New("b"); });
  engine->LoadSceneNow("A");
  auto* l = GameObject::Find("l")->GetComponent<Loader>();
  l->StartTask(l->LoadLater());
  // The 0.05 s wait ends in the third frame, at 0.06 s, and the scene changes at the end of that
  // same frame.
  Frame(3);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "B");
  EXPECT_NE(GameObject::Find("b"), nullptr);
  EXPECT_EQ(GameObject::Find("l"), nullptr);
  SceneManager::LoadScene("nope");  // logs, changes nothing
  Frame();
  EXPECT_EQ(SceneManager::ActiveSceneName(), "B");
}

// The wait of 0.2 s spans the load, which happens at the end of the first frame. Reaching two
// steps shows that the task survived along with its object.
TEST_F(EngineTest, DontDestroyOnLoadKeepsObjectAndTasks) {
  engine->RegisterScene("A", [](Scene&) {});
  engine->RegisterScene("B", [](Scene&) {});
  engine->LoadSceneNow("A");
  auto* o = GameObject::New("keep")->AddComponent<TaskOwner>();
  DontDestroyOnLoad(o->gameObject());
  o->StartTask(o->Waits(0.2));
  SceneManager::LoadScene("B");
  Frame(20);
  EXPECT_EQ(o->steps, 2);
  EXPECT_EQ(GameObject::Find("keep"), o->gameObject());
}

// Relies on the implicit copy constructor, so label is copied directly as a member.
struct Row : Component {
  Ref<GameObject> label;
  int runtime = 0;
};

// The label is a child of the template, so the copied reference must lead to the copy's own child.
// The same reference copied unchanged would pass a null check, which is why it is compared with
// both labels.
TEST_F(EngineTest, InstantiateCopiesFieldsAndRemapsInnerReferences) {
  auto* tmpl = GameObject::New("row");
  auto* label = GameObject::New("txt_name", tmpl);
  auto* r = tmpl->AddComponent<Row>();
  r->label = label;
  tmpl->SetActive(false);
  auto* content = GameObject::New("content");
  auto* copy = Instantiate(tmpl, &content->transform());
  copy->SetActive(true);
  auto* rc = copy->GetComponent<Row>();
  ASSERT_NE(rc, nullptr);
  EXPECT_EQ(copy->name(), "row");
  EXPECT_EQ(rc->label.get(), copy->FindChild("txt_name"));
  EXPECT_NE(rc->label.get(), label);
  EXPECT_EQ(content->transform().childCount(), 1);
}

// Its copy constructor first leaves target empty and then assigns it, so references have to be
// redirected on assignment as well as on construction.
struct AssignsInCopy : Component {
  Ref<GameObject> target;
  AssignsInCopy() = default;
  AssignsInCopy(const AssignsInCopy& o) : Component(o) { target = o.target; }
};

// AddComponent uses the default constructor and succeeds; only cloning reaches the constructor
// that throws.
struct ThrowsInCopy : Component {
  ThrowsInCopy() = default;
  ThrowsInCopy(const ThrowsInCopy& o) : Component(o) { throw std::runtime_error("no copy"); }
};

TEST_F(EngineTest, ReferencesAssignedInACopyConstructorPointIntoTheCopy) {
  auto* tmpl = GameObject::New("row");
  auto* label = GameObject::New("label", tmpl);
  tmpl->AddComponent<AssignsInCopy>()->target = label;
  auto* copy = Instantiate(tmpl);
  EXPECT_EQ(copy->GetComponent<AssignsInCopy>()->target.get(), copy->FindChild("label"));
}

// The component that throws sits on the middle of three children, so the failure comes partway
// through a tree that has other things to copy. The half-made copy must not stay under content,
// and the engine must leave its copying state.
TEST_F(EngineTest, CopyThatThrowsLeavesTheEngineAsItWas) {
  auto* tmpl = GameObject::New("row");
  auto* label = GameObject::New("label", tmpl);
  label->AddComponent<Plain>();
  GameObject::New("bad", tmpl)->AddComponent<ThrowsInCopy>();
  GameObject::New("after", tmpl)->AddComponent<Plain>();
  auto* content = GameObject::New("content");
  EXPECT_THROW(Instantiate(tmpl, &content->transform()), std::runtime_error);
  EXPECT_FALSE(engine->building());
  EXPECT_EQ(content->transform().childCount(), 0);
  // references copy as they are, and new objects wake at once
  Ref<GameObject> ref(label);
  Ref<GameObject> copied(ref);
  EXPECT_EQ(copied.get(), label);
  auto* fresh = GameObject::New("fresh")->AddComponent<Hooks>();
  EXPECT_TRUE(fresh->isActiveAndEnabled());
  // Both lines are untagged because no tag was ever set. Their presence shows that waking is no
  // longer held back after the failed copy.
  EXPECT_EQ(log, (std::vector<std::string>{".Awake", ".OnEnable"}));
}

int g_wiringLine = 0;
int NeedsWire(GameObject* wire) {
  // Records the line of the check that follows, so the two lines must stay next to each other. On
  // null the check makes the function return 0.
  g_wiringLine = __LINE__ + 1;
  ENGINE_FAIL_IF_NULL_V(wire, 0);
  return 1;
}

// A missing wire logs once, with the place, and the caller returns as before.
TEST_F(EngineTest, WiringCheckLogsOnceWithFileAndLine) {
  std::vector<std::string> lines;
  Debug::SetSink([&](std::string_view l) { lines.emplace_back(l); });
  EXPECT_EQ(NeedsWire(nullptr), 0);
  EXPECT_EQ(NeedsWire(nullptr), 0);
  EXPECT_EQ(NeedsWire(GameObject::New("wire")), 1);
  Debug::SetSink(nullptr);
  EXPECT_EQ(lines, std::vector<std::string>{"wiring: 'wire' is missing (tests/engine/CoreTest.cpp:" +
                                            std::to_string(g_wiringLine) + ")"});
}

// A call by a name nobody registered is a wiring mistake: logged once per
// place it is written, with that place, however often it fires.
TEST_F(EngineTest, InvokeOfAnUnknownNameLogsItsPlaceOnce) {
  std::vector<std::string> lines;
  Debug::SetSink([&](std::string_view l) { lines.emplace_back(l); });
  auto* c = GameObject::New("counter")->AddComponent<Counter>();
  // Has to stay directly above the misspelt call, whose line number the log message must contain.
  const int line = __LINE__ + 1;
  c->InvokeRepeating("Dealy", 0, 0.05f);
  c->Invoke("Delay", 0);
  // Ten frames cover 0.2 s, in which a call repeated every 0.05 s comes due several times, yet
  // only one line is expected. The correctly named call still runs once.
  Frame(10);
  Debug::SetSink(nullptr);
  EXPECT_EQ(c->delays, 1);
  EXPECT_EQ(lines, std::vector<std::string>{"wiring: no method 'Dealy' on counter (tests/engine/CoreTest.cpp:" +
                                            std::to_string(line) + ")"});
}

// The queries must leave out both components as soon as destruction is requested; the frame
// afterwards confirms that the answer stays the same once they are really gone.
TEST_F(EngineTest, ComponentQueriesSkipComponentsBeingDestroyed) {
  auto* g = GameObject::New("g");
  auto* child = GameObject::New("child", g);
  auto* first = g->AddComponent<Plain>();
  auto* second = g->AddComponent<Plain>();
  auto* inChild = child->AddComponent<Plain>();
  Destroy(first);
  Destroy(inChild);
  EXPECT_EQ(g->GetComponent<Plain>(), second);
  EXPECT_EQ(g->GetComponents<Plain>(), std::vector<Plain*>{second});
  EXPECT_EQ(g->GetComponentsInChildren<Plain>(), std::vector<Plain*>{second});
  Frame();
  EXPECT_EQ(g->GetComponents<Plain>(), std::vector<Plain*>{second});
}

// A search from the root sees only active objects, while a search under a given object sees hidden
// children too. Tag counts follow the active rule.
TEST_F(EngineTest, FindByPathAndTag) {
  auto* panel = GameObject::New("Panel");
  auto* text = GameObject::New("Text", panel);
  text->tag = "Label";
  EXPECT_EQ(GameObject::Find("Panel/Text"), text);
  EXPECT_EQ(panel->FindChild("Text"), text);
  EXPECT_EQ(GameObject::CountActiveWithTag("Label"), 1);
  text->SetActive(false);
  EXPECT_EQ(GameObject::Find("Panel/Text"), nullptr);
  EXPECT_EQ(panel->FindChild("Text"), text);  // inactive children are found under an object
  EXPECT_EQ(GameObject::CountActiveWithTag("Label"), 0);
}

// Requests its own destruction twice in one Update; the second request must change nothing.
struct SelfDestroyer : Component {
  int n = 0;
  void Update() override {
    ++n;
    Destroy(gameObject());
    Destroy(gameObject());
  }
};

TEST_F(EngineTest, DestroyInsideCallbackIsSafe) {
  for (int i = 0; i < 10; ++i) GameObject::New("d")->AddComponent<SelfDestroyer>();
  Frame(3);
  EXPECT_EQ(GameObject::Find("d"), nullptr);
}

// Arithmetic wraps modulo 2^32 instead of overflowing. 46341 squared is 2147488281, just above the
// largest int32, and subtracting 4294967296 gives -2147479015; 65536 squared is exactly 2^32 and
// gives 0.
TEST(Wrap32, Table) {
  struct C { int32_t a, b, add, mul; };
  std::vector<C> cases = {
      {1, 2, 3, 2},
      {INT32_MAX, 1, INT32_MIN, INT32_MAX},
      {INT32_MIN, -1, INT32_MAX, INT32_MIN},
      {65536, 65536, 131072, 0},
      {46341, 46341, 92682, -2147479015},
  };
  for (auto& c : cases) {
    EXPECT_EQ(Wrap32::Add(c.a, c.b), c.add) << c.a << "+" << c.b;
    EXPECT_EQ(Wrap32::Mul(c.a, c.b), c.mul) << c.a << "*" << c.b;
  }
}

// Lookup by name keeps up with everything that changes names or children:
// each case acts on a fresh "content" with 40 rows (more than one scan block)
// and returns the paths to look up with the object each must give.
TEST_F(EngineTest, ChildLookupFollowsRenamesMovesAndRemovals) {
  using Expect = std::vector<std::pair<std::string, GameObject*>>;
  struct Case {
    const char* what;
    std::function<Expect(EngineTest&, GameObject* content, std::vector<GameObject*>& rows)> act;
  };
  std::vector<Case> cases = {
      {"untouched",
       [](EngineTest&, GameObject*, auto& r) {
         return Expect{{"Row0", r[0]}, {"Row17", r[17]}, {"Row39", r[39]}, {"Row40", nullptr},
                       {"Row3/Label", nullptr}, {"Row0/Label", r[0]->FindChild("Label")},
                       {"", nullptr}};
       }},
      {"assigned",
       [](EngineTest&, GameObject*, auto& r) {
         r[17]->SetName("Renamed");
         return Expect{{"Row17", nullptr}, {"Renamed", r[17]}};
       }},
      {"appended and cleared",
       [](EngineTest&, GameObject*, auto& r) {
         r[33]->SetName(r[33]->name() + "b");
         r[5]->SetName("");
         return Expect{{"Row33", nullptr}, {"Row33b", r[33]}, {"Row5", nullptr}};
       }},
      {"renamed onto a sibling's name: the first in order wins",
       [](EngineTest&, GameObject*, auto& r) {
         // Two rows now share the name and r[2] comes earlier, so it must win. The next case moves
         // the renamed row to the front, and the answer flips.
         r[39]->SetName("Row2");
         return Expect{{"Row2", r[2]}};
       }},
      {"moved to the front",
       [](EngineTest&, GameObject*, auto& r) {
         r[39]->SetName("Row2");
         r[39]->transform().SetAsFirstSibling();
         return Expect{{"Row2", r[39]}, {"Row38", r[38]}};
       }},
      {"reparented",
       [](EngineTest&, GameObject*, auto& r) {
         r[20]->transform().SetParent(&r[0]->transform());
         return Expect{{"Row20", nullptr}, {"Row0/Row20", r[20]}, {"Row21", r[21]}, {"Row39", r[39]}};
       }},
      {"destroyed",
       [](EngineTest& t, GameObject*, auto& r) {
         Destroy(r[0]);
         t.Frame();
         return Expect{{"Row0", nullptr}, {"Row0/Label", nullptr}, {"Row1", r[1]}, {"Row39", r[39]}};
       }},
      {"every other one destroyed, then a survivor renamed",
       [](EngineTest& t, GameObject*, auto& r) {
         // Half the rows go at once, so the survivors change position. The rename after that
         // checks that the lookup addresses r[7] by its new place, while rows 9 and 39 stay
         // reachable.
         for (int i = 0; i < 40; i += 2) Destroy(r[i]);
         t.Frame();
         r[7]->SetName("Seven");
         return Expect{{"Row8", nullptr}, {"Row7", nullptr}, {"Seven", r[7]}, {"Row9", r[9]}, {"Row39", r[39]}};
       }},
      {"grandchild renamed",
       [](EngineTest&, GameObject*, auto& r) {
         GameObject* label = r[0]->FindChild("Label");
         label->SetName(std::string("Title"));
         return Expect{{"Row0/Label", nullptr}, {"Row0/Title", label}};
       }},
      {"copied, then the copy renamed",
       [](EngineTest&, GameObject* content, auto& r) {
         GameObject* copy = Instantiate(r[0], &content->transform());
         copy->SetName("Copy");
         return Expect{{"Copy/Label", copy->FindChild("Label")}, {"Row0/Label", r[0]->FindChild("Label")},
                       {"Copy", copy}};
       }},
  };
  for (auto& c : cases) {
    auto* content = GameObject::New("Content");
    std::vector<GameObject*> rows;
    for (int i = 0; i < 40; ++i) rows.push_back(GameObject::New("Row" + std::to_string(i), content));
    GameObject::New("Label", rows[0]);
    for (auto& [path, want] : c.act(*this, content, rows)) {
      Transform* got = content->transform().Find(path);
      // An empty path gives the searched transform itself, so the null in the table is not
      // compared for this entry.
      if (path.empty()) {
        EXPECT_EQ(got, &content->transform()) << c.what << ": empty path";
        continue;
      }
      EXPECT_EQ(got ? got->gameObject() : nullptr, want) << c.what << ": " << path;
    }
    Destroy(content);
    Frame();
  }
}

TEST_F(EngineTest, TagsReadCompareAndCopyAsStrings) {
  auto* g = GameObject::New("g");
  EXPECT_EQ(g->tag, "Untagged");
  std::string fromString = "Player";
  g->tag = fromString;
  EXPECT_TRUE(g->CompareTag("Player"));
  EXPECT_FALSE(g->CompareTag("Play"));
  // Binds the tag to a plain string reference, then joins it to a literal, as callers written for
  // a string member would.
  const std::string& asRef = g->tag;
  EXPECT_EQ(asRef, "Player");
  EXPECT_EQ("tag:" + g->tag, "tag:Player");
  g->tag = std::string_view("Enemy");
  EXPECT_EQ(GameObject::CountActiveWithTag("Enemy"), 1);
  EXPECT_EQ(GameObject::CountActiveWithTag("Player"), 0);
  EXPECT_TRUE(GameObject::FindGameObjectsWithTag("NeverUsedAnywhere").empty());
  auto* copy = Instantiate(g);
  EXPECT_EQ(copy->tag, g->tag);
  // The clone carries the tag and must also be counted under it, giving two.
  EXPECT_EQ(GameObject::CountActiveWithTag("Enemy"), 2);
}

// A delayed call may re-register, cancel or reschedule calls of its own
// component while it runs.
struct Rewirer : Component {
  std::vector<std::string> log;
  Rewirer() {
    // a capture big enough to live on the heap, read after re-registering
    std::string tail(40, 'x');
    RegisterMethod("Tick", [this, tail] {
      // Replaces the handler that is running at this moment. The next line still reads the
      // captured tail, so the old function object must stay alive until the call ends; the
      // expected "first40" comes from its 40 characters.
      RegisterMethod("Tick", [this] { log.push_back("second"); });
      log.push_back("first" + std::to_string(tail.size()));
    });
    RegisterMethod("Stop", [this] {
      log.push_back("stop");
      CancelInvoke("Stop");
    });
  }
};

// Receives calls by name without registering any. The method view is used after the timers behind
// it have been cancelled and reused, so it must not refer to storage that those changes touch.
struct Dispatcher : Component {
  std::vector<std::string> log;
  bool HandleMessage(std::string_view method, const std::any&) override {
    if (method == "AFairlyLongMethodNameOne") {
      CancelInvoke();
      Invoke("AFairlyLongMethodNameTwo", 0);  // takes the slot just freed
    }
    log.emplace_back(method);  // read again after the call changed the timers
    return true;
  }
};

TEST_F(EngineTest, DelayedCallsMayRewireTheirOwnComponent) {
  auto* r = GameObject::New("r")->AddComponent<Rewirer>();
  r->InvokeRepeating("Tick", 0, 0.02f);
  r->InvokeRepeating("Stop", 0, 0.02f);
  Frame(3);
  // The first frame runs the original Tick and then Stop, which cancels its own repetition. The
  // next two frames run only the replacement handler.
  EXPECT_EQ(r->log, (std::vector<std::string>{"first40", "stop", "second", "second"}));
  EXPECT_FALSE(r->IsInvoking("Stop"));
  EXPECT_TRUE(r->IsInvoking("Tick"));

  auto* d = GameObject::New("d")->AddComponent<Dispatcher>();
  d->InvokeRepeating("AFairlyLongMethodNameOne", 0, 0.02f);
  Frame(3);
  // One is logged before Two although Two was scheduled first inside the handler, so a delay of 0
  // still does not run within Invoke. One's repetition was cancelled, so three frames give just
  // two lines.
  EXPECT_EQ(d->log, (std::vector<std::string>{"AFairlyLongMethodNameOne", "AFairlyLongMethodNameTwo"}));
}

// Components of any size and alignment keep their fields while others of the
// same size come and go.
struct alignas(1024) WideComponent : Component {
  char bytes[100] = {};
};
struct HugeComponent : Component {
  int values[300] = {};
};
struct SmallComponent : Component {
  int value = 0;
};

TEST_F(EngineTest, ComponentsOfAnySizeKeepTheirFieldsAndAlignment) {
  auto* g = GameObject::New("g");
  auto* wide = g->AddComponent<WideComponent>();
  EXPECT_EQ(reinterpret_cast<uintptr_t>(wide) % alignof(WideComponent), 0u);
  auto* huge = g->AddComponent<HugeComponent>();
  huge->values[299] = 7;
  std::vector<SmallComponent*> smalls;
  for (int i = 0; i < 200; ++i) {
    smalls.push_back(g->AddComponent<SmallComponent>());
    smalls.back()->value = i;
  }
  // Opens 100 gaps among the small components. The 100 new ones added after the frame hold -1, so
  // if one were placed over a survivor, an odd index would lose its value. The total returns to
  // 200.
  for (int i = 0; i < 200; i += 2) Destroy(smalls[i]);
  Frame();
  for (int i = 0; i < 100; ++i) g->AddComponent<SmallComponent>()->value = -1;
  for (int i = 1; i < 200; i += 2) EXPECT_EQ(smalls[i]->value, i);
  EXPECT_EQ(huge->values[299], 7);
  EXPECT_EQ(g->GetComponents<SmallComponent>().size(), 200u);
}

// Ending a task runs its destructors, which may end a sibling task: hiding
// the owner still ends every task exactly once.
struct Siblings : Component {
  int cleaned[3] = {0, 0, 0};
  int resumed = 0;
  TaskHandle handles[3];
  struct Cleanup {
    Siblings* s;
    int index;
    ~Cleanup() {
      ++s->cleaned[index];
      // May run while the owner is already ending all its tasks, whether task 0 is still alive or
      // has ended before. Stopping it here must neither clean it up twice nor upset that walk.
      if (index == 2) s->StopTask(s->handles[0]);
    }
  };
  Task Wait(int index) {
    Cleanup c{this, index};
    co_await WaitForSeconds(1);
    ++resumed;
  }
};

TEST_F(EngineTest, EndingTasksWhoseCleanupEndsASibling) {
  auto* s = GameObject::New("s")->AddComponent<Siblings>();
  // All three handles are stored before the owner is hidden, so the cleanup of task 2 finds a real
  // handle in slot 0.
  for (int i = 0; i < 3; ++i) s->handles[i] = s->StartTask(s->Wait(i));
  s->gameObject()->SetActive(false);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(s->cleaned[i], 1) << i;
    EXPECT_FALSE(s->IsTaskRunning(s->handles[i])) << i;
  }
  s->gameObject()->SetActive(true);
  // Sixty frames are 1.2 s, longer than the 1 s wait, so a task that survived would have resumed
  // and been counted.
  Frame(60);
  EXPECT_EQ(s->resumed, 0);
}

}  // namespace

namespace {

TEST(SiblingOrder, MovesWithinTheParentAndAmongRoots) {
  // Uses its own engine without the fixture, so g_log is null here and hook components must not be
  // added.
  Engine e;
  auto* parent = GameObject::New("p");
  for (const char* n : {"a", "b", "c"}) GameObject::New(n, parent);
  auto names = [&] {
    std::string s;
    for (int i = 0; i < parent->transform().childCount(); ++i) s += parent->transform().GetChild(i)->gameObject()->name();
    return s;
  };
  parent->FindChild("a")->transform().SetAsLastSibling();  // a leaf: its own child count is 0
  EXPECT_EQ(names(), "bca");
  parent->FindChild("a")->transform().SetAsFirstSibling();
  EXPECT_EQ(names(), "abc");
  parent->FindChild("c")->transform().SetSiblingIndex(1);
  EXPECT_EQ(names(), "acb");
  EXPECT_EQ(parent->FindChild("b")->transform().GetSiblingIndex(), 2);
  EXPECT_EQ(GameObject::Find("p/b"), parent->FindChild("b"));  // the name index follows the moves
  Destroy(parent->FindChild("a"));
  // A step of zero time serves the pending destruction without moving the clock. The remaining
  // siblings close up, so b goes from index 2 to 1.
  e.Step(0);
  EXPECT_EQ(names(), "cb");
  EXPECT_EQ(parent->FindChild("b")->transform().GetSiblingIndex(), 1);
  GameObject::New("d", parent);
  EXPECT_EQ(names(), "cbd");
  auto* other = GameObject::New("q");
  // Created after p, so it starts behind it among the roots; moving it to the front shows that
  // sibling order also works without a parent.
  other->transform().SetAsFirstSibling();
  EXPECT_EQ(e.activeScene()->roots().front().get(), other);
}

}  // namespace
