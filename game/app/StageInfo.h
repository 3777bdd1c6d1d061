#pragma once
// The stage layout: loads the template "stageinfo/<stage id>" through the
// resource table on "SystemCore", places it under this node and walks it for
// the stage controller. A layout root's children are group nodes ("Npc",
// "Treasure", "Door", the gimmick kinds, "CameraCenter" ...); their children
// are placement nodes.
//
// A stage without a layout asset (or an identifier that cannot name one)
// does not leave the stage waiting for ever: it logs one line, becomes
// READY with no layout (NodeCheck then reports nothing) and sets
// layout_missing.
#include "engine/core/Component.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace heist {

class ResourceLoader;
class ResourceManager;
class Transform;

class StageInfo : public ComponentOf<StageInfo> {
 public:
  static constexpr const char* kTypeName = "StageInfo";
  static constexpr const char* kAccessKey = "stageinfo";
  static constexpr const char* kGroup = "no group";

  enum class STATE : int32_t { NONE = 0, WAIT = 1, READY = 2, MAX = 3 };
  // (node, its name, its group node's name or "" for a group node)
  using NodeFunc = std::function<void(Transform* node, const std::string& node_name, const std::string& parent_name)>;

  StageInfo();
  static const FieldList& Fields();

  void Update() override;

  void LoadInfo(const std::string& stage_id);
  void UpdateWait();
  void ClearData() {}
  void ClearChild();
  // Group nodes (depth 1) then, under each, its placement nodes (depth 2),
  // in child order; the layout root and deeper nodes are not reported.
  void NodeCheck(const NodeFunc& fnc);
  STATE State() const { return state; }

  // Letters, digits, "_" and "-" only: what a stage identifier may hold
  // before it becomes part of an asset path.
  static bool IsValidStageId(std::string_view stage_id);

  STATE state = STATE::NONE;
  std::map<STATE, std::function<void()>> actions;
  bool layout_missing = false;

 private:
  void FillActions();
  void MarkMissing(const std::string& what);
  static ResourceManager* Manager();
  static ResourceLoader* Loader();

  std::string requested_id_;
};

}  // namespace heist
