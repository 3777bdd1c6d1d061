/*
 * Runs one gun gimmick as a state machine stepped by OnUpdate. OnTrigger only records the button;
 * NextState walks from NONE through four pairs of shot and interval and back, and in a shot state
 * FireTurret takes one pooled bullet per turret model. OnUpdate then moves the flying bullets,
 * while CheckOnTarget tests a position against them and uses up the bullet that hits. AddBullet
 * has to fill the pool beforehand, as a shot that finds no free bullet is dropped.
 */
#include "game/gimmick/GimmickTurret.h"

#include "engine/core/GameObject.h"
#include "game/collision/WallCollision.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <algorithm>

namespace heist {

// Serves both as first set-up and as the return to the pool; the model pointer is kept so the
// bullet can be fired again.
void GimmickTurret::BULLET::Init() {
  state = STATE::NONE;
  t = 0.0f;
  max_t = 1.0f;
  spos = glm::vec3(0.0f);
  epos = glm::vec3(0.0f);
  if (model) model->SetActive(false);
}

glm::vec3 GimmickTurret::BULLET::GetNextPos(float offset) const {
  float a = std::clamp(t + offset, 0.0f, 1.0f);
  return spos + (epos - spos) * a;
}

// A release only keeps the next burst from starting; a running burst ends
// on its own.
bool GimmickTurret::OnTrigger(GameObject*, bool bOn) {
  bool was_on = IsOnTrigger;
  IsOnTrigger = bOn;
  return bOn && !was_on;
}

Gimmick::REACTION GimmickTurret::OnTarget(GameObject*) { return REACTION::GUN_DIE; }

GimmickTurret::STATE GimmickTurret::NextState() const {
  switch (state) {
    case STATE::NONE: return IsOnTrigger ? STATE::SHOT_1 : state;
    case STATE::SHOT_1:
    case STATE::SHOT_2:
    case STATE::SHOT_3:
    case STATE::SHOT_4: return static_cast<STATE>(static_cast<int32_t>(state) + 1);
    case STATE::INTERVAL_1:
    case STATE::INTERVAL_2:
    case STATE::INTERVAL_3:
      return sub_state >= kShotInterval ? static_cast<STATE>(static_cast<int32_t>(state) + 1) : state;
    case STATE::INTERVAL_4: return sub_state >= kBurstPause ? STATE::NONE : state;
  }
  return STATE::NONE;
}

void GimmickTurret::OnUpdate() {
  bool shot = state == STATE::SHOT_1 || state == STATE::SHOT_2 || state == STATE::SHOT_3 || state == STATE::SHOT_4;
  // The shot state was entered at the end of an earlier step and NextState leaves it at once, so
  // it fires a single time.
  if (shot) FireTurret();
  STATE next = NextState();
  if (next != state) {
    state = next;
    sub_state = 0;
  } else if (sub_state <= 9999) {
    // The cap stops the count at 10000, so a gun idling in NONE cannot overflow it.
    sub_state += 1;
  }
  UpdateBullet();
}

void GimmickTurret::AddBullet(GameObject* model) {
  BULLET b;
  b.model = model;
  b.Init();
  bullet_list.push_back(b);
}

int GimmickTurret::FindNoActiveBulletIndex() const {
  for (size_t i = 0; i < bullet_list.size(); ++i)
    if (bullet_list[i].state == BULLET::STATE::NONE) return static_cast<int>(i);
  return -1;
}

void GimmickTurret::FireTurret() {
  for (GameObject* t : target_list)
    if (t) ShotBullet(t);
}

// Only the static walls (group 0) stop a shot: doors and pushers do not.
void GimmickTurret::ShotBullet(GameObject* turret_object) {
  int i = FindNoActiveBulletIndex();
  if (i < 0) return;
  BULLET& b = bullet_list[static_cast<size_t>(i)];
  b.state = BULLET::STATE::ACTION;
  b.t = 0.0f;
  Transform& tr = turret_object->transform();
  glm::vec3 f = glm::normalize(tr.forward());
  glm::vec3 p = tr.position();
  b.spos = {p.x, kShotHeight, p.z};
  b.epos = {p.x + f.x * max_distance, kShotHeight, p.z + f.z * max_distance};
  WallCollision* walls = share_data ? share_data->wall_collision : nullptr;
  if (walls) {
    // max_t is a fraction of the 50-unit range: a wall 10 units off gives 0.2, which t passes on
    // the 14th step (0.21). Without a hit it stays at the 1 that Init left.
    if (auto hit = walls->CheckHit(b.spos, b.epos, 0)) b.max_t = glm::distance(hit->pos, b.spos) / max_distance;
  }
  if (b.model) {
    b.model->SetActive(true);
    b.model->transform().SetRotation(tr.rotation());
    b.model->transform().SetPosition(b.spos);
  }
}

void GimmickTurret::UpdateBullet() {
  for (BULLET& b : bullet_list) {
    if (b.state != BULLET::STATE::ACTION) continue;
    b.t += def_add_t;
    if (b.t > b.max_t) {
      b.Init();
    } else if (b.model) {
      b.model->transform().SetPosition(b.GetNowPos());
    }
  }
}

// The strip spans one step behind to one step ahead of the bullet, so a
// guard cannot slip between two steps of a 0.75-unit-a-step shot.
bool GimmickTurret::BulletHits(const BULLET& bullet, glm::vec3 pos) {
  glm::vec3 a = bullet.GetNextPos(-def_add_t);
  glm::vec3 b = bullet.GetNextPos(def_add_t);
  glm::vec2 d{b.x - a.x, b.z - a.z};
  float len = glm::length(d);
  // Without a length there is no direction; a zero u makes k 0, and the test becomes a circle
  // around the bullet.
  glm::vec2 u = len > 1e-5f ? d / len : glm::vec2(0.0f);
  glm::vec2 rel{pos.x - a.x, pos.z - a.z};
  float k = glm::dot(rel, u);
  if (k < 0.0f || k > len) return false;
  return glm::length(rel - u * k) <= kHitHalfWidth;
}

std::optional<std::vector<GameObject*>> GimmickTurret::CheckOnTarget(glm::vec3 pos) {
  for (BULLET& b : bullet_list) {
    if (b.state != BULLET::STATE::ACTION || !BulletHits(b, pos)) continue;
    // Going back to the pool here limits a bullet to one hit. A bullet does not record which
    // turret fired it, so the first one is reported.
    b.Init();
    if (target_list.empty()) return std::nullopt;
    return std::vector<GameObject*>{target_list.front()};
  }
  return std::nullopt;
}

}  // namespace heist
