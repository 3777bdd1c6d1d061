/*
 * Swaps the stage layout under this node and lets a caller walk it. LoadInfo clears the old
 * children, queues the new template and sets WAIT; Update then polls the resource table through
 * UpdateWait until the entry succeeds, places the template and sets READY. A bad identifier or a
 * missing template goes through MarkMissing, which ends in READY too, so a caller waits for one
 * state and reads layout_missing to tell the outcomes apart.
 */
#include "game/app/StageInfo.h"

#include "engine/assets/TemplateAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/app/GlobalObject.h"
#include "game/app/NodeChecker.h"
#include "game/app/ResourceLoader.h"
#include "game/app/ResourceManager.h"
#include "game/app/TransformUtil.h"

namespace heist {

// The table's functions point at their own component, so a clone builds its own.
StageInfo::StageInfo() { FillActions(); }

const FieldList& StageInfo::Fields() {
  static const FieldList fields(&StageInfo::state, &StageInfo::layout_missing, &StageInfo::requested_id_);
  return fields;
}

void StageInfo::FillActions() {
  actions.clear();
  actions[STATE::WAIT] = [this] { UpdateWait(); };
}

// Only WAIT has an action, so in NONE and READY the lookup misses and nothing runs.
void StageInfo::Update() {
  auto it = actions.find(state);
  if (it != actions.end() && it->second) it->second();
}

// Accepts 1 to 64 characters: "12-b" passes, while "1/2" and "1.5" fail, so an identifier adds
// exactly one segment to the asset path.
bool StageInfo::IsValidStageId(std::string_view stage_id) {
  if (stage_id.empty() || stage_id.size() > 64) return false;
  for (char c : stage_id) {
    bool ok = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

ResourceManager* StageInfo::Manager() {
  GlobalObject* core = GlobalObject::GetInstance("SystemCore");
  return core ? core->GetComponent<ResourceManager>() : nullptr;
}

ResourceLoader* StageInfo::Loader() {
  GlobalObject* core = GlobalObject::GetInstance("SystemCore");
  return core ? core->GetComponent<ResourceLoader>() : nullptr;
}

void StageInfo::MarkMissing(const std::string& what) {
  Log::Warning("stageinfo/{}: {}; the stage is played without a layout", requested_id_, what);
  layout_missing = true;
  state = STATE::READY;
}

void StageInfo::LoadInfo(const std::string& stage_id) {
  ClearChild();
  state = STATE::WAIT;
  layout_missing = false;
  requested_id_ = stage_id;
  if (!IsValidStageId(stage_id)) {
    MarkMissing("not a stage identifier");
    return;
  }
  ResourceManager* manager = Manager();
  ResourceLoader* loader = Loader();
  if (!manager || !loader) {
    MarkMissing("no resource loader on \"SystemCore\"");
    return;
  }
  // Stages share one key and group, and AddEntry refuses a pair that exists, so the previous entry
  // must go first. It also keeps UpdateWait from finding the last stage's SUCCESS and placing the
  // wrong layout.
  manager->RemoveResource(kAccessKey, kGroup);
  loader->AddResource("stageinfo/" + stage_id, kAccessKey, kGroup);
}

void StageInfo::UpdateWait() {
  ResourceManager* manager = Manager();
  RESOURCE* res = manager ? manager->GetResource(kAccessKey, kGroup) : nullptr;
  if (!res || res->state != RESOURCE::STATE::SUCCESS) return;
  auto* tpl = res->asset ? res->asset->As<TemplateAsset>() : nullptr;
  if (!tpl || !tpl->gameObject()) {
    MarkMissing("no stage layout asset");
    return;
  }
  engine().Instantiate(*tpl->gameObject(), glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), transform());
  state = STATE::READY;
}

void StageInfo::ClearChild() { TransformUtil::ClearChild(transform()); }

void StageInfo::NodeCheck(const NodeFunc& fnc) {
  if (transform()->childCount() == 0 || !fnc) return;
  // Depth counts from the layout root, the first child here, which matches neither branch below
  // and so is passed over.
  NodeChecker::run(transform()->GetChild(0), 2, [&](Transform* node, Transform* parent, int depth) {
    if (depth == 1) fnc(node, node->gameObject().name(), "");
    else if (depth == 2) fnc(node, node->gameObject().name(), parent->gameObject().name());
    return true;
  });
}

}  // namespace heist
