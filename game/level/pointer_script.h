#pragma once
// A pointer that keeps turning to face the first of a list of points.
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/published.h"
#include "engine/core/ref.h"
#include "engine/core/value.h"

namespace trawler {

class PointerScript : public engine::ComponentOf<PointerScript> {
 public:
  static engine::Ref<PointerScript>& instance(engine::World& w) {
    return engine::published<PointerScript>(w);
  }

  std::vector<engine::Ref<engine::Transform>> _pos;  // the first entry is the one faced

  // Removes that point from the list (remove a point before destroying its object).
  void RemovePos(engine::Transform* hitPOS);

  bool receive(std::string_view op, const engine::Value& v) override;

 protected:
  void onCreate() override;
  void onFrame() override;

 private:
  bool reportedGone_ = false;
};

}  // namespace trawler
