#pragma once
// Scenes: builder functions registered under a name and a build index.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

using SceneBuilder = std::function<void(World&)>;

struct SceneInfo {
  std::string name;
  int index = -1;
};

// Progress of an asynchronous load, 0 to 1 over the frames it takes; done once the new scene is active.
class AsyncLoad {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  const std::string& sceneName() const { return name_; }

 private:
  friend class World;
  std::string name_;
  int index_ = -1;
  int framesLeft_ = 0;
  float progress_ = 0.0f;
  bool done_ = false;
};

class SceneRegistry {
 public:
  // Returns the build index (the order of registration). A second registration of a name replaces the
  // builder.
  int add(std::string name, SceneBuilder builder);
  // Registers an extra name for an existing scene; it gets a build index of its own.
  int alias(std::string name, std::string_view existing);
  int indexOf(std::string_view name) const;
  const std::string& nameOf(int index) const;
  const SceneBuilder* builder(int index) const;
  std::size_t count() const { return scenes_.size(); }

 private:
  struct Entry {
    std::string name;
    SceneBuilder builder;
  };
  std::vector<Entry> scenes_;
};

}  // namespace engine
