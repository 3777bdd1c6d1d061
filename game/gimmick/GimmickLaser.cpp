/*
 * Treats the beam as a row of points one unit apart and tests a position's distance to each. The
 * first CheckOnTarget builds the points in the model's local space, then turns and moves them into
 * the world; later calls reuse them, so the beam does not follow a model that moves afterwards.
 */
#include "game/gimmick/GimmickLaser.h"

#include "engine/core/GameObject.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace heist {

Gimmick::REACTION GimmickLaser::OnTarget(GameObject*) { return REACTION::GUN_DIE; }

int GimmickLaser::HalfLength(LASER_SIZE size) {
  switch (size) {
    case LASER_SIZE::SIZE_3: return 3;
    case LASER_SIZE::SIZE_5: return 5;
    case LASER_SIZE::SIZE_1: break;
  }
  return 1;
}

// The centre first, then outwards alternately: a character near the middle
// is found after the fewest distance tests.
void GimmickLaser::SetupBasePosList() {
  if (base_pos_list.count(laser_size)) return;
  // SIZE_3 gives seven points: 0, 1, -1, 2, -2, 3, -3.
  std::vector<glm::vec3> points{glm::vec3(0.0f)};
  for (int i = 1; i <= HalfLength(laser_size); ++i) {
    points.emplace_back(static_cast<float>(i), 0.0f, 0.0f);
    points.emplace_back(static_cast<float>(-i), 0.0f, 0.0f);
  }
  base_pos_list[laser_size] = std::move(points);
}

void GimmickLaser::SetupPosList() {
  if (check_pos_list) return;
  std::vector<glm::vec3> world;
  const GameObject* model = target_list.empty() ? nullptr : target_list.front();
  if (model) {
    glm::quat r = model->transform().rotation();
    glm::vec3 p = model->transform().position();
    for (const glm::vec3& local : base_pos_list[laser_size]) world.push_back(r * local + p);
  }
  // Without a model the stored list is empty but set, so nothing is ever hit and no rebuild is
  // tried.
  check_pos_list = std::move(world);
}

std::optional<std::vector<GameObject*>> GimmickLaser::CheckOnTarget(glm::vec3 pos) {
  // Must come first: SetupPosList would otherwise read an empty entry and keep an empty beam.
  SetupBasePosList();
  SetupPosList();
  for (const glm::vec3& p : *check_pos_list)
    if (glm::distance(pos, p) < kHitRadius) return target_list;
  return std::vector<GameObject*>{};
}

}  // namespace heist
