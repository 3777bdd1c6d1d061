/*
 * Builds trees of detached GameObjects from JSON nodes. LoadFile parses a file's text and
 * ParseScene walks a list of roots; both hand each node to ParseNode, which starts the recursive
 * Parse. Parse checks a node, creates its object, adds the components, then parses and adopts the
 * children. On a fault it sets the shared error string and returns null, every level above returns
 * null in turn, and the owning pointers free the partly built tree.
 */
#include "engine/core/PrefabLoader.h"

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/FileService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace heist {
namespace {

// Borrowed for the length of one ParseNode call and shared by all recursion levels. `warnings` may
// be null.
struct ParseContext {
  Engine& engine;
  std::string& error;
  std::vector<std::string>* warnings;
};

// The line is passed as an argument to "{}", so braces in names taken from a file are not read as
// format fields.
void Warn(ParseContext& ctx, std::string line) {
  if (ctx.warnings) ctx.warnings->push_back(std::move(line));
  else Log::Warning("{}", line);
}

// `where` names the node (and component) the fields belong to.
void Warn(ParseContext& ctx, const std::string& where, const JsonFields& f) {
  for (const std::string& w : f.warnings()) Warn(ctx, fmt::format("{}: {}", where, w));
}

// A key no field declares does nothing, so a typo would pass unseen; one
// line per key names where it is.
void WarnUnknownKeys(ParseContext& ctx, const Json& entry, const Component& comp, const std::string& where) {
  // Needs `entry` to be an object, which the type check in Parse has established by then. "type"
  // and "enabled" are exempt because the loader reads them itself.
  const FieldList& fields = comp.declaredFields();
  for (const auto& [key, value] : entry.items()) {
    if (key == "type" || key == "enabled" || fields.Declares(key)) continue;
    Warn(ctx, fmt::format("{}: unknown key '{}'", where, key));
  }
}

// `path` is the parent's path, empty for a root. A null result means ctx.error is already set.
std::unique_ptr<GameObject> Parse(ParseContext& ctx, const Json& node, const std::string& path, int depth) {
  Engine& engine = ctx.engine;
  std::string& error = ctx.error;
  // Checked before any other work on the node. Roots have depth 1, so level 256 still loads and
  // level 257 fails.
  if (depth > PrefabLoader::kMaxDepth) {
    error = fmt::format("node '{}': children nest deeper than {} levels", path, PrefabLoader::kMaxDepth);
    return nullptr;
  }
  if (!node.is_object()) {
    error = fmt::format("node '{}': expected an object, got {}", path, node.type_name());
    return nullptr;
  }
  JsonFields f(node);
  std::string name = "GameObject";
  bool active = true;
  glm::vec3 pos{0.0f}, rot{0.0f}, scale{1.0f};
  f.Field("name", name);
  f.Field("active", active);
  f.Field("position", pos);
  f.Field("rotation", rot);
  f.Field("scale", scale);
  // Tested before the name joins the path, so the message uses the parent's path and never copies
  // the long name. With both limits a path holds at most 256 names of 256 bytes and 255 slashes,
  // 65791 bytes.
  if (name.size() > PrefabLoader::kMaxNameLength) {
    error = fmt::format("node '{}': a name of {} bytes (at most {}) at depth {}", path, name.size(),
                        PrefabLoader::kMaxNameLength, depth);
    return nullptr;
  }
  std::string here = path.empty() ? name : path + "/" + name;
  // Warnings go out before the error test, so they are reported even when the node then fails.
  Warn(ctx, fmt::format("node '{}'", here), f);
  // A name of the wrong type leaves the default in place, so such a node appears as 'GameObject'
  // in this message.
  if (!f.ok()) {
    error = fmt::format("node '{}': {}", here, f.error());
    return nullptr;
  }
  auto obj = engine.CreateDetached(name);
  obj->SetActive(active);
  obj->transform().SetLocalPosition(pos);
  obj->transform().SetLocalEulerAngles(rot);
  obj->transform().SetLocalScale(scale);

  // A missing key means no components, but an explicit null is present and fails the list test.
  if (const Json* comps = f.Raw("components")) {
    if (!comps->is_array()) {
      error = fmt::format("node '{}': 'components' is not a list", here);
      return nullptr;
    }
    for (const Json& c : *comps) {
      std::string type;
      JsonFields cf(c);
      cf.Field("type", type);
      // Also catches entries that are not objects, since JsonFields records that error on
      // construction.
      if (!cf.ok() || type.empty()) {
        error = fmt::format("node '{}': component entry without a type name", here);
        return nullptr;
      }
      auto comp = ComponentRegistry::Create(type);
      if (!comp) {
        error = fmt::format("node '{}': unknown component type '{}'", here, type);
        return nullptr;
      }
      bool enabled = true;
      // Read through the same `cf` as the component's own fields, so one ok() test below covers
      // both, and the earliest fault is the one reported.
      cf.Field("enabled", enabled);
      comp->LoadFields(cf);
      const std::string where = fmt::format("node '{}': component '{}'", here, type);
      Warn(ctx, where, cf);
      WarnUnknownKeys(ctx, c, *comp, where);
      if (!cf.ok()) {
        error = fmt::format("node '{}': component '{}': {}", here, type, cf.error());
        return nullptr;
      }
      comp->SetEnabled(enabled);
      obj->AddComponent(std::move(comp));
    }
  }
  if (const Json* kids = f.Raw("children")) {
    if (!kids->is_array()) {
      error = fmt::format("node '{}': 'children' is not a list", here);
      return nullptr;
    }
    for (const Json& k : *kids) {
      // Passing `here` makes the child "Knob" of "Door" appear as 'Door/Knob'.
      auto child = Parse(ctx, k, here, depth + 1);
      // The child's call has set the error with its own deeper path, so it is left as it is.
      if (!child) return nullptr;
      obj->transform().AdoptChild(std::move(child));
    }
  }
  return obj;
}

}  // namespace

std::unique_ptr<GameObject> PrefabLoader::ParseNode(Engine& engine, const Json& node, std::string& error,
                                                   std::vector<std::string>* warnings) {
  ParseContext ctx{engine, error, warnings};
  return Parse(ctx, node, "", 1);
}

std::optional<std::vector<std::unique_ptr<GameObject>>> PrefabLoader::ParseScene(Engine& engine, const Json& doc,
                                                                                std::string& error,
                                                                                std::vector<std::string>* warnings) {
  // Accepts either an object with "roots" or the bare list; any other kind of document falls
  // through to the list test.
  const Json* roots = &doc;
  if (doc.is_object()) {
    auto it = doc.find("roots");
    if (it == doc.end()) {
      error = "scene has no 'roots' list";
      return std::nullopt;
    }
    roots = &*it;
  }
  if (!roots->is_array()) {
    error = "scene 'roots' is not a list";
    return std::nullopt;
  }
  std::vector<std::unique_ptr<GameObject>> out;
  // One bad root drops the roots already built. An empty list is valid and gives an empty vector,
  // not nullopt.
  for (const Json& n : *roots) {
    auto obj = ParseNode(engine, n, error, warnings);
    if (!obj) return std::nullopt;
    out.push_back(std::move(obj));
  }
  return out;
}

std::unique_ptr<GameObject> PrefabLoader::LoadFile(Engine& engine, const std::string& path) {
  std::string error;
  auto text = FileService::ReadFile(path, &error);
  if (!text) {
    Log::Error("{}: cannot read: {}", path, error);
    return nullptr;
  }
  // Gathers both duplicate keys from ParseJson and the node warnings, so the file name can be put
  // before each.
  std::vector<std::string> warnings;
  auto doc = ParseJson(*text, &error, &warnings);
  if (!doc) {
    Log::Error("{}: {}", path, error);
    return nullptr;
  }
  auto obj = ParseNode(engine, *doc, error, &warnings);
  // Logged whether or not the parse succeeded, and ahead of the error.
  for (const std::string& w : warnings) Log::Warning("{}: {}", path, w);
  if (!obj) Log::Error("{}: {}", path, error);
  return obj;
}

}  // namespace heist
