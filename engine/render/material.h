#pragma once
// How a surface is drawn: shared between renderers, and found by name in the renderer's material library.
// Textures are named, not loaded: the OpenGL backend generates each procedural texture from its name.
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

enum class Shading {
  Lit,       // diffuse and ambient light, fog
  Unlit,     // base colour and texture only
  Water,     // the animated water surface
  Particle,  // camera-facing particles, vertex colours
  UI,        // screen-space overlay
};

enum class Transparency {
  Opaque,
  Blended,   // alpha blending, drawn back to front after the opaque pass
  Additive,  // light-adding effects
};

struct Material {
  std::string name;
  glm::vec4 baseColor{1.0f};     // linear RGBA; alpha is used when not opaque
  glm::vec3 emission{0.0f};      // added regardless of light
  std::string textureName;       // empty: no texture
  glm::vec2 textureScale{1.0f};  // UV tiling
  Shading shading = Shading::Lit;
  Transparency transparency = Transparency::Opaque;
  bool doubleSided = false;

  bool transparent() const { return transparency != Transparency::Opaque; }

  static std::shared_ptr<Material> make(std::string name, const glm::vec4& color = glm::vec4(1.0f),
                                        Shading shading = Shading::Lit);
};

// Materials by name. Adding a material under a name that is already taken replaces it for every renderer that
// refers to the name; renderers holding the old material by pointer keep it.
class MaterialLibrary {
 public:
  // Throws std::invalid_argument for a null material or an empty name.
  void add(std::shared_ptr<Material> material);
  std::shared_ptr<Material> find(std::string_view name) const;
  // The same without touching the reference count, for the per-frame walk; valid while the library holds it.
  const Material* lookup(std::string_view name) const;
  bool remove(std::string_view name);
  std::size_t size() const { return materials_.size(); }
  void clear() { materials_.clear(); }

 private:
  std::map<std::string, std::shared_ptr<Material>, std::less<>> materials_;
};

}  // namespace engine
