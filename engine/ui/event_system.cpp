#include "engine/ui/event_system.h"

#include <algorithm>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace engine {
namespace {

template <class H>
bool handles(const SceneObject& o) {
  for (const auto& c : o.components())
    if (!c->destroyQueued() && c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
  return false;
}

// The first object from `from` up through its parents with a live handler of the kind.
template <class H>
SceneObject* handlerObject(SceneObject* from) {
  for (SceneObject* o = from; o; o = o->parent())
    if (handles<H>(*o)) return o;
  return nullptr;
}

// Calls every live handler of the kind on the object. Handlers may change the world: the list is taken
// first and each one is checked again before its call.
template <class H, class Call>
void deliver(SceneObject* o, Call&& call) {
  if (!o) return;
  std::vector<Component*> targets;
  for (const auto& c : o->components())
    if (dynamic_cast<H*>(c.get())) targets.push_back(c.get());
  for (Component* c : targets)
    if (!c->destroyQueued() && c->isActiveAndEnabled()) call(*dynamic_cast<H*>(c));
}

bool hitBy(SceneObject& o, glm::vec2 p) {
  bool target = false;
  for (const auto& c : o.components()) {
    auto* g = dynamic_cast<Graphic*>(c.get());
    if (g && !c->destroyQueued() && g->isActiveAndEnabled() && g->raycastTarget) {
      target = true;
      break;
    }
  }
  if (!target) return false;
  auto* r = o.getComponent<RectTransform>();
  return r && r->contains(p);
}

// The last hit in drawing order (depth first, parents before children) is the one on top.
void topmostIn(SceneObject& o, glm::vec2 p, SceneObject*& best) {
  if (!o.activeSelf() || o.destroyQueued()) return;
  if (hitBy(o, p)) best = &o;
  for (Transform* child : o.transform().children()) topmostIn(child->object(), p, best);
}

std::vector<SceneObject*> chainOf(SceneObject* o) {
  std::vector<SceneObject*> chain;
  for (; o; o = o->parent()) chain.push_back(o);
  return chain;
}

}  // namespace

EventSystem::EventSystem(World& world, Input& input) : world_(world), input_(input) {}

SceneObject* EventSystem::raycast(glm::vec2 p) {
  std::vector<Canvas*> canvases = canvasesInDrawOrder(world_);
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    SceneObject* best = nullptr;
    topmostIn((*it)->object(), p, best);
    if (best) return best;
  }
  return nullptr;
}

bool EventSystem::isPointerOverUI(int pointerId) const {
  auto it = overUI_.find(pointerId);
  return it != overUI_.end() && it->second;
}

SceneObject* EventSystem::pressedObject(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : it->second.pressed.get();
}

PointerEventData EventSystem::eventData(const Touch& t, const PointerState& s) {
  return {t.position, t.deltaPosition, s.pressPosition, t.id, s.pressed.get()};
}

void EventSystem::runStage(float, float) {
  layoutCanvases(world_);
  overUI_.clear();
  // A copy: handlers run in between, and the touches of this frame are fixed.
  std::vector<Touch> touches = input_.touches();
  for (const Touch& t : touches) {
    switch (t.phase) {
      case TouchPhase::Began:
        press(t);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        move(t);
        break;
      case TouchPhase::Ended:
        release(t, false);
        break;
      case TouchPhase::Canceled:
        release(t, true);
        break;
    }
  }
  // A pointer whose touch is gone without an end (the stage did not run for a while) is let go.
  std::vector<int> gone;
  for (const auto& [id, s] : pointers_)
    if (std::none_of(touches.begin(), touches.end(), [id = id](const Touch& t) { return t.id == id; }))
      gone.push_back(id);
  for (int id : gone) {
    const PointerState& s = pointers_[id];
    release(Touch{id, s.position, glm::vec2(0.0f), TouchPhase::Canceled}, true);
  }
}

void EventSystem::press(const Touch& t) {
  pointers_.erase(t.id);
  PointerState& s = pointers_[t.id];
  s.pressPosition = s.position = t.position;
  SceneObject* hit = raycast(t.position);
  overUI_[t.id] = hit != nullptr;
  updateHover(s, hit, eventData(t, s));

  Selectable* control = nullptr;
  for (SceneObject* o = hit; o && !control; o = o->parent())
    if (auto* c = o->getComponent<Selectable>(); c && c->isActiveAndEnabled()) control = c;
  selected_ = (control && control->interactable) ? &control->object() : nullptr;

  if (SceneObject* down = handlerObject<PointerDownHandler>(hit)) {
    s.pressed = down;
    PointerEventData d = eventData(t, s);
    deliver<PointerDownHandler>(down, [&](PointerDownHandler& h) { h.onPointerDown(d); });
  } else {
    s.pressed = handlerObject<PointerClickHandler>(hit);
  }
  s.dragTarget = handlerObject<DragHandler>(hit);
}

void EventSystem::move(const Touch& t) {
  auto it = pointers_.find(t.id);
  if (it == pointers_.end()) {
    // A touch that was already down when this system started: it presses nothing, but it is over the UI.
    it = pointers_.emplace(t.id, PointerState{}).first;
    it->second.pressPosition = t.position;
  }
  PointerState& s = it->second;
  SceneObject* hit = raycast(t.position);
  overUI_[t.id] = hit != nullptr;
  updateHover(s, hit, eventData(t, s));
  dragStep(t, s);
}

void EventSystem::dragStep(const Touch& t, PointerState& s) {
  s.position = t.position;
  if (t.deltaPosition == glm::vec2(0.0f)) return;
  SceneObject* target = s.dragTarget.get();
  if (!target) return;
  PointerEventData d = eventData(t, s);
  if (!s.dragging && glm::distance(t.position, s.pressPosition) >= dragThreshold) {
    s.dragging = true;
    deliver<DragHandler>(target, [&](DragHandler& h) { h.onBeginDrag(d); });
  }
  if (s.dragging) deliver<DragHandler>(target, [&](DragHandler& h) { h.onDrag(d); });
}

void EventSystem::release(const Touch& t, bool canceled) {
  auto it = pointers_.find(t.id);
  if (it == pointers_.end()) return;
  PointerState& s = it->second;
  // A lift that arrives with a last movement drags there first.
  dragStep(t, s);
  SceneObject* hit = raycast(t.position);
  overUI_[t.id] = hit != nullptr;

  PointerEventData d = eventData(t, s);
  SceneObject* pressed = s.pressed.get();
  deliver<PointerUpHandler>(pressed, [&](PointerUpHandler& h) { h.onPointerUp(d); });
  if (!canceled && pressed && handlerObject<PointerClickHandler>(hit) == pressed)
    deliver<PointerClickHandler>(pressed, [&](PointerClickHandler& h) { h.onPointerClick(d); });
  if (s.dragging) deliver<DragHandler>(s.dragTarget.get(), [&](DragHandler& h) { h.onEndDrag(d); });
  updateHover(s, nullptr, d);
  pointers_.erase(t.id);
}

void EventSystem::updateHover(PointerState& s, SceneObject* now, const PointerEventData& data) {
  SceneObject* before = s.hover.get();
  if (before == now) return;
  std::vector<SceneObject*> left = chainOf(before);
  std::vector<SceneObject*> entered = chainOf(now);
  // Objects both chains share (the common ancestors) stay entered.
  while (!left.empty() && !entered.empty() && left.back() == entered.back()) {
    left.pop_back();
    entered.pop_back();
  }
  s.hover = now;
  for (SceneObject* o : left)
    deliver<PointerExitHandler>(o, [&](PointerExitHandler& h) { h.onPointerExit(data); });
  for (auto o = entered.rbegin(); o != entered.rend(); ++o)
    deliver<PointerEnterHandler>(*o, [&](PointerEnterHandler& h) { h.onPointerEnter(data); });
}

}  // namespace engine
