#pragma once
// The play camera: above and behind the player, following it inside a
// dead-zone rectangle, with four animated parameters (field of view,
// dead-zone scale, camera height and look-at height offsets) for the clear
// and failure shots, and an event mode for scripted shots that blends back
// to following.
//
// The animations count game steps in the late phase, so 30 and 60 frames
// per second finish them in the same game time; the camera is placed once
// per frame, after every step of the frame. The view that owns the camera
// needs nothing but SetTarget (or `target`) and the Start* calls: placement
// runs by itself in the late phase. Prefab fields: "offset_x", "offset_y",
// "offset_z", "area_width", "area_height".
#include "engine/core/Component.h"
#include "game/app/KUpdater.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace heist {

class Transform;

class TopViewCamera : public ComponentOf<TopViewCamera, KUpdater> {
 public:
  static constexpr const char* kTypeName = "TopViewCamera";

  static constexpr float AreaWidth = 4.0f;
  static constexpr float AreaHeight = 6.0f;
  static constexpr float ZoomNearMax = 8.0f;
  static constexpr float ZoomNear = 12.0f;
  static constexpr float ZoomMiddle = 20.0f;
  static constexpr float ZoomFar = 40.0f;

  enum MODE : int32_t { AUTO = 0, EVENT = 1, EVENT_TO_AUTO = 2 };

  // A linear animation of one value over a number of game steps.
  struct PARAM_ANIM {
    float v_from = 1.0f;
    float v_to = 1.0f;
    int32_t anim_cnt_max = 0;
    int32_t anim_cnt = 0;

    float Value() const;
    void Set(float from, float to, int32_t cnt);
    void Step();  // one game step, stopping at the end
  };

  MODE mode = AUTO;
  float offset_x = 0.0f;
  float offset_y = 18.0f;
  float offset_z = -25.0f;
  float area_width = 1.0f;
  float area_height = 1.0f;
  glm::vec3 base_pos{0.0f};
  // What is followed. Not owned: whoever destroys it clears or replaces
  // this first.
  Transform* target = nullptr;
  glm::vec3 event_pos{0.0f};
  glm::vec3 event_at{0.0f};
  float e2a_cnt = 0.0f;
  float e2a_cnt_add = 0.0f;
  PARAM_ANIM anim_zoom;
  PARAM_ANIM anim_area;
  PARAM_ANIM anim_at_h;
  PARAM_ANIM anim_pos_h;

  void SetTarget(Transform* t) { target = t; }
  void SetAreaSize(float w, float h);
  void StartZoom(float from, float to, int32_t cnt) { anim_zoom.Set(from, to, cnt); }
  void StartAreaScale(float from, float to, int32_t cnt) { anim_area.Set(from, to, cnt); }
  void StartOffsetPosHeight(float from, float to, int32_t cnt) { anim_pos_h.Set(from, to, cnt); }
  void StartOffsetAtHeight(float from, float to, int32_t cnt) { anim_at_h.Set(from, to, cnt); }
  // Snaps the anchor to p with the shot parameters back at rest (the zoom
  // is kept) and places the camera.
  void ResetPos(const glm::vec3& p);
  void Reset(const Transform& node);
  void SetEventMode(const glm::vec3& pos, const glm::vec3& at);
  // cnt <= 0 follows at once; otherwise blends from the event shot over
  // cnt frames.
  void SetAutoMode(int32_t cnt);
  void UpdateMove();
  void CalcMove(const glm::vec3& p);

  // The early phase has nothing to do; this takes the camera off its list.
  void Update() override { Component::Update(); }

  static const FieldList& Fields();

 protected:
  void LateUpdateOne() override;
  void LateUpdateLast() override { UpdateMove(); }

 private:
  void FollowDeadZone(const glm::vec3& p);
  void Place(const glm::vec3& pos, const glm::vec3& at);
};

}  // namespace heist
