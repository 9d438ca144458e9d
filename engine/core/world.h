#pragma once
// The world: every scene object in creation order, the loaded scene, the clocks, the scheduler and the
// frame loop that calls everything in the order written above World::frame in world.cpp.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/game_events.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/scheduler.h"
#include "engine/core/services.h"

namespace engine {

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  Scheduler& scheduler() { return scheduler_; }
  Services& services() { return services_; }
  FrameStages& stages() { return stages_; }
  SceneRegistry& scenes() { return scenes_; }
  // What the game reports for programs to read (the trace, tests).
  GameEvents& gameEvents() { return gameEvents_; }
  // The run's one T (a game's session values, published instances): made on first use, never reset, and
  // destroyed with the world after its objects, whose last hooks may still read it. A fresh world starts
  // with none, so a test that makes a fresh engine gets a fresh session.
  template <class T>
  T& session() {
    for (auto& [key, v] : session_)
      if (key == &typeKey<T>) return static_cast<SessionValue<T>&>(*v).value;
    session_.emplace_back(&typeKey<T>, std::make_unique<SessionValue<T>>());
    return static_cast<SessionValue<T>&>(*session_.back().second).value;
  }

  // Objects.
  SceneObject& createObject(std::string name = "Object", SceneObject* parent = nullptr);
  // Deep copy of a template (object, children, components with their field values). References inside
  // the template's tree point at the copies. The copy is named "<name>(Clone)".
  SceneObject& instantiate(const SceneObject& original, SceneObject* parent = nullptr);
  SceneObject& instantiate(const SceneObject& original, const glm::vec3& position, const glm::quat& rotation,
                           SceneObject* parent = nullptr);
  template <class T>
  T& instantiate(const T& component, SceneObject* parent = nullptr) {
    SceneObject& copy = instantiate(component.object(), parent);
    return *copy.getComponent<T>();
  }
  // Destroyed at the end of the frame (disable hook, destruction hook), with its children.
  void destroy(SceneObject& object);
  void destroy(Component& component);
  void destroyAfter(SceneObject& object, float delaySeconds);
  // Marks the root of the object to survive scene loads.
  void keepAcrossLoads(SceneObject& object);

  // Lookups: active objects only, first in creation order.
  SceneObject* findWithTag(std::string_view tag) const;
  std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
  SceneObject* find(std::string_view name) const;
  // Any object of that name, active or not.
  SceneObject* findAny(std::string_view name) const;
  template <class T>
  T* findComponent() const {
    if (const TypeList<T>* list = steadyList<T>()) {
      for (std::size_t i = 0; i < list->items.size(); ++i)
        if (findable(*list->components[i])) return list->items[i];
      return nullptr;
    }
    for (SceneObject* o : objects_)
      if (!o->destroyQueued_ && o->activeInHierarchy())
        if (T* t = o->getComponent<T>()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> findComponents() const {
    std::vector<T*> out;
    if (const TypeList<T>* list = steadyList<T>()) {
      for (std::size_t i = 0; i < list->items.size(); ++i)
        if (findable(*list->components[i])) out.push_back(list->items[i]);
      return out;
    }
    for (SceneObject* o : objects_)
      if (!o->destroyQueued_ && o->activeInHierarchy())
        for (T* t : o->getComponents<T>()) out.push_back(t);
    return out;
  }
  // Every attached component of the type, in creation order, whatever the state of it or its object (the
  // caller checks what it needs: findable() is what the lookups above take). The list is kept from call to
  // call until a component is attached or leaves the world, so per-frame lookups by type cost no walk; a
  // loop over it that may attach or destroy components must copy it first.
  template <class T>
  const std::vector<T*>& componentsOf() const {
    return typeList<T>().items;
  }
  // Not going away and on an object active in the hierarchy.
  static bool findable(const Component& c) {
    return !c.destroyQueued_ && !c.object().destroyQueued_ && c.object().activeInHierarchy();
  }
  const std::vector<SceneObject*>& objects() const { return objects_; }

  // Scenes. Loads replace the scene whole, except objects marked to survive; they are applied at the
  // start of the next frame. An unknown name logs an error and the current scene keeps running.
  bool loadScene(std::string_view name);
  bool loadScene(int buildIndex);
  std::shared_ptr<AsyncLoad> loadSceneAsync(std::string_view name);
  const SceneInfo& activeScene() const { return active_; }
  // Builds a scene at once (tests and the first scene of a run).
  bool loadSceneNow(std::string_view name);
  void onSceneLoaded(std::function<void(const SceneInfo&)> listener);
  // Frames an asynchronous load takes before its scene becomes active.
  void setAsyncLoadFrames(int frames) { asyncFrames_ = frames < 1 ? 1 : frames; }

  // While alive, creation and enable hooks of new objects wait until the outermost batch closes, so a
  // builder can set fields before they run.
  class CreationBatch {
   public:
    explicit CreationBatch(World& w);
    ~CreationBatch();
    CreationBatch(const CreationBatch&) = delete;
    CreationBatch& operator=(const CreationBatch&) = delete;

   private:
    World& world_;
  };

  // The game asks to end the run (the player quit). The program that owns the frame loop ends it after the
  // frame in which this was asked; nothing is torn down here.
  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // One whole frame of the given unscaled length.
  void frame(float unscaledDelta);
  // Destroys every object (the end of the run).
  void clear();

  std::size_t liveComponentCount() const { return components_.size(); }
  // Changes whenever a component is attached or leaves the world (for caches over the components).
  std::uint64_t componentSetVersion() const { return componentSetVersion_; }

 private:
  friend class SceneObject;
  friend class Component;

  struct TypeListBase {
    virtual ~TypeListBase() = default;
    std::uint64_t version = ~std::uint64_t{0};  // componentSetVersion_ the list was made at
    std::uint64_t asked = ~std::uint64_t{0};    // the version of the last lookup that found it out of date
  };
  // T may also be an interface a component class implements besides Component.
  template <class T>
  struct TypeList : TypeListBase {
    std::vector<T*> items;
    std::vector<Component*> components;  // the same, as components
  };
  template <class T>
  static inline const char typeKey = 0;  // one address per type
  struct SessionValueBase {
    virtual ~SessionValueBase() = default;
  };
  template <class T>
  struct SessionValue : SessionValueBase {
    T value{};
  };
  template <class T>
  TypeList<T>& typeListEntry() const {
    for (auto& [key, l] : typeLists_)
      if (key == &typeKey<T>) return static_cast<TypeList<T>&>(*l);
    typeLists_.emplace_back(&typeKey<T>, std::make_unique<TypeList<T>>());
    return static_cast<TypeList<T>&>(*typeLists_.back().second);
  }
  // The type's list for the lookups: up to date, or made afresh once the component set has held still
  // between two lookups. Null while it keeps changing (a scene being built): a walk that stops at the first
  // match is cheaper then than making the whole list for each lookup.
  template <class T>
  const TypeList<T>* steadyList() const {
    TypeList<T>& list = typeListEntry<T>();
    if (list.version == componentSetVersion_) return &list;
    if (list.asked != componentSetVersion_) {
      list.asked = componentSetVersion_;
      return nullptr;
    }
    return &typeList<T>();
  }
  // The type's list, brought up to date with the components attached now.
  template <class T>
  const TypeList<T>& typeList() const {
    TypeList<T>* list = &typeListEntry<T>();
    if (list->version != componentSetVersion_) {
      list->items.clear();
      list->components.clear();
      for (SceneObject* o : objects_)
        for (auto& c : o->components_)
          if (T* t = componentCast<T>(c.get())) {
            list->items.push_back(t);
            list->components.push_back(c.get());
          }
      list->version = componentSetVersion_;
    }
    return *list;
  }

  void registerObject(SceneObject* o);
  void registerComponent(Component* c);
  // Runs creation and enable hooks of a component whose object is active, unless a batch holds them.
  void bringToLife(Component& c);
  void enableHooks(Component& c);
  void disableHooks(Component& c, bool objectDeactivated);
  void queueStart(Component& c);
  void runStarts();
  void flushCreationBatch();
  void markDestroyed(SceneObject& o);
  // `expected`: about how many objects go, when the caller knows (a load or the end clears the world): the
  // list of them is made at that size instead of doubling up to it at the peak of the run's memory.
  void destroyQueued(std::size_t expected = 0);
  void destroyNow(SceneObject& o);
  void applyPendingLoad();
  void applyLoad(int index);
  bool resolve(std::string_view name, int& index) const;

  Clock clock_;
  GameEvents gameEvents_;
  Scheduler scheduler_{clock_};
  Services services_;
  FrameStages stages_;
  SceneRegistry scenes_;
  SceneInfo active_;

  std::vector<std::unique_ptr<SceneObject>> owned_;
  std::vector<SceneObject*> objects_;   // creation order
  std::vector<Component*> components_;  // creation order, every attached component
  // The same, only those whose class has the hook: the frame loop calls no empty hook.
  std::vector<Component*> stepHooks_, frameHooks_, lateHooks_;
  std::uint64_t componentSetVersion_ = 0;
  mutable std::vector<std::pair<const void*, std::unique_ptr<TypeListBase>>> typeLists_;
  std::vector<Component*> startQueue_;
  std::vector<SceneObject*> batchObjects_;
  int batchDepth_ = 0;
  bool destroyPending_ = false;
  bool quitRequested_ = false;
  std::uint64_t nextId_ = 1;

  int pendingLoad_ = -1;
  std::shared_ptr<AsyncLoad> asyncLoad_;
  int asyncFrames_ = 3;
  std::vector<std::function<void(const SceneInfo&)>> loadListeners_;
  // Last, so it outlives every other member; ~World clears the objects before any member goes.
  std::vector<std::pair<const void*, std::unique_ptr<SessionValueBase>>> session_;
};

}  // namespace engine
