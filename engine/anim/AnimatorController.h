#pragma once
// A state machine of clips that Animators play. It is shared, read-only
// data: every Animator keeps its own parameters, state and time.
//
// File format ("<path>.anim.json" under the asset root):
//   {
//     "parameters": [ {"name": "open", "type": "bool", "default": false},
//                     {"name": "speed", "type": "float", "default": 0} ],
//     "clips": [ {"name": "opening", "length": 1.0, "loop": false,
//                 "ease": "linear" | "easeInOut",          (default linear)
//                 "curves": [ {"path": "door/leaf",           ("" = the animated object)
//                              "property": "position" | "rotation" | "scale" | "active",
//                              "ease": "easeInOut",           (overrides the clip's)
//                              "keys": [ {"time": 0, "value": [0, 0, 0]},
//                                        {"time": 1, "value": [0, 2, 0]} ]} ],
//                 "events": [ {"time": 0.5, "method": "Particle", "arg": 2} ]} ],
//     "states": [ {"name": "closed"},                         (no clip: holds the pose)
//                 {"name": "open", "clip": "opening", "speed": 1.0,
//                  "speedParameter": "speed"},               (a float that multiplies "speed")
//                 {"name": "spin", "clip": { ...an inline clip... }} ],
//     "default": "closed",                                    (else the first state)
//     "transitions": [ {"from": "closed", "to": "open",       ("*" = from any state)
//                       "conditions": [ {"param": "open", "equals": true},
//                                       {"param": "speed", "greater": 0.1},
//                                       {"param": "speed", "less": 3} ],
//                       "exitTime": 0.9,                      (optional, normalized time)
//                       "canTransitionToSelf": false} ]       (any-state only)
//   }
// Rotation keys are Euler degrees; active keys are booleans. A clip's
// "length" defaults to its last key or event. Transitions are instant.
// The asset loader knows the kind as "animator_controller": its assets are
// ValueAsset<const AnimatorController>.
#include "engine/anim/AnimationClip.h"
#include "engine/core/JsonFields.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace heist {

enum class AnimParamType { Bool, Float };

struct AnimatorParameter {
  std::string name;
  AnimParamType type = AnimParamType::Bool;
  float defaultValue = 0.0f;  // bools: 0 false, 1 true
};

struct AnimatorCondition {
  enum class Op { Equals, Greater, Less };
  int parameter = -1;  // index into the controller's parameters
  Op op = Op::Equals;
  float value = 0.0f;  // Equals compares bools as 0/1
};

struct AnimatorTransition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;  // state index
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  std::optional<float> exitTime;  // normalized time of the source state
  bool canTransitionToSelf = false;
};

struct AnimatorState {
  std::string name;
  int clip = -1;  // index into the controller's clips; -1 holds the pose
  float speed = 1.0f;
  int speedParameter = -1;  // a float parameter that multiplies `speed`, or -1
};

class AnimatorController {
 public:
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimationClip> clips;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  int defaultState = 0;

  int FindState(std::string_view state) const;
  int FindParameter(std::string_view param) const;
  int FindClip(std::string_view clip) const;
  // The clip a state plays, or none.
  const AnimationClip* ClipOf(int state) const;

  // Reads a controller document; none with `error` set on a fault.
  static std::shared_ptr<const AnimatorController> Parse(const Json& doc, std::string name, std::string& error);
  // Reads a file; none with `error` set ("cannot read: ...", or the fault
  // in the document). Logs nothing, so asset-loader workers can use it.
  static std::shared_ptr<const AnimatorController> ReadFile(const std::string& file, std::string& error);
  // The ".anim.json" "animator_controller" kind of the asset loader.
  static void RegisterAssetKind();
  // ReadFile that logs "<file>: <fault>" on failure.
  static std::shared_ptr<const AnimatorController> LoadFile(const std::string& file);
  // "<asset root>/<path>.anim.json" through the asset loader's shared
  // cache: one controller while anyone holds it and the file is unchanged.
  // Paths that climb out of the asset root are refused.
  static std::shared_ptr<const AnimatorController> LoadAsset(const std::string& asset_root, std::string_view path);
  static constexpr const char* kExtension = ".anim.json";
};

}  // namespace heist
