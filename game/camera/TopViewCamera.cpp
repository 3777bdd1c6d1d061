/*
 * Moves the play camera in two stages: LateUpdateOne advances the step-counted animations, then
 * UpdateMove, run from LateUpdateLast, works out a placement from their current values. CalcMove
 * first drags the anchor base_pos after the target through FollowDeadZone and derives a follow
 * shot from it. Depending on mode it then places that shot, the fixed event shot or a blend of the
 * two. Without a target UpdateMove places nothing, whereas ResetPos can still place the camera
 * from a given point.
 */
#include "game/camera/TopViewCamera.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

#include <glm/common.hpp>

#include <algorithm>

namespace heist {

float TopViewCamera::PARAM_ANIM::Value() const {
  // A count of zero or less reads as finished, which avoids dividing by zero and lets Set(v, v, 0)
  // fix a value at once. From 20 to 12 over 4 steps, the first step gives 18.
  float t = anim_cnt_max > 0 ? static_cast<float>(anim_cnt) / static_cast<float>(anim_cnt_max) : 1.0f;
  return v_from + (v_to - v_from) * std::clamp(t, 0.0f, 1.0f);
}

void TopViewCamera::PARAM_ANIM::Set(float from, float to, int32_t cnt) {
  v_from = from;
  v_to = to;
  anim_cnt_max = cnt;
  anim_cnt = 0;
}

void TopViewCamera::PARAM_ANIM::Step() {
  if (anim_cnt < anim_cnt_max) ++anim_cnt;
}

const FieldList& TopViewCamera::Fields() {
  static const FieldList fields("offset_x", &TopViewCamera::offset_x, "offset_y", &TopViewCamera::offset_y, "offset_z",
                                &TopViewCamera::offset_z, "area_width", &TopViewCamera::area_width, "area_height",
                                &TopViewCamera::area_height);
  return fields;
}

void TopViewCamera::SetAreaSize(float w, float h) {
  area_width = w;
  area_height = h;
}

void TopViewCamera::LateUpdateOne() {
  anim_zoom.Step();
  anim_area.Step();
  anim_at_h.Step();
  anim_pos_h.Step();
}

void TopViewCamera::ResetPos(const glm::vec3& p) {
  anim_area.Set(1.0f, 1.0f, 0);
  anim_pos_h.Set(0.0f, 0.0f, 0);
  anim_at_h.Set(0.0f, 0.0f, 0);
  const float w = area_width, h = area_height;
  // A zone of zero size leaves the anchor no slack, so CalcMove puts base_pos exactly on p in x
  // and z. The real sizes must be restored before the next follow.
  area_width = area_height = 0.0f;
  CalcMove(p);
  area_width = w;
  area_height = h;
  UpdateMove();
}

void TopViewCamera::Reset(const Transform& node) { ResetPos(node.position()); }

void TopViewCamera::SetEventMode(const glm::vec3& pos, const glm::vec3& at) {
  event_pos = pos;
  event_at = at;
  mode = EVENT;
}

void TopViewCamera::SetAutoMode(int32_t cnt) {
  if (cnt <= 0) {
    mode = AUTO;
    return;
  }
  e2a_cnt = 0.0f;
  e2a_cnt_add = 1.0f / static_cast<float>(cnt);
  mode = EVENT_TO_AUTO;
}

void TopViewCamera::UpdateMove() {
  if (target) CalcMove(target->position());
}

// The far side of the zone is 0.6 of the near side: the player sees more
// of the maze ahead of it than behind.
void TopViewCamera::FollowDeadZone(const glm::vec3& p) {
  const float s = anim_area.Value();
  // With area_width 4 and scale 1 the limits are -2 and 2: a target 3 to the right of the anchor
  // pulls it right by 1, which leaves the target on the zone's edge.
  const float x_lo = -0.5f * area_width * s, x_hi = 0.5f * area_width * s;
  const float z_lo = -0.5f * area_height * s, z_hi = 0.3f * area_height * s;
  const float dx = p.x - base_pos.x, dz = p.z - base_pos.z;
  if (dx < x_lo)
    base_pos.x = p.x - x_lo;
  else if (dx > x_hi)
    base_pos.x = p.x - x_hi;
  if (dz < z_lo)
    base_pos.z = p.z - z_lo;
  else if (dz > z_hi)
    base_pos.z = p.z - z_hi;
}

void TopViewCamera::CalcMove(const glm::vec3& p) {
  FollowDeadZone(p);
  if (auto* cam = GetComponent<Camera>()) cam->fov = anim_zoom.Value();

  // Heights build on base_pos.y, which FollowDeadZone leaves alone, so a target moving up or down
  // does not shift the shot.
  const float at_y = base_pos.y + anim_at_h.Value();
  const float cam_y = base_pos.y + offset_y + anim_pos_h.Value();
  const glm::vec3 follow{base_pos.x + offset_x, cam_y, base_pos.z + offset_z};
  const glm::vec3 look{base_pos.x, at_y, base_pos.z};
  switch (mode) {
    case EVENT:
      Place(event_pos, event_at);
      break;
    case EVENT_TO_AUTO: {
      // The mode stays EVENT_TO_AUTO after the blend: the clamp holds the weight at 1, where the
      // result equals the follow shot.
      e2a_cnt += e2a_cnt_add;
      const float k = std::clamp(e2a_cnt, 0.0f, 1.0f);
      Place(glm::mix(event_pos, follow, k), glm::mix(event_at, look, k));
      break;
    }
    case AUTO:
    default:
      Place(follow, look);
      break;
  }
}

void TopViewCamera::Place(const glm::vec3& pos, const glm::vec3& at) {
  transform()->SetPosition(pos);
  transform()->LookAt(at);
}

}  // namespace heist
