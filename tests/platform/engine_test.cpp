/*
 * Checks when the engine calls component hooks, frees destroyed objects, runs delayed calls and
 * advances time. Recorder components append each hook to a shared journal, and the tests compare
 * it with the expected sequence. Destroying has two stages: hooks run and references empty at
 * once, while the memory lives on until a frame ends. Several tests clear the journal after setup
 * so that it holds just the calls under test.
 */
#include "platform/scene/engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/scene/component_registry.h"
#include "platform/scene/time.h"

namespace {

// Shared by all recorders, so the order between different objects shows too; the fixture clears it
// before each test.
std::vector<std::string> journal;

class Recorder : public Component {
 public:
  std::string tag;
  // Set by the destructor, which tells freeing apart from OnDestroy. The bool pointed to must
  // outlive the component.
  bool* freed = nullptr;
  ~Recorder() override {
    if (freed) *freed = true;
  }
  void Ping() { journal.push_back(tag + ".Ping"); }

 protected:
  void Awake() override { journal.push_back(tag + ".Awake"); }
  void OnEnable() override { journal.push_back(tag + ".OnEnable"); }
  void Start() override { journal.push_back(tag + ".Start"); }
  void Update() override { journal.push_back(tag + ".Update"); }
  void OnDisable() override { journal.push_back(tag + ".OnDisable"); }
  void OnDestroy() override { journal.push_back(tag + ".OnDestroy"); }
};

// A separate type because the execution order is registered per type, not per component.
class Early : public Recorder {};

// Destroys its targets from inside Update, as game code does.
class Destroyer : public Component {
 public:
  std::vector<SceneObject*> targets;

 protected:
  void Update() override {
    for (SceneObject* t : targets) t->Destroy();
    // Keeps a later Update from using pointers that have been freed. When the host is among the
    // targets, this line runs on an already destroyed component, which works because freeing waits
    // for the end of the frame.
    targets.clear();
  }
};

// Registered during static initialisation, before any test runs. The op entry is what lets Invoke
// find Ping by its name.
const auto recorderType = ComponentRegistry::Define<Recorder>("TestRecorder").op("Ping", &Recorder::Ping);
const auto earlyType = ComponentRegistry::Define<Early>("TestEarly").order(-100);

// The tag is set after AddComponent, so on an active object Awake and OnEnable are recorded with
// an empty tag.
Recorder* AddRecorder(SceneObject* o, std::string tag) {
  auto* r = o->AddComponent<Recorder>();
  r->tag = std::move(tag);
  return r;
}

class EngineTest : public testing::Test {
 protected:
  void SetUp() override { journal.clear(); }
  Engine engine;
};

}  // namespace

TEST_F(EngineTest, LifecycleRunsInOrder) {
  SceneObject* o = engine.CreateObject("o");
  auto* r = o->AddComponent<Recorder>();
  r->tag = "r";  // Awake ran before the tag was set: it ran at AddComponent
  engine.Frame(0.016f);
  engine.Frame(0.016f);
  // No frame follows: OnDisable and OnDestroy run inside Destroy itself.
  o->Destroy();
  EXPECT_EQ(journal, (std::vector<std::string>{".Awake", ".OnEnable", "r.Start", "r.Update", "r.Update", "r.OnDisable",
                                               "r.OnDestroy"}));
}

TEST_F(EngineTest, InactiveObjectsWaitForActivation) {
  SceneObject* o = engine.CreateObject("o");
  o->SetActive(false);
  // Awake waits for the first activation on an inactive object, so here it is recorded with its
  // tag.
  AddRecorder(o, "r");
  engine.Frame(0.016f);
  EXPECT_TRUE(journal.empty());
  o->SetActive(true);
  engine.Frame(0.016f);
  EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update"}));
  journal.clear();
  o->SetActive(false);
  engine.Frame(0.016f);
  EXPECT_EQ(journal, (std::vector<std::string>{"r.OnDisable"}));
}

TEST_F(EngineTest, ExecutionOrderPutsEarlyTypesFirst) {
  SceneObject* o = engine.CreateObject("o");
  AddRecorder(o, "late");
  auto* e = o->AddComponent<Early>();
  e->tag = "early";
  journal.clear();
  engine.Frame(0.016f);
  // The order of -100 beats the order of adding, and both Start calls come before the first
  // Update.
  EXPECT_EQ(journal, (std::vector<std::string>{"early.Start", "late.Start", "early.Update", "late.Update"}));
}

TEST_F(EngineTest, DestroyEmptiesReferencesAtOnceAndFreesAtFrameEnd) {
  SceneObject* parent = engine.CreateObject("parent");
  SceneObject* child = engine.CreateObject("child", parent);
  bool freed = false;
  Recorder* r = AddRecorder(child, "r");
  r->freed = &freed;
  Ref<SceneObject> childRef(child);
  Ref<Recorder> componentRef(r);

  // Destroying the parent takes the child and its components along.
  parent->Destroy();
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(componentRef);
  EXPECT_FALSE(freed);  // raw pointers on the stack stay valid until the frame ends
  EXPECT_EQ(child->name, "child");
  engine.Frame(0.016f);
  EXPECT_TRUE(freed);
  EXPECT_EQ(engine.pendingFreeCount(), 0u);
}

TEST_F(EngineTest, DestroyingDuringUpdateSkipsTheDestroyed) {
  SceneObject* host = engine.CreateObject("host");
  auto* destroyer = host->AddComponent<Destroyer>();
  SceneObject* victim = engine.CreateObject("victim");
  AddRecorder(victim, "victim");
  engine.Frame(0.016f);  // everything started
  journal.clear();
  // The host was created first, so its Update destroys the victim before the victim's own turn,
  // and no victim.Update is recorded.
  destroyer->targets = {victim, host};  // the destroyer also destroys itself
  engine.Frame(0.016f);
  EXPECT_EQ(journal, (std::vector<std::string>{"victim.OnDisable", "victim.OnDestroy"}));
  engine.Frame(0.016f);
  EXPECT_EQ(engine.rootObjects().size(), 0u);
}

TEST_F(EngineTest, DestroyInsideOnDestroyIsHarmless) {
  SceneObject* a = engine.CreateObject("a");
  SceneObject* b = engine.CreateObject("b", a);
  struct SelfDestroyer : Component {
    // Calls Destroy again on an object whose destruction is already under way; this must neither
    // recurse without end nor free it twice.
    void OnDestroy() override { sceneObject().Destroy(); }
  };
  b->AddComponent<SelfDestroyer>();
  a->Destroy();
  engine.Frame(0.016f);
  EXPECT_EQ(engine.rootObjects().size(), 0u);
}

TEST_F(EngineTest, InvokeCallsByNameAfterTheDelay) {
  // Each frame now counts as 0.1 s whatever is passed to Frame. The delay of 0.25 s is still
  // pending at 0.2 s and runs at 0.3 s, in the third frame.
  engine.ForceFixedDeltaTime(0.1f);
  SceneObject* o = engine.CreateObject("o");
  Recorder* r = AddRecorder(o, "r");
  engine.Frame(0);
  journal.clear();
  r->Invoke("Ping", 0.25f);
  EXPECT_TRUE(r->IsInvoking("Ping"));
  engine.Frame(0);
  engine.Frame(0);
  EXPECT_TRUE(r->IsInvoking("Ping"));
  engine.Frame(0);
  EXPECT_FALSE(r->IsInvoking("Ping"));
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.Ping"), 1);
}

TEST_F(EngineTest, InvokeOnADestroyedComponentNeverRuns) {
  SceneObject* o = engine.CreateObject("o");
  Recorder* r = AddRecorder(o, "r");
  // With no delay both calls would be due in the next frame; one is cancelled by name, the other
  // dropped because its object is destroyed.
  r->Invoke("Ping", 0);
  r->CancelInvoke("Ping");
  Recorder* s = AddRecorder(engine.CreateObject("p"), "s");
  s->Invoke("Ping", 0);
  s->sceneObject().Destroy();
  journal.clear();
  engine.Frame(0.016f);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.Ping"), 0);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "s.Ping"), 0);
}

TEST_F(EngineTest, UnknownInvokeIsRefused) {
  Recorder* r = AddRecorder(engine.CreateObject("o"), "r");
  // The name is not registered for the type, so nothing is scheduled and nothing is thrown.
  r->Invoke("NoSuchOperation", 0);
  EXPECT_FALSE(r->IsInvoking("NoSuchOperation"));
}

TEST_F(EngineTest, ClearSceneKeepsObjectsKeptAcrossScenes) {
  SceneObject* kept = engine.CreateObject("kept");
  engine.KeepAcrossScenes(kept);
  Ref<SceneObject> gone(engine.CreateObject("gone"));
  engine.ClearScene();
  EXPECT_FALSE(gone);
  EXPECT_EQ(engine.FindInScene("kept"), kept);
}

TEST_F(EngineTest, FixedStepAndClampedDelta) {
  // A five-second frame is cut to the maximum delta; the forced step below then replaces the
  // measured time altogether.
  engine.Frame(5.0f);
  EXPECT_FLOAT_EQ(Time::deltaTime, Time::maximumDeltaTime);
  engine.ForceFixedDeltaTime(0.02f);
  engine.Frame(1.0f);
  EXPECT_FLOAT_EQ(Time::deltaTime, 0.02f);
  // The counter is static, so the value 2 also needs it to start afresh for this engine.
  EXPECT_EQ(Time::frameCount, 2);
}
