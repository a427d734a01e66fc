// Component lifecycle order, deferred destruction, weak references and subscriptions.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Event.h"
#include "engine/Prefab.h"
#include "support/HeadlessApp.h"

using namespace engine;
using testing_support::HeadlessApp;

namespace {

using Log = std::vector<std::string>;

// Appends "name:step" to a log it shares with the test. The name is its own rather than the
// element's, so two spies on one element, such as "p" and "late", can be told apart. Shared
// ownership keeps the log alive while components still write to it during teardown.
class Spy : public Component {
 public:
  Spy(std::string name, std::shared_ptr<Log> log) : m_name(std::move(name)), m_log(std::move(log)) {}
  void Awake() override { Add("Awake"); }
  void OnEnable() override { Add("OnEnable"); }
  void Start() override { Add("Start"); }
  void Update(float) override { Add("Update"); }
  void LateUpdate(float) override { Add("LateUpdate"); }
  void OnDisable() override { Add("OnDisable"); }
  void OnDestroy() override { Add("OnDestroy"); }

 private:
  void Add(const char* what) { m_log->push_back(m_name + ":" + what); }
  std::string m_name;
  std::shared_ptr<Log> m_log;
};

// parent (p) with an active child (c) and an inactive child (d).
Prefab SpyTemplate(std::shared_ptr<Log> log) {
  // The lambda captures the log pointer by value, so every tree built from the template writes to
  // the same log, also after this function has returned.
  return Prefab::Of<Spy>([log] {
    auto root = std::make_unique<Element>("p");
    root->AddComponent<Spy>("p", log);
    root->CreateChild("c")->AddComponent<Spy>("c", log);
    Element* d = root->CreateChild("d");
    d->AddComponent<Spy>("d", log);
    // Switched off while the tree is still detached, so attaching a copy gives d neither Awake nor
    // OnEnable.
    d->SetActive(false);
    return root;
  });
}

TEST(EngineLifecycle, ComponentsGoThroughTheirStepsInOrder) {
  auto log = std::make_shared<Log>();
  {
    // The inner scope ends the app before the last expectation, while the log outside it survives
    // to show what teardown called.
    HeadlessApp app;
    Element* p = SpyTemplate(log).Instantiate(app.root());
    ASSERT_NE(p, nullptr);
    EXPECT_NE(p->GetComponent<Spy>(), nullptr);
    Element* d = p->Find("d");
    // Attaching the copy: every Awake, then every OnEnable; the inactive child sleeps.
    EXPECT_EQ(*log, (Log{"p:Awake", "c:Awake", "p:OnEnable", "c:OnEnable"}));
    log->clear();

    app.Step();
    // Start is not a pass of its own: each component gets it right before its first Update, so p
    // has already updated when c starts. LateUpdate is a second pass, after the last Update.
    EXPECT_EQ(*log, (Log{"p:Start", "p:Update", "c:Start", "c:Update", "p:LateUpdate", "c:LateUpdate"}));
    log->clear();

    d->SetActive(true);  // first activation wakes it
    EXPECT_EQ(*log, (Log{"d:Awake", "d:OnEnable"}));
    log->clear();
    app.Step();
    // Only d is new to the loop, so it alone gets Start, in its place in tree order after p and c.
    EXPECT_EQ(*log, (Log{"p:Update", "c:Update", "d:Start", "d:Update", "p:LateUpdate", "c:LateUpdate",
                         "d:LateUpdate"}));
    log->clear();

    // The call itself reaches down the tree: the OnDisable entries are there before any step, also
    // for children whose own active flag stays set.
    p->SetActive(false);
    EXPECT_EQ(*log, (Log{"p:OnDisable", "c:OnDisable", "d:OnDisable"}));
    log->clear();
    app.Step();
    EXPECT_TRUE(log->empty());
    p->SetActive(true);  // no second Awake or Start
    app.Step();
    EXPECT_EQ(*log, (Log{"p:OnEnable", "c:OnEnable", "d:OnEnable", "p:Update", "c:Update", "d:Update",
                         "p:LateUpdate", "c:LateUpdate", "d:LateUpdate"}));
    log->clear();

    // A component added to a live element wakes at once and starts at the next update.
    auto* late = p->AddComponent<Spy>("late", log);
    EXPECT_EQ(*log, (Log{"late:Awake", "late:OnEnable"}));
    log->clear();
    // Switched off and on before its first frame: the toggle repeats OnDisable and OnEnable but
    // not Awake.
    late->SetEnabled(false);
    late->SetEnabled(true);
    EXPECT_EQ(*log, (Log{"late:OnDisable", "late:OnEnable"}));
    log->clear();

    // Destruction waits for the end of the frame; parents go before children.
    Ref<Element> ref(p);
    Ref<Spy> spyRef(late);
    p->Destroy();
    p->Destroy();  // harmless
    EXPECT_TRUE(ref);
    EXPECT_TRUE(log->empty());
    app.Step();
    // The whole subtree is disabled before the first OnDestroy, and an element's components go in
    // the order they were added. "late" was destroyed before its first frame, so it never gets
    // Start or Update.
    EXPECT_EQ(*log, (Log{"p:OnDisable", "late:OnDisable", "c:OnDisable", "d:OnDisable", "p:OnDestroy",
                         "late:OnDestroy", "c:OnDestroy", "d:OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(spyRef);
    EXPECT_EQ(app.root()->childCount(), 0);
    log->clear();

    // The engine's end takes the remaining tree through OnDisable and OnDestroy.
    SpyTemplate(log).Instantiate(app.root());
    log->clear();
  }
  // In this fresh copy d was never activated, so it has no OnDisable. It still gets OnDestroy,
  // which therefore must not rely on Awake having run.
  EXPECT_EQ(*log, (Log{"p:OnDisable", "c:OnDisable", "p:OnDestroy", "c:OnDestroy", "d:OnDestroy"}));
}

TEST(EngineLifecycle, ComponentsAddedDuringUpdateStartNextFrame) {
  auto log = std::make_shared<Log>();
  HeadlessApp app;
  struct Adder : Component {
    std::shared_ptr<Log> log;
    bool added = false;
    void Update(float) override {
      // Update runs again in the second step; without this guard another spy would be added and
      // its entries would spoil the expected log.
      if (added) return;
      added = true;
      element()->AddComponent<Spy>("new", log);
    }
  };
  auto* adder = app.root()->CreateChild("a")->AddComponent<Adder>();
  // Setting the field after AddComponent is early enough, because Update first runs in the step
  // below.
  adder->log = log;
  app.Step();
  EXPECT_EQ(*log, (Log{"new:Awake", "new:OnEnable"}));  // no LateUpdate before its Start
  log->clear();
  app.Step();
  EXPECT_EQ(*log, (Log{"new:Start", "new:Update", "new:LateUpdate"}));
}

// The frame loop stops calling what a component does not override, but every component still
// starts, and one that overrides only Update or only LateUpdate gets it every frame, also after
// the tree changed and after it was switched off and on.
TEST(EngineLifecycle, EachComponentGetsTheFrameCallsItOverrides) {
  struct Counts {
    int starts = 0, updates = 0, lateUpdates = 0;
  };
  // The derived types inherit this Start, so a missed start shows in their counters too. Start
  // writes through n, which must be set before the first step after the component is added.
  struct Quiet : Component {
    Counts* n = nullptr;
    void Start() override { ++n->starts; }
  };
  struct UpdateOnly : Quiet {
    void Update(float) override { ++n->updates; }
  };
  struct LateOnly : Quiet {
    void LateUpdate(float) override { ++n->lateUpdates; }
  };
  HeadlessApp app;
  Counts quiet, update, late;
  Element* e = app.root()->CreateChild("e");
  e->AddComponent<Quiet>()->n = &quiet;
  e->AddComponent<UpdateOnly>()->n = &update;
  auto* lateOnly = e->AddComponent<LateOnly>();
  lateOnly->n = &late;
  app.Step(3);
  e->CreateChild("more");  // the frame's list is taken anew
  app.Step(2);
  lateOnly->SetEnabled(false);
  app.Step();
  lateOnly->SetEnabled(true);
  app.Step();
  Counts added;
  e->AddComponent<Quiet>()->n = &added;
  app.Step();
  EXPECT_EQ(quiet.starts, 1);
  EXPECT_EQ(added.starts, 1);
  EXPECT_EQ(update.starts, 1);
  // Steps add up to 3 + 2 + 1 + 1 + 1 = 8. The LateUpdate counter below stays one short, at 7, for
  // the single step taken while that component was off.
  EXPECT_EQ(update.updates, 8);
  EXPECT_EQ(late.starts, 1);
  EXPECT_EQ(late.lateUpdates, 7);
}

TEST(EngineLifecycle, DestroyedComponentsStopUpdatingAndLeaveTheElement) {
  auto log = std::make_shared<Log>();
  HeadlessApp app;
  Element* e = app.root()->CreateChild("e");
  auto* a = e->AddComponent<Spy>("a", log);
  e->AddComponent<Spy>("b", log);
  app.Step();
  log->clear();
  Ref<Spy> ra(a);
  a->Destroy();
  // Destroy only flags the component; it stays in the element's list until the step has run.
  EXPECT_EQ(e->components().size(), 2u);
  app.Step();
  // Flagged components skip the rest of the frame; removal comes at its end.
  EXPECT_EQ(*log, (Log{"b:Update", "b:LateUpdate", "a:OnDisable", "a:OnDestroy"}));
  EXPECT_FALSE(ra);
  EXPECT_EQ(e->components().size(), 1u);
}

TEST(EngineLifecycle, DestroyingChildAndParentInOneFrameDestroysEachOnce) {
  auto log = std::make_shared<Log>();
  HeadlessApp app;
  Element* parent = app.root()->CreateChild("parent");
  parent->AddComponent<Spy>("parent", log);
  Element* child = parent->CreateChild("child");
  child->AddComponent<Spy>("child", log);
  child->Destroy();
  parent->Destroy();
  // Drops the entries from waking the two spies, leaving only what the steps write.
  log->clear();
  // The second step would expose a destroy request left over from the first, as another OnDestroy
  // entry.
  app.Step(2);
  EXPECT_EQ(std::count(log->begin(), log->end(), "child:OnDestroy"), 1);
  EXPECT_EQ(std::count(log->begin(), log->end(), "parent:OnDestroy"), 1);
  EXPECT_EQ(app.root()->childCount(), 0);
}

TEST(EngineLifecycle, OnDestroyMayDestroyMore) {
  auto log = std::make_shared<Log>();
  HeadlessApp app;
  struct Chain : Component {
    Ref<Element> next;
    void OnDestroy() override {
      // The weak reference turns false once its element is gone, so a target that was destroyed
      // first is skipped.
      if (next) next->Destroy();
    }
  };
  Element* a = app.root()->CreateChild("a");
  Element* b = app.root()->CreateChild("b");
  b->AddComponent<Spy>("b", log);
  a->AddComponent<Chain>()->next = b;
  a->Destroy();
  // One step must take both: b is only marked while a is being destroyed, yet it goes in the same
  // frame.
  app.Step();
  EXPECT_EQ(app.root()->childCount(), 0);
  EXPECT_EQ(log->back(), "b:OnDestroy");
}

TEST(EngineLifecycle, ASubscriptionEndsWithItsSubscriber) {
  HeadlessApp app;
  Event<int> changed;
  struct Listener : Component {
    std::vector<int> seen;
    Subscription sub;
  };
  auto* listener = app.root()->CreateChild("listener")->AddComponent<Listener>();
  // The callback holds a plain pointer into the listener, valid only while the listener lives.
  // Keeping the subscription as a member of that listener ties the two lifetimes together.
  std::vector<int>* seen = &listener->seen;
  listener->sub = changed.Subscribe([seen](int v) { seen->push_back(v); });
  changed.Invoke(1);
  EXPECT_EQ(*seen, (std::vector<int>{1}));
  listener->element()->Destroy();
  changed.Invoke(2);  // still alive until the frame ends
  EXPECT_EQ(*seen, (std::vector<int>{1, 2}));
  EXPECT_EQ(changed.ListenerCount(), 1);
  app.Step();
  EXPECT_EQ(changed.ListenerCount(), 0);
  changed.Invoke(3);  // would write into freed memory if still subscribed
}

TEST(EngineLifecycle, ReparentingIntoAnInactiveBranchDisables) {
  auto log = std::make_shared<Log>();
  HeadlessApp app;
  Element* hidden = app.root()->CreateChild("hidden");
  hidden->SetActive(false);
  Element* e = app.root()->CreateChild("e");
  e->AddComponent<Spy>("e", log);
  log->clear();
  // The element's own active flag is untouched; the inactive parent alone disables it, at once and
  // without a step.
  e->SetParent(hidden);
  EXPECT_EQ(*log, (Log{"e:OnDisable"}));
  e->SetParent(app.root());
  // The log was not cleared, so the first entry is from the earlier move. Moving back adds only
  // OnEnable, with no second Awake.
  EXPECT_EQ(*log, (Log{"e:OnDisable", "e:OnEnable"}));
}

TEST(EngineLifecycle, DetachedTreesStaySilentUntilAttached) {
  auto log = std::make_shared<Log>();
  HeadlessApp app;
  auto tree = std::make_unique<Element>("tree");
  tree->AddComponent<Spy>("t", log);
  app.Step();
  EXPECT_TRUE(log->empty());
  // The tree hands over its ownership here, and its components wake inside this call, with no step
  // needed.
  app.root()->AddChild(std::move(tree));
  EXPECT_EQ(*log, (Log{"t:Awake", "t:OnEnable"}));
}

TEST(EngineLifecycle, DestroyWithoutAnEngineDeletesAtOnce) {
  auto parent = std::make_unique<Element>("parent");
  Element* child = parent->CreateChild("child");
  Ref<Element> ref(child);
  // No app exists in this test, so there is no frame end to wait for. The child is gone when the
  // call returns, its raw pointer must not be used again, and the parent has already dropped it.
  child->Destroy();
  EXPECT_FALSE(ref);
  EXPECT_EQ(parent->childCount(), 0);
}

}  // namespace
