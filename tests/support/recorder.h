/*
 * Recorders append their hooks, and the Ping and Say operations, as text to one journal shared by
 * the whole program, so entries from several recorders stand in the order they ran. Nothing here
 * empties it: entries stay until a test clears them.
 */
#pragma once
// A component that records its hooks, for tests of the frame order.
#include <string>
#include <vector>

#include "engine/core/operations.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace testing_support {

inline std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

class Recorder : public engine::ComponentOf<Recorder> {
 public:
  std::string label = "r";
  // When false, only step, frame and late are left out; the other hooks are still noted.
  bool recordFrames = true;
  engine::Ref<engine::SceneObject> link;
  engine::Ref<Recorder> peer;
  int counter = 0;

  bool receive(std::string_view op, const engine::Value& v) override {
    static const engine::Operations<Recorder> ops{
        {"Ping", &Recorder::Ping}, {"Add", &Recorder::Add}, {"Say", &Recorder::Say}};
    return ops.call(*this, op, v);
  }
  void Ping() { note("Ping"); }
  // Leaves no journal entry; the fraction is dropped before adding, so 2.7 adds 2.
  void Add(float n) { counter += static_cast<int>(n); }
  void Say(const std::string& s) { note("Say " + s); }

  void note(const std::string& what) { journal().push_back(label + ":" + what); }

 protected:
  void onCreate() override { note("create"); }
  void onEnable() override { note("enable"); }
  void onStart() override { note("start"); }
  void onStep() override {
    if (recordFrames) note("step");
  }
  void onFrame() override {
    if (recordFrames) note("frame");
  }
  void onLateFrame() override {
    if (recordFrames) note("late");
  }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }
};

}  // namespace testing_support
