#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"

using namespace engine;

namespace {

std::vector<std::string>* g_log = nullptr;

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

struct Plain : Component {};

struct EngineTest : ::testing::Test {
  std::vector<std::string> log;
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  void SetUp() override { g_log = &log; }
  void TearDown() override {
    engine.reset();
    g_log = nullptr;
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine->Step(0.02);
  }
  Hooks* Make(const std::string& name, GameObject* parent = nullptr) {
    auto* g = GameObject::New(name, parent);
    auto* h = g->AddComponent<Hooks>();
    h->tag = name;
    return h;
  }
};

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
    engine = std::make_unique<Engine>();
    auto* h = GameObject::New("a")->AddComponent<Hooks>();
    h->tag = "a";
    log.clear();
    c.act(*this, h);
    EXPECT_EQ(log, c.expect) << c.what;
  }
}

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
  Frame();
  // The late object woke at once (with an empty tag), but no Start/Update yet.
  for (auto& l : log) EXPECT_EQ(l.find("late."), std::string::npos) << l;
  log.clear();
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"late.Start", "late.Update", "late.LateUpdate"}));
}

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

struct Counter : Component {
  int delays = 0;
  void Awake() override {
    RegisterMethod("Delay", [this] { ++delays; });
  }
};

TEST_F(EngineTest, DelayedCallsByName) {
  auto* c = GameObject::New("c")->AddComponent<Counter>();
  c->Invoke("Delay", 0.1f);
  c->Invoke("Delay", 0.1f);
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
  Frame(6);
  EXPECT_EQ(c->delays, 3);
  Time::SetTimeScale(0);
  Frame(50);
  EXPECT_EQ(c->delays, 3);
  Time::SetTimeScale(1);
  Destroy(c->gameObject());
  Frame(50);
}

struct TaskOwner : Component {
  int steps = 0;
  bool cleaned = false;
  int updates = 0;
  void Update() override { ++updates; }
  struct Cleanup {
    bool* flag;
    ~Cleanup() { *flag = true; }
  };
  Task Waits(double s) {
    Cleanup c{&cleaned};
    ++steps;
    co_await WaitForSeconds(s);
    ++steps;
  }
  Task Nested() {
    co_await Waits(0.1);
    ++steps;
  }
};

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

TEST_F(EngineTest, TaskStartedOnHiddenObjectNeverRuns) {
  auto* o = GameObject::New("o")->AddComponent<TaskOwner>();
  o->gameObject()->SetActive(false);
  auto h = o->StartTask(o->Waits(0));
  EXPECT_FALSE(h);
  EXPECT_EQ(o->steps, 0);
  EXPECT_FALSE(o->cleaned);  // the body never began
}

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

TEST_F(EngineTest, NestedTaskRunsInsideCallerAndEndsWithIt) {
  auto* o = GameObject::New("o")->AddComponent<TaskOwner>();
  o->StartTask(o->Nested());
  Frame(6);
  EXPECT_EQ(o->steps, 3);
  auto* o2 = GameObject::New("o2")->AddComponent<TaskOwner>();
  o2->StartTask(o2->Nested());
  Destroy(o2->gameObject());
  Frame(20);
  EXPECT_EQ(o2->steps, 1);
  EXPECT_TRUE(o2->cleaned);
}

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
  Frame(3);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "B");
  EXPECT_NE(GameObject::Find("b"), nullptr);
  EXPECT_EQ(GameObject::Find("l"), nullptr);
  SceneManager::LoadScene("nope");  // logs, changes nothing
  Frame();
  EXPECT_EQ(SceneManager::ActiveSceneName(), "B");
}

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

struct Row : Component {
  Ref<GameObject> label;
  int runtime = 0;
};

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
  EXPECT_EQ(copy->name, "row");
  EXPECT_EQ(rc->label.get(), copy->FindChild("txt_name"));
  EXPECT_NE(rc->label.get(), label);
  EXPECT_EQ(content->transform().childCount(), 1);
}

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

}  // namespace
