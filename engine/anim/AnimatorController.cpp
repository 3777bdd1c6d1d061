/*
 * Builds an AnimatorController from JSON, turning the names used in the document into indices that
 * the Animator can follow without lookups. Parse reads parameters, clips, states, the default
 * state and transitions in that order, because each section may refer to names from earlier ones.
 * The first fault ends the parse with a message and a null result, so a half-built controller
 * never leaves it. LoadFile and the registered asset kind both reach Parse through ReadFile, while
 * LoadAsset goes through the shared asset loader.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/assets/AssetKindRegistry.h"
#include "engine/assets/AssetLoader.h"
#include "engine/core/Log.h"
#include "engine/core/FileService.h"

#include <fmt/format.h>

#include <filesystem>

namespace heist {
namespace {

// Appends each parameter as soon as it is read, which lets FindParameter catch a duplicate further
// down the list. Duplicates are refused because lookups return the first match and the Animator
// keys its values by name.
bool ParseParameters(const Json& list, AnimatorController& c, std::string& error) {
  if (!list.is_array()) {
    error = "'parameters' is not a list";
    return false;
  }
  for (const Json& p : list) {
    AnimatorParameter param;
    std::string type = "bool";
    JsonFields f(p);
    f.Field("name", param.name);
    f.Field("type", type);
    if (!f.ok() || param.name.empty()) {
      error = fmt::format("parameter: {}", f.ok() ? "no name" : f.error());
      return false;
    }
    if (c.FindParameter(param.name) >= 0) {
      error = fmt::format("parameter '{}' is declared twice", param.name);
      return false;
    }
    // The default can be read only once the type is known: a bool is read as a boolean and stored
    // as 1 or 0, a float is read directly.
    if (type == "bool") {
      param.type = AnimParamType::Bool;
      bool d = false;
      f.Field("default", d);
      param.defaultValue = d ? 1.0f : 0.0f;
    } else if (type == "float") {
      param.type = AnimParamType::Float;
      f.Field("default", param.defaultValue);
    } else {
      error = fmt::format("parameter '{}': unknown type '{}' (bool or float)", param.name, type);
      return false;
    }
    // A second check is needed because "default" was read after the first one.
    if (!f.ok()) {
      error = fmt::format("parameter '{}': {}", param.name, f.error());
      return false;
    }
    c.parameters.push_back(std::move(param));
  }
  return true;
}

// Parameters and declared clips must already be in `c`, since "speedParameter" and "clip" are
// resolved here. An empty list is refused, so a parsed controller has at least one state to enter.
bool ParseStates(const Json& list, AnimatorController& c, std::string& error) {
  if (!list.is_array() || list.empty()) {
    error = "'states' must be a non-empty list";
    return false;
  }
  for (const Json& s : list) {
    AnimatorState state;
    std::string speed_param;
    JsonFields f(s);
    f.Field("name", state.name);
    f.Field("speed", state.speed);
    f.Field("speedParameter", speed_param);
    if (!f.ok() || state.name.empty()) {
      error = fmt::format("state: {}", f.ok() ? "no name" : f.error());
      return false;
    }
    if (c.FindState(state.name) >= 0) {
      error = fmt::format("state '{}' is declared twice", state.name);
      return false;
    }
    if (!speed_param.empty()) {
      state.speedParameter = c.FindParameter(speed_param);
      // A bool parameter is refused too, because the Animator multiplies the step by this value.
      if (state.speedParameter < 0 ||
          c.parameters[static_cast<size_t>(state.speedParameter)].type != AnimParamType::Float) {
        error = fmt::format("state '{}': 'speedParameter' names no float parameter '{}'", state.name, speed_param);
        return false;
      }
    }
    if (const Json* clip = f.Raw("clip")) {
      if (clip->is_string()) {
        state.clip = c.FindClip(clip->get<std::string>());
        if (state.clip < 0) {
          error = fmt::format("state '{}': no clip named '{}'", state.name, clip->get<std::string>());
          return false;
        }
      } else if (clip->is_object()) {
        // Copied because the source node is const and a missing name is filled in from the state.
        Json inline_clip = *clip;
        if (!inline_clip.contains("name")) inline_clip["name"] = state.name;
        auto parsed = AnimationClip::Parse(inline_clip, error);
        if (!parsed) {
          error = fmt::format("state '{}': {}", state.name, error);
          return false;
        }
        // An inline clip joins the same list as the declared ones, so a later state can refer to
        // it by name. The index is taken after the push: with two clips present, the new one makes
        // three and gets index 2.
        c.clips.push_back(std::move(*parsed));
        state.clip = static_cast<int>(c.clips.size()) - 1;
      } else {
        error = fmt::format("state '{}': 'clip' must be a clip name or a clip", state.name);
        return false;
      }
    }
    c.states.push_back(std::move(state));
  }
  return true;
}

// Fills `cond` with a parameter index, an operator and a value, and checks that the operator suits
// the parameter's type. On failure `cond` may be partly filled, and the caller drops it.
bool ParseCondition(const Json& node, const AnimatorController& c, AnimatorCondition& cond, std::string& error) {
  JsonFields f(node);
  std::string param;
  f.Field("param", param);
  if (!f.ok()) {
    error = f.error();
    return false;
  }
  cond.parameter = c.FindParameter(param);
  if (cond.parameter < 0) {
    error = fmt::format("condition on unknown parameter '{}'", param);
    return false;
  }
  AnimParamType type = c.parameters[static_cast<size_t>(cond.parameter)].type;
  // Counts the operators so that none or several can be refused. A range such as 1 to 3 therefore
  // takes two conditions, one "greater" and one "less", which ConditionsHold requires together.
  int ops = 0;
  if (const Json* v = f.Raw("equals")) {
    ++ops;
    if (type != AnimParamType::Bool || !v->is_boolean()) {
      error = fmt::format("condition on '{}': 'equals' takes a boolean on a bool parameter", param);
      return false;
    }
    cond.op = AnimatorCondition::Op::Equals;
    cond.value = v->get<bool>() ? 1.0f : 0.0f;
  }
  for (auto [key, op] : {std::pair{"greater", AnimatorCondition::Op::Greater},
                         std::pair{"less", AnimatorCondition::Op::Less}}) {
    const Json* v = f.Raw(key);
    // Moves on to the next key instead of stopping at a match, so that a second operator is
    // counted as well.
    if (!v) continue;
    ++ops;
    if (type != AnimParamType::Float || !v->is_number()) {
      error = fmt::format("condition on '{}': '{}' takes a number on a float parameter", param, key);
      return false;
    }
    cond.op = op;
    cond.value = v->get<float>();
  }
  if (ops != 1) {
    error = fmt::format("condition on '{}' needs exactly one of 'equals', 'greater' or 'less'", param);
    return false;
  }
  return true;
}

// Runs after the states and parameters are complete, as both ends and the conditions are looked up
// by name. List order is kept because the Animator takes the first transition that holds.
bool ParseTransitions(const Json& list, AnimatorController& c, std::string& error) {
  if (!list.is_array()) {
    error = "'transitions' is not a list";
    return false;
  }
  for (const Json& t : list) {
    AnimatorTransition tr;
    std::string from, to;
    float exit_time = 0.0f;
    JsonFields f(t);
    f.Field("from", from);
    f.Field("to", to);
    f.Field("exitTime", exit_time);
    f.Field("canTransitionToSelf", tr.canTransitionToSelf);
    if (!f.ok()) {
      error = fmt::format("transition: {}", f.error());
      return false;
    }
    // Built before the lookups so that each later message can say which transition is at fault.
    std::string here = fmt::format("transition '{}' -> '{}'", from, to);
    if (from == "*") {
      tr.from = AnimatorTransition::kAnyState;
    } else {
      tr.from = c.FindState(from);
      if (tr.from < 0) {
        error = fmt::format("{}: no state named '{}'", here, from);
        return false;
      }
    }
    tr.to = c.FindState(to);
    if (tr.to < 0) {
      error = fmt::format("{}: no state named '{}'", here, to);
      return false;
    }
    // Set only when the key is present. Without it the transition has no time limit and can fire
    // in the middle of a clip as soon as its conditions hold.
    if (f.Has("exitTime")) tr.exitTime = exit_time;
    if (const Json* conds = f.Raw("conditions")) {
      if (!conds->is_array()) {
        error = fmt::format("{}: 'conditions' is not a list", here);
        return false;
      }
      for (const Json& cj : *conds) {
        AnimatorCondition cond;
        if (!ParseCondition(cj, c, cond, error)) {
          error = fmt::format("{}: {}", here, error);
          return false;
        }
        tr.conditions.push_back(cond);
      }
    }
    c.transitions.push_back(std::move(tr));
  }
  return true;
}

}  // namespace

// The loader callback passes a read or parse fault back through `error` with a null asset instead
// of logging it. The kind name must match the one LoadAsset asks for.
void AnimatorController::RegisterAssetKind() {
  AssetKindRegistry::Register(AssetKind{kExtension, "animator_controller",
                                        [](const std::string& file, std::string& error) -> AssetPtr {
                                          auto c = ReadFile(file, error);
                                          if (!c) return nullptr;
                                          return std::make_shared<ValueAsset<const AnimatorController>>(c);
                                        },
                                        {}});
}

// Returns the first match or -1. The index stays valid because parsing only appends to the list.
int AnimatorController::FindState(std::string_view state) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == state) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(std::string_view param) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == param) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindClip(std::string_view clip) const {
  for (size_t i = 0; i < clips.size(); ++i)
    if (clips[i].name == clip) return static_cast<int>(i);
  return -1;
}

// Accepts -1 and indices past the end, so the Animator can pass its current state unchecked. The
// pointer leads into the controller's own clip list and must not outlive the controller.
const AnimationClip* AnimatorController::ClipOf(int state) const {
  if (state < 0 || state >= static_cast<int>(states.size())) return nullptr;
  int clip = states[static_cast<size_t>(state)].clip;
  return clip < 0 ? nullptr : &clips[static_cast<size_t>(clip)];
}

std::shared_ptr<const AnimatorController> AnimatorController::Parse(const Json& doc, std::string name,
                                                                    std::string& error) {
  auto c = std::make_shared<AnimatorController>();
  c->name = std::move(name);
  if (!doc.is_object()) {
    error = fmt::format("expected an object, got {}", doc.type_name());
    return nullptr;
  }
  // A missing section is fine and skips the call; a present but faulty one ends the parse.
  if (auto it = doc.find("parameters"); it != doc.end() && !ParseParameters(*it, *c, error)) return nullptr;
  if (auto it = doc.find("clips"); it != doc.end()) {
    if (!it->is_array()) {
      error = "'clips' is not a list";
      return nullptr;
    }
    // Declared clips go in before the states that name them, and two with the same name are
    // refused because a state could only reach the first.
    for (const Json& cj : *it) {
      auto clip = AnimationClip::Parse(cj, error);
      if (!clip) return nullptr;
      if (c->FindClip(clip->name) >= 0) {
        error = fmt::format("clip '{}' is declared twice", clip->name);
        return nullptr;
      }
      c->clips.push_back(std::move(*clip));
    }
  }
  auto states = doc.find("states");
  if (states == doc.end()) {
    error = "no 'states'";
    return nullptr;
  }
  if (!ParseStates(*states, *c, error)) return nullptr;
  if (auto it = doc.find("default"); it != doc.end()) {
    // A value that is not a string gives -1 here and is rejected just below. Without the key, the
    // field keeps its initial value.
    c->defaultState = it->is_string() ? c->FindState(it->get<std::string>()) : -1;
    if (!it->is_string()) {
      // Only the type: writing out any value could recurse as deep as the
      // file nests it.
      error = fmt::format("'default' must be a state name, got {}", it->type_name());
      return nullptr;
    }
    if (c->defaultState < 0) {
      // The value is known to be a string by now, so writing it out cannot recurse.
      error = fmt::format("'default' names no state: {}", it->dump());
      return nullptr;
    }
  }
  if (auto it = doc.find("transitions"); it != doc.end() && !ParseTransitions(*it, *c, error)) return nullptr;
  return c;
}

// Leaves reporting a failure to the caller through `error`; only parse warnings are logged here,
// since they do not stop the load.
std::shared_ptr<const AnimatorController> AnimatorController::ReadFile(const std::string& file, std::string& error) {
  std::string why;
  auto text = FileService::ReadFile(file, &why);
  if (!text) {
    error = "cannot read: " + why;
    return nullptr;
  }
  std::vector<std::string> warnings;
  auto doc = ParseJson(*text, &error, &warnings);
  if (!doc) return nullptr;
  for (const std::string& w : warnings) Log::Warning("{}: {}", file, w);
  std::string name = std::filesystem::path(file).filename().string();
  // Cuts the whole extension by length, as it has two parts: "door.anim.json" becomes "door",
  // where a path stem would leave "door.anim". The size test keeps the subtraction from wrapping
  // below zero and the name from becoming empty.
  if (name.size() > std::string_view(kExtension).size())
    name.resize(name.size() - std::string_view(kExtension).size());
  return Parse(*doc, name, error);
}

// Reads the file directly, without the asset loader, and logs the fault that ReadFile only
// returns.
std::shared_ptr<const AnimatorController> AnimatorController::LoadFile(const std::string& file) {
  std::string error;
  auto c = ReadFile(file, error);
  if (!c) Log::Error("{}: {}", file, error);
  return c;
}

// The path is checked before the loader sees it, and a refused one is logged with the reason and
// gives null.
std::shared_ptr<const AnimatorController> AnimatorController::LoadAsset(const std::string& asset_root,
                                                                          std::string_view path) {
  if (std::string why; !AssetLoader::IsSafePath(path, &why)) {
    Log::Error("animator controller '{}': refused path: {}", path, why);
    return nullptr;
  }
  return AssetLoader::LoadSharedValue<const AnimatorController>(asset_root, path, "animator_controller");
}

}  // namespace heist
