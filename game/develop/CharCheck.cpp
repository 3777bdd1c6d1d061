/*
 * Loads one character resource, waits for it, then puts an instance of its template under this
 * object and lets a button restyle one part of it. Init queues the load and hides the UI; Step
 * polls the loader and calls ShowModel once it is idle. ButtonTest depends on the model ShowModel
 * left in character and returns false until there is one.
 */
#include "game/develop/CharCheck.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "game/app/GlobalObject.h"
#include "game/app/NodeChecker.h"
#include "game/app/ResourceLoader.h"
#include "game/app/ResourceManager.h"

namespace heist {

const FieldList& CharCheck::Fields() {
  static const FieldList fields("parts_pos_name", &CharCheck::parts_pos_name, "src_obj_name",
                                &CharCheck::src_obj_name);
  return fields;
}

void CharCheck::Init() {
  GlobalObject* core = GlobalObject::GetInstance("SystemCore");
  if (auto* loader = core ? core->GetComponent<ResourceLoader>() : nullptr)
    loader->AddResource("char/char_00", "c0001", "char");
  Setup(10);
  AddButtonCallback("ButtonTest", [this] { ButtonTest(); });
  UIRoot = NodeChecker::FindByName(transform(), -1, "UIRoot");
  if (UIRoot) UIRoot->gameObject().SetActive(false);
}

// bIsSetting is cleared before ShowModel, so the model gets one try: a missing template is logged
// once, not every step. With no loader there is nothing to wait for and the try comes at once.
void CharCheck::Step() {
  if (!bIsSetting) return;
  GlobalObject* core = GlobalObject::GetInstance("SystemCore");
  auto* loader = core ? core->GetComponent<ResourceLoader>() : nullptr;
  if (loader && loader->IsLoading()) return;
  bIsSetting = false;
  ShowModel();
}

void CharCheck::ShowModel() {
  if (UIRoot) UIRoot->gameObject().SetActive(true);
  character = BasicCharacter{};
  GlobalObject* core = GlobalObject::GetInstance("SystemCore");
  auto* manager = core ? core->GetComponent<ResourceManager>() : nullptr;
  const GameObject* src = manager ? manager->GetTemplate("c0001", "char") : nullptr;
  if (!src) {
    Log::Error("CharCheck: template \"c0001\" of group \"char\" is not in the loaded resources");
    return;
  }
  // The half turn points the model towards negative z, where the scene's camera stands. The same
  // rotation goes into next_rotation, so the character's target pose equals the pose it was
  // created with.
  glm::quat q = BasicCharacter::Yaw(180.0f);
  character.model = engine().Instantiate(*src, glm::vec3(0.0f), q, transform());
  character.next_pos = glm::vec3(0.0f);
  character.next_rotation = q;
  character.InitAnim();
}

// Only the renderer's look is copied; the target keeps its own transform, so the spare mesh takes
// the head part's place, turn and scale. Both ends are looked up before anything is written, so a
// false return leaves the model unchanged.
bool CharCheck::ButtonTest() {
  Transform* parts = transform()->Find("SrcParts");
  Transform* src = parts ? NodeChecker::FindByName(parts, 1, src_obj_name) : nullptr;
  auto* src_mesh = src ? src->gameObject().GetComponent<MeshRenderer>() : nullptr;
  if (!src_mesh || !character.model) return false;
  Transform* target = NodeChecker::FindByName(&character.model->transform(), -1, parts_pos_name);
  if (!target) {
    Log::Warning("CharCheck: the model has no part named \"{}\"", parts_pos_name);
    return false;
  }
  head = &target->gameObject();
  auto* mesh = head->GetComponent<MeshRenderer>();
  if (!mesh) mesh = head->AddComponent<MeshRenderer>();
  mesh->mesh = src_mesh->mesh;
  mesh->color = src_mesh->color;
  mesh->texture = src_mesh->texture;
  mesh->SetTexture(src_mesh->runtimeTexture());
  Log::Debug("Find Mesh!");
  return true;
}

}  // namespace heist
