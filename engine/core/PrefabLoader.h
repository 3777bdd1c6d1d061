#pragma once
// Reads the one JSON node format of prefab and scene files:
//   { "name": "Door", "active": true, "position": [x,y,z],
//     "rotation": [ex,ey,ez] (Euler degrees), "scale": [x,y,z],
//     "components": [ { "type": "BoxCollider", ...fields } ],
//     "children": [ nodes ] }
// A scene file is { "roots": [ nodes ] } (or a bare list of nodes).
// A prefab parses into a detached template tree; any fault fails the whole
// file with one message naming the node and what was wrong. Nodes nest at
// most kMaxDepth levels and names hold at most kMaxNameLength bytes, so a
// hostile file can neither exhaust the stack nor the memory of node paths.
// Values read with a loss (see JsonFields::warnings) and component keys
// that no field of the type declares go to `warnings`, prefixed by the node
// path; without a list they are logged as they are. Callers that know the
// file put its name before each.
#include "engine/core/JsonFields.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace heist {

class Engine;
class GameObject;

class PrefabLoader {
 public:
  static constexpr int kMaxDepth = 256;
  static constexpr size_t kMaxNameLength = 256;

  static std::unique_ptr<GameObject> ParseNode(Engine& engine, const Json& node, std::string& error,
                                               std::vector<std::string>* warnings = nullptr);
  // Root nodes of a scene document.
  static std::optional<std::vector<std::unique_ptr<GameObject>>> ParseScene(
      Engine& engine, const Json& doc, std::string& error, std::vector<std::string>* warnings = nullptr);
  // Reads and parses a file; logs "<file>: <fault>" and returns none on failure.
  static std::unique_ptr<GameObject> LoadFile(Engine& engine, const std::string& path);
};

}  // namespace heist
