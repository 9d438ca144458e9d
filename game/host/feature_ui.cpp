/*
 * Small builders that create a named object under a parent, add its UI components and return a
 * reference, so callers can go on to adjust or wire the result. element() does the placing, and
 * label() and button() build on it. The new objects are left active.
 */
#include "game/host/feature_ui.h"

#include "engine/ui/rect_transform.h"

namespace trawler::feature {

engine::SceneObject& element(engine::World& w, const std::string& name, engine::SceneObject& parent,
                             const Box& box) {
  engine::SceneObject& o = w.createObject(name, &parent);
  auto& r = o.addComponent<engine::RectTransform>();
  // Both anchors share one point, so sizeDelta is the element's actual size, whatever the parent's
  // size. For example, anchor and pivot (0, 1) with position (40, -200) put the top left corner 40
  // right of and 200 below the parent's.
  r.anchorMin = r.anchorMax = box.anchor;
  r.pivot = box.pivot;
  r.anchoredPosition = box.position;
  r.sizeDelta = box.size;
  return o;
}

engine::SceneObject& fullScreen(engine::World& w, const std::string& name, engine::SceneObject& parent) {
  engine::SceneObject& o = w.createObject(name, &parent);
  o.addComponent<engine::RectTransform>().stretchToParent();
  return o;
}

engine::Image& picture(engine::SceneObject& o, const glm::vec4& tint, const std::string& sprite) {
  auto& image = o.addComponent<engine::Image>();
  image.colour = tint;
  image.sprite = sprite;
  // Sliced drawing keeps a sprite's borders unstretched, so one sprite serves boxes of different
  // sizes.
  image.type = engine::Image::Type::Sliced;
  return image;
}

engine::Text& label(engine::World& w, const std::string& name, engine::SceneObject& parent, const Box& box,
                    const std::string& text, int fontSize, const glm::vec4& tint) {
  auto& t = element(w, name, parent, box).addComponent<engine::Text>();
  t.text = text;
  t.fontSize = fontSize;
  t.alignment = engine::Text::Alignment::MiddleCenter;
  t.colour = tint;
  t.raycastTarget = false;
  return t;
}

engine::Button& button(engine::World& w, const std::string& name, engine::SceneObject& parent, const Box& box,
                       const std::string& caption, const glm::vec4& tint, int fontSize) {
  engine::SceneObject& o = element(w, name, parent, box);
  picture(o, tint, "button");
  auto& b = o.addComponent<engine::Button>();
  if (!caption.empty()) label(w, "Text", o, {{0.5f, 0.5f}, {0.0f, 0.0f}, box.size}, caption, fontSize);
  return b;
}

engine::Button& wiredButton(engine::World& w, const std::string& name, engine::SceneObject& parent,
                            const Box& box, const std::string& caption, engine::SceneObject& target,
                            const std::string& operation, engine::Value argument) {
  // Passes neither tint nor font size, so wired buttons get the defaults, colour::action and 36.
  engine::Button& b = button(w, name, parent, box, caption);
  b.onClick.addWired(target, operation, std::move(argument));
  return b;
}

}  // namespace trawler::feature
