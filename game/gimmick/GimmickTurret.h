#pragma once
// A wall-mounted gun fired by its button: each press starts a burst of
// four shots six steps apart, from every turret model of the gimmick. A
// shot flies straight along the model's facing, stops at the first static
// wall and shoots down the first guard it passes; it never hits the
// player. Bullets come from a fixed pool the placer fills.
#include "game/gimmick/Gimmick.h"

namespace heist {

class GimmickTurret : public Gimmick {
 public:
  enum class STATE : int32_t {
    NONE = 0,
    SHOT_1 = 1,
    INTERVAL_1 = 2,
    SHOT_2 = 3,
    INTERVAL_2 = 4,
    SHOT_3 = 5,
    INTERVAL_3 = 6,
    SHOT_4 = 7,
    INTERVAL_4 = 8
  };

  class BULLET {
   public:
    enum class STATE : int32_t { NONE = 0, ACTION = 1 };

    void Init();
    glm::vec3 GetNextPos(float offset) const;
    glm::vec3 GetNowPos() const { return GetNextPos(0.0f); }

    STATE state = STATE::NONE;
    GameObject* model = nullptr;
    glm::vec3 spos{0.0f};
    glm::vec3 epos{0.0f};
    float t = 0.0f;
    float max_t = 1.0f;
  };

  static constexpr float max_distance = 50.0f;
  static constexpr float def_add_t = 0.015f;
  // Height of the shot's path above the floor.
  static constexpr float kShotHeight = 1.0f;
  // Half width of the strip a bullet sweeps.
  static constexpr float kHitHalfWidth = 1.0f;
  // Steps spent in the first three intervals and the last one; with the
  // state changes they give shots 6 steps apart and a burst every 82.
  static constexpr int32_t kShotInterval = 4;
  static constexpr int32_t kBurstPause = 61;

  const char* KindName() const override { return "turret"; }
  void OnUpdate() override;
  bool OnTrigger(GameObject* trigger_object, bool bOn) override;
  REACTION OnTarget(GameObject* target_object) override;
  std::optional<std::vector<GameObject*>> CheckOnTarget(glm::vec3 pos) override;

  void AddBullet(GameObject* model);
  int FindNoActiveBulletIndex() const;
  void FireTurret();
  void ShotBullet(GameObject* turret_object);
  void UpdateBullet();

  std::vector<BULLET> bullet_list;
  bool IsOnTrigger = false;
  STATE state = STATE::NONE;
  int32_t sub_state = 0;

 private:
  STATE NextState() const;
  static bool BulletHits(const BULLET& bullet, glm::vec3 pos);
};

}  // namespace heist
