/*
 * Runs the frame and manages the lives of objects and components, from creation and cloning to
 * destruction and scene loads. Registration enters them in flat lists that the frame loops and
 * lookups walk, and start hooks wait in a queue. Destroying only marks; destroyQueued later runs
 * the hooks, unlinks and frees. A creation batch holds back the create and enable hooks until the
 * outermost batch closes, so they see finished objects. Scene loads are recorded and applied at
 * the start of a frame, except for loadSceneNow.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"

namespace engine {
World::World() = default;

// Clears while the members still exist, because disable and destruction hooks can call back into
// the world and its scheduler.
World::~World() {
  clear();
}

// ---------------------------------------------------------------------------------------------------------
// The frame, in this order:
//  1. apply a pending scene load;
//  2. first-start hooks of components that have not started;
//  3. the physics steps due; each: every enabled component's step hook, one simulation step of the fixed
//     length, then that step's trigger and collision callbacks;
//  4. input and pointer events to the UI;
//  5. every enabled component's frame hook (after the start hooks of components created since step 2);
//  6. delayed calls that have come due, in due order, then in the order they were scheduled;
//  7. routines whose wait is over;
//  8. tweens (world tweens on game time, UI tweens on the unscaled clock);
//  9. every enabled component's late hook;
// 10. animation and particles;
// 11. drawing;
// 12. end of frame: objects destroyed during the frame go now (disable hook, destruction hook).
// ---------------------------------------------------------------------------------------------------------
void World::frame(float unscaledDelta) {
  clock_.beginFrame(unscaledDelta);

  applyPendingLoad();
  runStarts();

  while (clock_.beginStep()) {
    // The count is fixed before the loop, so a component added by a hook waits for the next step.
    // Indexing keeps working when that addition reallocates the vector.
    for (std::size_t i = 0, n = stepHooks_.size(); i < n; ++i) {
      Component* c = stepHooks_[i];
      // live_ drops a component as soon as it is disabled; started_ holds back one enabled since
      // the last runStarts, so no step comes before its onStart.
      if (c->live_ && c->started_) c->onStep();
    }
    if (stages_.physics) {
      stages_.physics->simulate(clock_.fixedDeltaTime());
      stages_.physics->deliverContacts();
    }
    clock_.endStep();
  }

  if (stages_.pointerEvents) stages_.pointerEvents->runStage(clock_.deltaTime(), clock_.unscaledDeltaTime());

  runStarts();
  for (std::size_t i = 0, n = frameHooks_.size(); i < n; ++i) {
    Component* c = frameHooks_[i];
    if (c->live_ && c->started_) c->onFrame();
  }

  scheduler_.runDueCalls();
  scheduler_.resumeRoutines();

  if (stages_.tweens) stages_.tweens->runStage(clock_.deltaTime(), clock_.unscaledDeltaTime());

  for (std::size_t i = 0, n = lateHooks_.size(); i < n; ++i) {
    Component* c = lateHooks_[i];
    if (c->live_ && c->started_) c->onLateFrame();
  }

  if (stages_.animation) stages_.animation->runStage(clock_.deltaTime(), clock_.unscaledDeltaTime());
  if (stages_.drawing) stages_.drawing->runStage(clock_.deltaTime(), clock_.unscaledDeltaTime());

  destroyQueued();
}

// --- objects ---------------------------------------------------------------------------------------------

SceneObject& World::createObject(std::string name, SceneObject* parent) {
  auto obj = std::make_unique<SceneObject>(*this, std::move(name));
  SceneObject& ref = *obj;
  owned_.push_back(std::move(obj));
  registerObject(&ref);
  // keepWorld is false, so the new object keeps its identity local pose and sits exactly on its
  // parent.
  if (parent) ref.transform().setParent(&parent->transform(), false);
  return ref;
}

void World::registerObject(SceneObject* o) {
  o->id_ = nextId_++;
  objects_.push_back(o);
  if (batchDepth_ > 0) batchObjects_.push_back(o);
}

void World::registerComponent(Component* c) {
  components_.push_back(c);
  // The hook mask is read once, here, and decides which frame loops will visit the component.
  const unsigned hooks = c->hooks();
  if (hooks & Component::StepHook) stepHooks_.push_back(c);
  if (hooks & Component::FrameHook) frameHooks_.push_back(c);
  if (hooks & Component::LateFrameHook) lateHooks_.push_back(c);
  ++componentSetVersion_;
  // Comes after the lists are filled, so components added by its hooks line up behind this one.
  bringToLife(*c);
}

// Can be called repeatedly: created_ and live_ let each hook through only when it is due. On an
// inactive object neither hook runs.
void World::bringToLife(Component& c) {
  // Only the last entry is compared, so an object can be listed twice; on the second visit
  // created_ and live_ stop the hooks from repeating.
  if (batchDepth_ > 0) {
    // The batch brings it to life when it closes, also on an object made before the batch began.
    if (batchObjects_.empty() || batchObjects_.back() != &c.object()) batchObjects_.push_back(&c.object());
    return;
  }
  SceneObject& o = c.object();
  if (o.destroyQueued_ || c.destroyQueued_ || !o.activeInHierarchy()) return;
  if (!c.created_) {
    c.created_ = true;
    c.onCreate();
  }
  // Checked again because onCreate may have deactivated the object, destroyed the component or
  // already enabled it.
  if (c.enabled_ && !c.live_ && o.activeInHierarchy() && !c.destroyQueued_) enableHooks(c);
}

void World::enableHooks(Component& c) {
  // Set before onEnable, so a component that is disabled from within that hook still gets its
  // onDisable. runStarts then skips the start queued below.
  c.live_ = true;
  c.onEnable();
  queueStart(c);
}

void World::disableHooks(Component& c, bool objectDeactivated) {
  // Pairs each onDisable with an earlier onEnable.
  if (!c.live_) return;
  c.live_ = false;
  c.onDisable();
  // Routines stop when the object goes inactive or is destroyed; disabling just the component
  // leaves them running.
  if (objectDeactivated) scheduler_.stopAll(c);
}

void World::queueStart(Component& c) {
  // onStart runs once in a component's life, and startQueued_ keeps it from being queued twice by
  // a quick disable and enable.
  if (c.started_ || c.startQueued_) return;
  c.startQueued_ = true;
  startQueue_.push_back(&c);
}

void World::runStarts() {
  if (startQueue_.empty()) return;
  std::vector<Component*> batch;
  // Swapped out so that components enabled by these hooks collect in an empty queue for the next
  // runStarts, and the loop's vector does not change under it.
  batch.swap(startQueue_);
  for (Component* c : batch) {
    // Cleared even when the component is skipped below, or queueStart would refuse it when it is
    // enabled again.
    c->startQueued_ = false;
    if (c->destroyQueued_ || c->started_) continue;
    if (!c->live_) continue;  // queued again when it is next enabled
    c->started_ = true;
    c->onStart();
  }
}

World::CreationBatch::CreationBatch(World& w) : world_(w) {
  ++world_.batchDepth_;
}
World::CreationBatch::~CreationBatch() {
  // Batches nest, and only the outermost one brings objects to life.
  if (--world_.batchDepth_ == 0) world_.flushCreationBatch();
}

void World::flushCreationBatch() {
  std::vector<SceneObject*> batch;
  // The depth is already zero, so objects created by the hooks below come to life at once. A hook
  // that opens its own batch fills and flushes the emptied list, not the one walked here.
  batch.swap(batchObjects_);
  for (SceneObject* o : batch) {
    // Components can be added while hooks run; index the live vector.
    for (std::size_t i = 0; i < o->components_.size(); ++i) bringToLife(*o->components_[i]);
  }
}

namespace {
// The clone map holds objects and components behind one untyped pointer, so each entry carries the
// function that casts it back. The stored pointer must have exactly the type used in that cast.
LifeToken objectToken(const void* o) {
  return static_cast<const SceneObject*>(o)->lifeToken();
}
LifeToken componentToken(const void* c) {
  return static_cast<const Component*>(c)->lifeToken();
}

// Copies one object tree into `world`, recording old -> new pointers.
SceneObject& copyTree(World& world, const SceneObject& src, SceneObject* parent, detail::CloneMap& map,
                      std::vector<std::pair<const Component*, SceneObject*>>& pending) {
  SceneObject& dst = world.createObject(src.name(), nullptr);
  map.targets[&src] = {&dst, &objectToken};
  dst.setTag(src.tag());
  dst.setLayer(src.layer());
  dst.setActive(src.activeSelf());
  dst.transform().setLocalPosition(src.transform().localPosition());
  dst.transform().setLocalRotation(src.transform().localRotation());
  dst.transform().setLocalScale(src.transform().localScale());
  if (parent) dst.transform().setParent(&parent->transform(), false);
  // Components are only noted here and cloned once the whole tree of objects exists. Those already
  // marked for destruction are left out.
  for (auto& c : src.components())
    if (!c->destroyQueued()) pending.emplace_back(c.get(), &dst);
  for (Transform* child : src.transform().children()) copyTree(world, child->object(), &dst, map, pending);
  return dst;
}
}  // namespace

SceneObject& World::instantiate(const SceneObject& original, SceneObject* parent) {
  // Holds back the hooks of the copy until its components are attached and its references
  // remapped.
  CreationBatch batch(*this);
  detail::CloneMap map;
  std::vector<std::pair<const Component*, SceneObject*>> pending;
  SceneObject& root = copyTree(*this, original, nullptr, map, pending);
  root.setName(original.name() + "(Clone)");
  // Parented after the copying, so a parent inside the original tree does not make copyTree walk
  // into its own copy.
  if (parent) root.transform().setParent(&parent->transform(), false);

  std::vector<detail::TrackedRef> tracked;
  // References recorded while the components are cloned land in this list.
  detail::cloneTracking() = &tracked;
  for (auto& [srcComp, dstObj] : pending) {
    std::unique_ptr<Component> copy = srcComp->clone();
    map.targets[srcComp] = {copy.get(), &componentToken};
    dstObj->attach(std::move(copy));
  }
  // Remapping waits for the end of the loop, since a component may refer to one cloned after it
  // and the map must hold both.
  detail::cloneTracking() = nullptr;
  for (const detail::TrackedRef& r : tracked) r.remap(r.ref, map);
  return root;
}

SceneObject& World::instantiate(const SceneObject& original, const glm::vec3& position,
                                const glm::quat& rotation, SceneObject* parent) {
  // Keeps the inner instantiate from flushing, so onCreate already sees the position and rotation
  // set below.
  CreationBatch batch(*this);
  SceneObject& o = instantiate(original, parent);
  o.transform().setPosition(position);
  o.transform().setRotation(rotation);
  return o;
}

// Marks the object, its components and everything below it. Lookups skip a marked object at once,
// but a live component keeps getting its frame hooks until destroyQueued disables it.
void World::markDestroyed(SceneObject& o) {
  if (o.destroyQueued_) return;
  o.destroyQueued_ = true;
  for (auto& c : o.components_) c->destroyQueued_ = true;
  for (Transform* child : o.transform().children()) markDestroyed(child->object());
}

void World::destroy(SceneObject& o) {
  markDestroyed(o);
  destroyPending_ = true;
}

void World::destroy(Component& c) {
  c.destroyQueued_ = true;
  destroyPending_ = true;
}

void World::destroyAfter(SceneObject& o, float delaySeconds) {
  // A tiny component carries the timer so that it dies with the object like every delayed call.
  struct DestroyTimer : ComponentOf<DestroyTimer> {
    bool receive(std::string_view op, const Value&) override {
      if (op != "destroy") return false;
      // Only marks the object, so it lasts until the end of the frame in which the call comes due.
      world().destroy(object());
      return true;
    }
  };
  DestroyTimer& t = o.addComponent<DestroyTimer>();
  scheduler_.callLater(t, "destroy", delaySeconds);
}

void World::keepAcrossLoads(SceneObject& o) {
  // The mark goes on the root because applyLoad looks at roots only; on a child it would have no
  // effect.
  o.transform().root().object().survivesLoads_ = true;
}

void World::destroyQueued(std::size_t expected) {
  while (destroyPending_) {
    // Cleared first, so a destroy from one of the hooks below raises it again and brings another
    // pass.
    destroyPending_ = false;
    // What is reaped in this pass is fixed first: hooks below may destroy more, which waits for the next
    // pass.
    std::vector<Component*> lone;
    std::vector<SceneObject*> doomed;
    // The expected count is just a capacity hint for the first pass; later passes reserve nothing.
    doomed.reserve(std::exchange(expected, 0));
    for (SceneObject* o : objects_) {
      if (o->destroyQueued_) {
        // reap_ fixes what this pass frees. An object marked by a hook below has destroyQueued_
        // but not reap_, and stays whole until the next pass.
        o->reap_ = true;
        doomed.push_back(o);
        for (auto& c : o->components_) c->reap_ = true;
        continue;
      }
      for (auto& c : o->components_)
        if (c->destroyQueued_) {
          c->reap_ = true;
          lone.push_back(c.get());
        }
    }
    if (doomed.empty() && lone.empty()) break;
    // Every disable hook runs before the first destruction hook, and nothing is freed until both
    // rounds are over, so hooks can still reach other doomed objects.
    for (Component* c : lone) disableHooks(*c, true);
    for (SceneObject* o : doomed)
      for (auto& c : o->components_) disableHooks(*c, true);
    // A component that never had its onCreate, such as one on an object that was never active,
    // gets no onDestroy.
    for (Component* c : lone)
      if (c->created_) c->onDestroy();
    for (SceneObject* o : doomed)
      for (auto& c : o->components_)
        if (c->created_) c->onDestroy();
    // Covers components that were not live, where disableHooks returned before stopping routines,
    // and routines started by the hooks above.
    for (Component* c : lone) scheduler_.stopAll(*c);
    for (SceneObject* o : doomed)
      for (auto& c : o->components_) scheduler_.stopAll(*c);

    auto reaped = [](const Component* c) { return c->reap_; };
    // Raw pointers leave the lists before their owners free the components.
    for (auto* list : {&components_, &stepHooks_, &frameHooks_, &lateHooks_})
      list->erase(std::remove_if(list->begin(), list->end(), reaped), list->end());
    ++componentSetVersion_;
    startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(), reaped), startQueue_.end());
    for (SceneObject* o : objects_) {
      if (o->reap_) continue;
      auto& cs = o->components_;
      cs.erase(std::remove_if(cs.begin(), cs.end(), [](auto& c) { return c->reap_; }), cs.end());
    }
    // Only a surviving parent needs its child list corrected; a parent reaped in this pass takes
    // its list with it.
    for (SceneObject* o : doomed)
      if (Transform* p = o->transform().parent(); p && !p->object().reap_) p->detachChild(&o->transform());
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](SceneObject* o) { return o->reap_; }),
                   objects_.end());
    batchObjects_.erase(
        std::remove_if(batchObjects_.begin(), batchObjects_.end(), [](SceneObject* o) { return o->reap_; }),
        batchObjects_.end());
    // Comes last, because the steps above still read reap_ and the parent links from these
    // objects.
    owned_.erase(std::remove_if(owned_.begin(), owned_.end(), [](auto& o) { return o->reap_; }),
                 owned_.end());
  }
}

void World::destroyNow(SceneObject& o) {
  markDestroyed(o);
  destroyPending_ = true;
  // Reaps everything marked so far, not just this object, and runs the hooks inside the call.
  // References to the object are dead on return.
  destroyQueued();
}

// --- lookups ---------------------------------------------------------------------------------------------

SceneObject* World::findWithTag(std::string_view tag) const {
  // The list is in creation order, so the oldest active match wins.
  for (SceneObject* o : objects_)
    if (!o->destroyQueued_ && *o->tag_ == tag && o->activeInHierarchy()) return o;
  return nullptr;
}

std::vector<SceneObject*> World::findAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  for (SceneObject* o : objects_)
    if (!o->destroyQueued_ && *o->tag_ == tag && o->activeInHierarchy()) out.push_back(o);
  return out;
}

SceneObject* World::find(std::string_view name) const {
  for (SceneObject* o : objects_)
    if (!o->destroyQueued_ && o->name_ == name && o->activeInHierarchy()) return o;
  return nullptr;
}

// Also finds inactive objects, which find() passes over.
SceneObject* World::findAny(std::string_view name) const {
  for (SceneObject* o : objects_)
    if (!o->destroyQueued_ && o->name_ == name) return o;
  return nullptr;
}

// --- scenes ----------------------------------------------------------------------------------------------

bool World::resolve(std::string_view name, int& index) const {
  index = scenes_.indexOf(name);
  if (index < 0) {
    log("Scene '" + std::string(name) + "' is not registered; the current scene keeps running");
    return false;
  }
  return true;
}

bool World::loadScene(std::string_view name) {
  int index;
  if (!resolve(name, index)) return false;
  // Only recorded: a second request before the next frame replaces the first, and the current
  // scene finishes its frame.
  pendingLoad_ = index;
  return true;
}

bool World::loadScene(int buildIndex) {
  if (!scenes_.builder(buildIndex)) {
    log("Scene with build index " + std::to_string(buildIndex) +
        " is not registered; the current scene keeps running");
    return false;
  }
  pendingLoad_ = buildIndex;
  return true;
}

std::shared_ptr<AsyncLoad> World::loadSceneAsync(std::string_view name) {
  auto load = std::make_shared<AsyncLoad>();
  load->name_ = std::string(name);
  int index;
  if (!resolve(name, index)) return load;  // never completes, like a load that never finds its scene
  load->index_ = index;
  load->framesLeft_ = asyncFrames_;
  // Replaces an earlier async load still counting down, whose handle then never completes.
  asyncLoad_ = load;
  return load;
}

bool World::loadSceneNow(std::string_view name) {
  int index;
  if (!resolve(name, index)) return false;
  // Runs the whole load inside the call, so objects not kept across loads are gone on return.
  applyLoad(index);
  return true;
}

void World::onSceneLoaded(std::function<void(const SceneInfo&)> listener) {
  loadListeners_.push_back(std::move(listener));
}

void World::applyPendingLoad() {
  if (asyncLoad_) {
    AsyncLoad& a = *asyncLoad_;
    --a.framesLeft_;
    if (a.framesLeft_ > 0) {
      // With asyncFrames_ at 3, progress reads 0.3, then 0.6, and the third frame applies the load
      // and sets 1.
      a.progress_ =
          0.9f * static_cast<float>(asyncFrames_ - a.framesLeft_) / static_cast<float>(asyncFrames_);
    } else {
      // Moved out before applying, so an async load requested by the builder or a listener takes
      // the free slot and counts from the next frame.
      std::shared_ptr<AsyncLoad> done = std::move(asyncLoad_);
      asyncLoad_.reset();
      // An async load that completes now overrides a plain load requested for the same frame.
      pendingLoad_ = -1;
      applyLoad(done->index_);
      done->progress_ = 1.0f;
      done->done_ = true;
      return;
    }
  }
  if (pendingLoad_ >= 0) {
    int index = pendingLoad_;
    // Cleared before applying, so a load requested while the scene is being built waits for the
    // next frame.
    pendingLoad_ = -1;
    // A plain load cancels an async one still counting down; its handle never completes.
    asyncLoad_.reset();
    applyLoad(index);
  }
}

void World::applyLoad(int index) {
  // Everything not marked to survive goes, with its hooks, before the new scene is built.
  for (SceneObject* o : objects_)
    if (!o->transform().parent() && !o->survivesLoads_) markDestroyed(*o);
  destroyPending_ = true;
  // The object count is an upper limit for the doomed list, which saves it from growing step by
  // step.
  destroyQueued(objects_.size());

  // Changed after the destroy pass, so destruction hooks still see the old scene as the active
  // one.
  active_ = SceneInfo{scenes_.nameOf(index), index};
  if (const SceneBuilder* b = scenes_.builder(index); b && *b) {
    // Closes before the listeners run, so scene objects get their create and enable hooks only
    // after the builder has placed them all.
    CreationBatch batch(*this);
    (*b)(*this);
  }
  for (auto& l : loadListeners_) l(active_);
}

// Unlike a scene load, this also takes objects marked to survive.
void World::clear() {
  pendingLoad_ = -1;
  asyncLoad_.reset();
  for (SceneObject* o : objects_)
    if (!o->transform().parent()) markDestroyed(*o);
  destroyPending_ = true;
  destroyQueued(objects_.size());
  // Comes after the destroy pass, to drop calls and routines that its hooks may have added.
  scheduler_.clear();
}

}  // namespace engine
