#pragma once
// The splash panel of the policy scene: it switches the log off for the rest of the process and, the first
// time in a process, reveals its hidden child "policy" (the privacy notice) 3 s after it starts. Entered
// again in the same process, it hides itself at once.
#include "engine/core/component.h"

namespace trawler {

class Splansh2024 : public engine::ComponentOf<Splansh2024> {
 public:
  static constexpr float kNoticeDelay = 3.0f;
  static constexpr const char* kNoticeName = "policy";

  // The splash has already run in this process (a value of the run's session).
  static bool& isNoFirst(engine::World& w);

  void policyShow();

  bool receive(std::string_view op, const engine::Value& v) override;

 protected:
  void onStart() override;
};

}  // namespace trawler
