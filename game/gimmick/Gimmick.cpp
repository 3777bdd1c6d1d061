/*
 * Supplies the default answers and shared helpers of the gimmick kinds. Buttons are tested against
 * a zone of fixed size and targets against a rectangle taken from their scale, both along x and z
 * with height ignored. The default target check returns a list even when nothing is touched, and
 * the default reaction is NONE.
 */
#include "game/gimmick/Gimmick.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

#include <cmath>

namespace heist {

bool Gimmick::OnTrigger(GameObject*, bool) { return true; }

Gimmick::REACTION Gimmick::OnTarget(GameObject*) { return REACTION::NONE; }

std::vector<GameObject*> Gimmick::CheckOnTrigger(glm::vec3 pos) const {
  return ButtonsWithin(pos, kTriggerZone, kTriggerZone);
}

std::optional<std::vector<GameObject*>> Gimmick::CheckOnTarget(glm::vec3 pos) { return SubCheckOnTarget(pos); }

// Local scale is the half side: a target of scale 1 covers a 2 x 2 square.
bool Gimmick::CheckTargetOne(const GameObject* target, glm::vec3 pos) const {
  if (!target) return false;
  glm::vec3 p = target->transform().position();
  glm::vec3 s = target->transform().localScale();
  return std::abs(pos.x - p.x) <= s.x && std::abs(pos.z - p.z) <= s.z;
}

std::vector<GameObject*> Gimmick::SubCheckOnTarget(glm::vec3 pos) const {
  std::vector<GameObject*> out;
  // The test is virtual, so a kind can change what counts as touching and keep this walk; the base
  // test rejects null entries.
  for (GameObject* t : target_list)
    if (CheckTargetOne(t, pos)) out.push_back(t);
  return out;
}

void Gimmick::EnableTriggerButton(bool b) {
  for (GameObject* button : trigger_list) {
    if (!button) continue;
    // A button may lack either child; the one it has is still switched.
    if (Transform* on = button->transform().Find("on")) on->gameObject().SetActive(b);
    if (Transform* off = button->transform().Find("off")) off->gameObject().SetActive(!b);
  }
}

// Frees the previous data, so a raw pointer taken from share_data does not survive a reset.
void Gimmick::ResetShareData() { share_data = std::make_unique<GimmickShareData>(); }

void Gimmick::SetAnimBool(GameObject* root, const char* name, bool value) {
  if (!root) return;
  for (Animator* a : root->GetComponentsInChildren<Animator>(true)) a->SetBool(name, value);
}

void Gimmick::PlayProgramEffect(const std::string& name) {
  // The handler can be replaced by an empty function, and calling that would throw.
  if (CallbackPlayProgramEffect) CallbackPlayProgramEffect(name);
}

// Compared in double so that a player exactly on the zone's edge counts
// the same whatever the float rounding of the two positions.
std::vector<GameObject*> Gimmick::ButtonsWithin(glm::vec3 pos, double half_x, double half_z) const {
  std::vector<GameObject*> out;
  for (GameObject* button : trigger_list) {
    if (!button) continue;
    glm::vec3 b = button->transform().position();
    double dx = std::abs(static_cast<double>(pos.x) - static_cast<double>(b.x));
    double dz = std::abs(static_cast<double>(pos.z) - static_cast<double>(b.z));
    // Edges count: a button at x 4 with half side 1.5 covers 2.5 to 5.5.
    if (dx <= half_x && dz <= half_z) out.push_back(button);
  }
  return out;
}

}  // namespace heist
