#pragma once
// The consent screen's component. On the first screen of the build (index 0) it opens the policy scene 2 s
// after it starts; the policy scene's own copy (any other index) only offers the agree and refuse buttons.
// No consent is stored: every start of the process goes through the same screens.
#include "engine/core/component.h"

namespace trawler {

class VivoStart : public engine::ComponentOf<VivoStart> {
 public:
  static constexpr float kPolicyDelay = 2.0f;
  static constexpr int kMenuBuildIndex = 2;

  int m_index = 0;

  void OpenPolicy();
  // Switches the log off for the rest of the process and loads the main menu (build index 2).
  void Agree();
  // The player stays on the policy screen.
  void Refuse();

  bool receive(std::string_view op, const engine::Value& v) override;

 protected:
  void onStart() override;
};

}  // namespace trawler
