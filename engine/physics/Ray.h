#pragma once
// A ray and what it hit: shared by the colliders that take rays and the
// cameras that make them from screen points, without either knowing the other.
#include <glm/vec3.hpp>

namespace heist {

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // normalised by the tests that take it
};

struct RaycastHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
};

}  // namespace heist
