#pragma once
// Reads the one JSON node format of prefab and scene files:
//   { "name": "Door", "active": true, "position": [x,y,z],
//     "rotation": [ex,ey,ez] (Euler degrees), "scale": [x,y,z],
//     "components": [ { "type": "BoxCollider", ...fields } ],
//     "children": [ nodes ] }
// A scene file is { "roots": [ nodes ] } (or a bare list of nodes).
// A prefab parses into a detached template tree; any fault fails the whole
// file with one message naming the node and what was wrong. A component key
// that no field of its type declares is a warning naming `source` (the file),
// the node path and the key.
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
  static std::unique_ptr<GameObject> ParseNode(Engine& engine, const Json& node, std::string& error,
                                               std::string_view source = {});
  // Root nodes of a scene document.
  static std::optional<std::vector<std::unique_ptr<GameObject>>> ParseScene(Engine& engine, const Json& doc,
                                                                            std::string& error,
                                                                            std::string_view source = {});
  // Reads and parses a file; logs "<file>: <fault>" and returns none on failure.
  static std::unique_ptr<GameObject> LoadFile(Engine& engine, const std::string& path);
};

}  // namespace heist
