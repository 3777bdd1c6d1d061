#pragma once
// The wall-collision stress and timing view: a 100 x 100 field of box
// colliders, a probe object circling far outside it at a height, and every
// frame the solid-box query from the probe towards the origin against every
// collider. The nearest contact is marked, the main camera looks from the
// probe at it, and the texts show the hit count and the time of the query
// broken down by its probes (raw stopwatch ticks) with the frame rate.
#include "engine/core/Component.h"
#include "game/collision/WallCollision.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace heist {

class GameObject;
class Text;

class ColCheck : public ComponentOf<ColCheck> {
 public:
  static constexpr const char* kTypeName = "ColCheck";
  enum class STATE : int32_t { NONE = 0, INIT = 1, RUN = 2 };

  static constexpr int ZNum = 100;
  static constexpr int XNum = 100;
  // Frames between two log lines of the probe figures.
  static constexpr int kLogEvery = 60;

  ColCheck();
  void Update() override;

  // The text for one frame's figures: the collider count shown, the hits,
  // the "wall3 all" total, and the break-down when that total is at least 10.
  static std::string PerfText(int hits, int64_t all, int64_t prev, int64_t calc_pre, int64_t calc, int64_t line,
                              int64_t mtx);

  glm::vec3 spos{0.0f};
  glm::vec3 epos{0.0f};
  bool bChecked = false;
  glm::vec3 hit_pos{0.0f};
  GameObject* move_object = nullptr;
  GameObject* hit_object = nullptr;
  GameObject* collsions = nullptr;
  Text* perfText = nullptr;
  Text* fpsText = nullptr;
  float rot_val = 0.0f;
  STATE state = STATE::NONE;
  std::map<STATE, std::function<void()>> actions;
  std::unique_ptr<WallCollision> wallCollision = std::make_unique<WallCollision>();
  // One frame's test: the solid-box query from the probe towards the origin
  // against every registered collider; the hit count, the nearest contact
  // marked.
  int Test();

  // Hits of the last frame's test, for the log and tests.
  int last_hits = 0;
  int frame = 0;

 private:
  void UpdateInit();
  void UpdateRun();
  void ShowFigures(int hits);
  void AimCamera();
};

}  // namespace heist
