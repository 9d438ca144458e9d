/*
 * Lists the sprite names a scene uses that nothing can supply. It gathers the textures of all
 * cameras first, then tests the names held by images and by other components against those
 * textures and the known sprite names. It changes nothing in the world and leaves it to the caller
 * what to do with the messages.
 */
#include "engine/runtime/sprite_check.h"

#include <set>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite_fields.h"
#include "engine/ui/sprite_names.h"

namespace engine {
namespace {

// Walks up to the root, putting each parent's name in front, as in Canvas/Panel/Icon.
std::string pathOf(const SceneObject& o) {
  std::string path = o.name();
  for (const SceneObject* p = o.parent(); p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

}  // namespace

std::vector<std::string> unknownSpriteNames(const World& world, std::string_view scene) {
  // Needs its own pass: an image may come before the camera whose texture it shows.
  std::set<std::string, std::less<>> textures;
  for (const SceneObject* o : world.objects())
    for (const Camera* c : o->getComponents<Camera>())
      if (c->drawsToTexture()) textures.insert(c->targetTexture());
  std::vector<std::string> problems;
  auto check = [&](const SceneObject& o, std::string_view who, const std::string& name) {
    // An empty name asks for no sprite and passes.
    if (name.empty() || textures.count(name) || !canonicalSpriteName(name).empty()) return;
    problems.push_back("scene '" + std::string(scene) + "': the " + std::string(who) + " on '" + pathOf(o) +
                       "' asks for the sprite '" + name +
                       "', which is no sprite's name and no camera's texture; name one of "
                       "engine/ui/sprite_names.h (until then it draws as a plain panel)");
  };
  for (const SceneObject* o : world.objects()) {
    for (const Image* image : o->getComponents<Image>()) check(*o, "image", image->sprite);
    for (const NamesSprites* c : o->getComponents<NamesSprites>()) {
      // A cast across to another base class; it gives null when the object is not a Component, and
      // the message then uses a general word.
      const auto* component = dynamic_cast<const Component*>(c);
      for (const std::string& name : c->spritesNamed())
        check(*o, component ? component->typeName() : "component", name);
    }
  }
  return problems;
}

}  // namespace engine
