/*
 * Builds the repeated pieces of a scene: mesh objects with cached materials, and user interface
 * elements on a canvas. The UI helpers are layered: element places a rect, image and text add one
 * component to it, and button, iconButton and modalCard are put together from those. Siblings draw
 * in the order they are made, so backgrounds are created before what lies on them. The material
 * cache is the one piece of shared state; the rest works on the world and parent passed in.
 */
#include "game/scenes/prefab_kit.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace trawler::kit {

// The returned material is shared, so changing it afterwards changes the look of whatever else was
// built with the same name, colour and shading.
std::shared_ptr<engine::Material> material(const std::string& name, const glm::vec4& colour,
                                           engine::Shading shading, const glm::vec3& emission) {
  using Key = std::tuple<std::string, float, float, float, float, int>;
  // The static map holds an owning pointer to each material, so a material stays alive after the
  // scene that first asked for it is gone.
  static std::map<Key, std::shared_ptr<engine::Material>> cache;
  Key key{name, colour.x, colour.y, colour.z, colour.w, static_cast<int>(shading)};
  // The lookup inserts an empty slot for a new key, and the reference lets the block below fill it
  // without a second search.
  auto& slot = cache[key];
  if (!slot) {
    slot = engine::Material::make(name, colour, shading);
    slot->emission = emission;
    // Transparency follows from alpha: 1.0 keeps the material's default mode, while 0.5 switches
    // it to blending.
    if (colour.w < 1.0f) slot->transparency = engine::Transparency::Blended;
  }
  return slot;
}

namespace {
// One template serves both meshObject overloads, because a finished mesh and a recipe differ only
// in what the mesh filter is built from. A change to placement made here reaches both.
template <typename MeshSource>
engine::SceneObject& placedMeshObject(engine::World& w, const std::string& name, engine::SceneObject* parent,
                                      MeshSource mesh, std::shared_ptr<engine::Material> mat,
                                      const glm::vec3& localPosition, const glm::vec3& localEuler,
                                      const glm::vec3& localScale) {
  engine::SceneObject& o = w.createObject(name, parent);
  o.transform().setLocalPosition(localPosition);
  o.transform().setLocalEulerAngles(localEuler);
  o.transform().setLocalScale(localScale);
  o.addComponent<engine::MeshFilter>(std::move(mesh));
  o.addComponent<engine::MeshRenderer>(std::move(mat));
  return o;
}
}  // namespace

engine::SceneObject& meshObject(engine::World& w, const std::string& name, engine::SceneObject* parent,
                                std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> mat,
                                const glm::vec3& localPosition, const glm::vec3& localEuler,
                                const glm::vec3& localScale) {
  return placedMeshObject(w, name, parent, std::move(mesh), std::move(mat), localPosition, localEuler,
                          localScale);
}

engine::SceneObject& meshObject(engine::World& w, const std::string& name, engine::SceneObject* parent,
                                engine::MeshRecipe mesh, std::shared_ptr<engine::Material> mat,
                                const glm::vec3& localPosition, const glm::vec3& localEuler,
                                const glm::vec3& localScale) {
  return placedMeshObject(w, name, parent, std::move(mesh), std::move(mat), localPosition, localEuler,
                          localScale);
}

engine::SceneObject& canvas(engine::World& w, const std::string& name, int sortOrder) {
  engine::SceneObject& o = w.createObject(name);
  o.addComponent<engine::Canvas>().sortOrder = sortOrder;
  return o;
}

Rect fill() {
  // Size must be cleared: for a stretched rect it is an inset rather than an extent, so the 100 ×
  // 100 default would spoil the fit.
  Rect r;
  r.size = {0.0f, 0.0f};
  r.stretch = true;
  return r;
}

engine::SceneObject& element(engine::World& w, const std::string& name, engine::SceneObject& parent,
                             const Rect& r) {
  engine::SceneObject& o = w.createObject(name, &parent);
  auto& rt = o.addComponent<engine::RectTransform>();
  // A stretched rect ignores its anchor field, since its two anchors go to opposite corners of the
  // parent; pivot and position apply in both cases.
  if (r.stretch) {
    rt.anchorMin = {0.0f, 0.0f};
    rt.anchorMax = {1.0f, 1.0f};
    rt.sizeDelta = r.size;
  } else {
    rt.anchorMin = r.anchor;
    rt.anchorMax = r.anchor;
    rt.sizeDelta = r.size;
  }
  rt.pivot = r.pivot;
  rt.anchoredPosition = r.position;
  return o;
}

engine::Image& image(engine::World& w, const std::string& name, engine::SceneObject& parent, const Rect& r,
                     const std::string& sprite, const glm::vec4& colour) {
  engine::SceneObject& o = element(w, name, parent, r);
  auto& img = o.addComponent<engine::Image>();
  img.sprite = sprite;
  img.colour = colour;
  // Panels keep their corners at any size; a sprite without borders draws whole as before.
  img.type = engine::Image::Type::Sliced;
  return img;
}

engine::Text& text(engine::World& w, const std::string& name, engine::SceneObject& parent, const Rect& r,
                   const std::string& content, int fontSize, const glm::vec4& colour,
                   engine::Text::Alignment align) {
  engine::SceneObject& o = element(w, name, parent, r);
  auto& t = o.addComponent<engine::Text>();
  t.text = content;
  t.fontSize = fontSize;
  t.colour = colour;
  t.alignment = align;
  // Text lets taps through, so a label lying on a button does not take the press meant for it.
  t.raycastTarget = false;
  return t;
}

engine::SceneObject& modalCard(engine::World& w, const std::string& name, engine::SceneObject& parent,
                               const Rect& r, const glm::vec4& colour) {
  engine::SceneObject& card = element(w, name, parent, r);
  Rect shade;
  // The shade is centred on the card and reaches 6000 units each way, against a 1920 × 1080
  // reference, so it still covers the screen while the card is well off centre.
  shade.size = {12000.0f, 12000.0f};
  image(w, name + "Shade", card, shade, "", glm::vec4(0.0f, 0.0f, 0.0f, 0.55f));
  // With its own taps off, the face passes them to the shade behind it, which absorbs them.
  image(w, name + "Face", card, fill(), "card", colour).raycastTarget = false;
  return card;
}

engine::Button& button(engine::World& w, const std::string& name, engine::SceneObject& parent, const Rect& r,
                       const std::string& sprite, engine::SceneObject& target, const std::string& operation,
                       engine::Value argument, const std::string& label, const glm::vec4& colour) {
  engine::Image& img = image(w, name, parent, r, sprite, colour);
  // The button sits on the image's own object, so the picture is also the area that takes the
  // press.
  auto& b = img.object().addComponent<engine::Button>();
  b.onClick.addWired(target, operation, std::move(argument));
  // The label size is 0.42 of the button's height, cut to a whole number: a height of 110 gives 46
  // and 140 gives 58. A labelled button therefore needs a real height in its rect; a fill() rect
  // has height 0 and would give size 0.
  if (!label.empty()) {
    // The label is named after the button's text so scripts can read it ("<button>_label").
    text(w, name + "_label", img.object(), fill(), label, static_cast<int>(r.size.y * 0.42f),
         glm::vec4(1.0f));
  }
  return b;
}

engine::Button& iconButton(engine::World& w, const std::string& name, engine::SceneObject& parent,
                           const Rect& r, const std::string& sprite, engine::SceneObject& target,
                           const std::string& operation, engine::Value argument, const std::string& label,
                           const glm::vec4& colour) {
  // The label is passed as empty so that button adds no centred text over the icon; the caption is
  // made below instead.
  engine::Button& b = button(w, name, parent, r, sprite, target, operation, std::move(argument), "", colour);
  // The plate's top edge hangs 6 units below the button's bottom edge. It is 40 wider than the
  // icon but at least 170: a 90-wide icon gets 170, a 200-wide one gets 240.
  Rect plate{{0.5f, 0.0f}, {0.0f, -6.0f}, {std::max(r.size.x + 40.0f, 170.0f), 52.0f}, {0.5f, 1.0f}};
  engine::Image& back =
      image(w, name + "_plate", b.object(), plate, "pill", glm::vec4(0.0f, 0.0f, 0.0f, 0.5f));
  back.raycastTarget = false;
  text(w, name + "_label", back.object(), fill(), label, 32, glm::vec4(1.0f));
  return b;
}

}  // namespace trawler::kit
