#pragma once
// An animator's state machine as data: parameters with defaults, states that each play a clip, and
// transitions between them on conditions over the parameters. Built in code, checked once when an animator
// takes it, then shared by every animator that uses it.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"

namespace engine {

enum class ParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  ParameterType type = ParameterType::Bool;
  float defaultValue = 0.0f;  // bools and triggers: 0 or 1
};

// If / IfNot test a bool or a trigger (If only); Greater / Less a float or an int; Equals / NotEqual an int.
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct TransitionCondition {
  std::string parameter;
  ConditionMode mode = ConditionMode::If;
  float threshold = 0.0f;
};

struct AnimatorState {
  std::string name;
  AnimationClipPtr clip;  // may be null: the state holds the pose
  float speed = 1.0f;
  bool loop = true;  // otherwise the clip holds its last frame
};

struct AnimatorTransition {
  std::string from;  // empty: from any state (checked before the current state's own transitions)
  std::string to;
  std::vector<TransitionCondition> conditions;  // all must hold
  float duration = 0.25f;                       // cross-fade seconds; 0 switches at once
  // When set, the transition waits until the state has played this many clip lengths (1 = once through).
  std::optional<float> exitTime;
};

struct AnimatorController {
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::string entryState;  // empty: the first state

  // Builder conveniences.
  AnimatorController& addParameter(std::string name, ParameterType type, float defaultValue = 0.0f);
  AnimatorController& addState(std::string name, AnimationClipPtr clip, float speed = 1.0f, bool loop = true);
  AnimatorTransition& addTransition(std::string from, std::string to, float duration = 0.25f);
};

// A controller checked and resolved to indices.
struct CompiledController {
  struct Condition {
    int parameter;
    ConditionMode mode;
    float threshold;
  };
  struct Transition {
    int from;  // -1: any state
    int to;
    std::vector<Condition> conditions;
    float duration;
    std::optional<float> exitTime;
  };
  std::vector<AnimatorParameter> parameters;
  std::map<std::string, int, std::less<>> parameterIndex;
  std::vector<AnimatorState> states;
  std::vector<Transition> transitions;
  int entry = 0;

  int findParameter(std::string_view name) const;
  int findState(std::string_view name) const;
};

// Throws std::invalid_argument naming the first fault: no state, duplicate or empty names, a transition
// to or from an unknown state, an unknown parameter, a condition that does not fit its parameter's type,
// or a transition with neither a condition nor an exit time (it would fire every frame).
std::shared_ptr<const CompiledController> compile(const AnimatorController& controller);

}  // namespace engine
