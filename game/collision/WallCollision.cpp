#include "game/collision/WallCollision.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/perf/PerfChecker.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace heist {

namespace {

// check_wall_line values of the stage configuration that pick a mode.
constexpr int kWallModeLight = 2;
constexpr int kWallModeNew2 = 4;

constexpr float kFlatMargin = 0.01f;

bool RectCrossed(const WallCollision::COLLISION_DATA& data, const LineParam& line) {
  return line.CheckCrossRect(data.min.x, data.min.z, data.max.x, data.max.z);
}

}  // namespace

void WallCollision::AddCollider(const BoxCollider* col, bool isFixed, int group_id) {
  if (!col || !col->gameObject()) {
    Log::Warning("WallCollision: collider of group {} ignored: it is not on an object", group_id);
    return;
  }
  COLLISION_DATA data;
  data.group_id = group_id;
  data.col = col;
  data.isFixed = isFixed;
  if (isFixed) {
    const Bounds b = col->bounds();
    data.center = b.center();
    data.max = b.max;
    data.min = b.min;
    data.worldToLocalMatrix = col->transform()->worldToLocalMatrix();
  }
  data_list.push_back(data);
}

WallCollision::MODE WallCollision::GetMode() const {
  if (parent) {
    const int wall_mode = parent();
    if (wall_mode >= kWallModeLight && wall_mode <= kWallModeNew2) return static_cast<MODE>(wall_mode - 1);
  }
  return check_mode;
}

std::optional<WallCollision::HIT_RESULT> WallCollision::CheckHit(glm::vec3 start_pos, glm::vec3 end_pos,
                                                                 int group_id) const {
  PerfScope probe("wall check hit");
  if (GetMode() != MODE::NEW2) return _CheckHit(start_pos, end_pos, group_id);
  switch (group_id) {
    case -1: {
      const auto b = CheckHit_Block(start_pos, end_pos);
      const auto c = _CheckHit(start_pos, end_pos, 1);
      if (b && c) return glm::length(b->pos - start_pos) < glm::length(c->pos - start_pos) ? b : c;
      return b ? b : c;
    }
    case 0: return CheckHit_Block(start_pos, end_pos);
    case 1: return _CheckHit(start_pos, end_pos, 1);
    default: return std::nullopt;
  }
}

std::optional<WallCollision::HIT_RESULT> WallCollision::CheckHit_Block(glm::vec3 start_pos,
                                                                       glm::vec3 end_pos) const {
  const glm::vec2 p1(start_pos.x / block_scale.x + block_offset.x, start_pos.z / block_scale.z + block_offset.z);
  const glm::vec2 p2(end_pos.x / block_scale.x + block_offset.x, end_pos.z / block_scale.z + block_offset.z);
  const auto h = wallBlock2D.CheckHit(p1, p2);
  if (!h) return std::nullopt;
  return HIT_RESULT{{(h->hit_pos.x - block_offset.x) * block_scale.x, start_pos.y,
                     (h->hit_pos.y - block_offset.z) * block_scale.z}};
}

std::optional<WallCollision::HIT_RESULT> WallCollision::_CheckHit(glm::vec3 start_pos, glm::vec3 end_pos,
                                                                  int group_id) const {
  PerfScope probe("wall check hit2");
  const glm::vec3 delta = end_pos - start_pos;
  const float len = glm::length(delta);
  const Ray ray{start_pos, len <= 1e-5f ? glm::vec3(0.0f) : delta / len};
  const LineParam line = LineParam::create(start_pos.x, start_pos.z, end_pos.x, end_pos.z);
  const bool flat_boxes = GetMode() == MODE::NEW;

  float best = len + 1.0f;
  std::optional<HIT_RESULT> found;
  for (const COLLISION_DATA& entry : data_list) {
    if (group_id >= 0 && entry.group_id != group_id) continue;
    PerfScope entry_probe("wall check hit3");
    const auto r = flat_boxes && entry.isFixed ? SubCheckHit_2(start_pos, end_pos, entry, line)
                                               : SubCheckHit(ray, len, entry, line);
    if (!r) continue;
    const float dist = glm::length(r->pos - start_pos);
    if (dist < best) {
      best = dist;
      found = r;
    }
  }
  return found;
}

std::optional<WallCollision::HIT_RESULT> WallCollision::SubCheckHit(const Ray& ray, float d, const COLLISION_DATA& data,
                                                                    const LineParam& line_param) const {
  const MODE mode = GetMode();
  if (mode == MODE::NONE) return std::nullopt;
  if (mode == MODE::LIGHT && data.isFixed) {
    PerfScope probe("wall check bounds");
    if (!RectCrossed(data, line_param)) return std::nullopt;
  }
  PerfScope probe("wall check hit4b");
  if (!data.col || !data.col->isActiveAndEnabled()) return std::nullopt;
  std::optional<RaycastHit> hit;
  {
    PerfScope raycast_probe("wall raycast");
    hit = data.col->Raycast(ray, d);
  }
  if (!hit) return std::nullopt;
  return HIT_RESULT{hit->point};
}

std::optional<WallCollision::HIT_RESULT> WallCollision::SubCheckHit_2(glm::vec3 in_spos, glm::vec3 in_epos,
                                                                      const COLLISION_DATA& data,
                                                                      const LineParam& line_param) const {
  if (data.isFixed && !RectCrossed(data, line_param)) return std::nullopt;
  if (!data.col) return std::nullopt;
  const Transform& tf = *data.col->transform();

  const glm::quat rot = tf.rotation();
  const glm::vec3 ex = rot * s_vec_x, ey = rot * s_vec_y, ez = rot * s_vec_z;
  const float ax = std::abs(glm::dot(ex, s_vec_y));
  const float ay = std::abs(glm::dot(ey, s_vec_y));
  const float az = std::abs(glm::dot(ez, s_vec_y));
  WALL_PALIN_MODE plane = WALL_PALIN_MODE::XZ;
  if (ay > ax && ay > az) {
    plane = WALL_PALIN_MODE::XZ;
  } else if (az > ax && az > ay) {
    plane = WALL_PALIN_MODE::YX;
  } else if (ax > ay && ax > az) {
    plane = WALL_PALIN_MODE::ZY;
  }

  const glm::vec3 half = data.col->size * 0.5f * tf.localScale();
  glm::vec3 u_axis = ez, v_axis = ex;
  float hu = half.z, hv = half.x;
  if (plane == WALL_PALIN_MODE::YX) {
    u_axis = ex, hu = half.x;
    v_axis = ey, hv = half.y;
  } else if (plane == WALL_PALIN_MODE::ZY) {
    u_axis = ey, hu = half.y;
    v_axis = ez, hv = half.z;
  }
  hu = std::abs(hu);
  hv = std::abs(hv);

  const glm::vec3 origin = tf.position() + data.col->center;
  glm::vec3 off_s = in_spos - origin;
  off_s.y = 0.0f;
  const glm::vec3 off_e = in_epos - origin;
  const float v_s = glm::dot(v_axis, off_s), u_s = glm::dot(u_axis, off_s);
  const float v_e = glm::dot(v_axis, off_e), u_e = glm::dot(u_axis, off_e);

  if (std::min(v_s, v_e) > hv + kFlatMargin || std::max(v_s, v_e) < -hv - kFlatMargin ||
      std::min(u_s, u_e) > hu + kFlatMargin || std::max(u_s, u_e) < -hu - kFlatMargin)
    return std::nullopt;

  using LT = LineParam::LINETYPE;
  const LineParam l = LineParam::create(v_s, u_s, v_e, u_e);
  const float seg = std::sqrt((v_e - v_s) * (v_e - v_s) + (u_e - u_s) * (u_e - u_s));
  float best = seg + 100.0f;
  bool any = false;
  auto consider = [&](float v, float u) {
    any = true;
    const float k = std::sqrt((v - v_s) * (v - v_s) + (u - u_s) * (u - u_s));
    if (k < best && k <= seg) best = k;
  };
  if (l.linetype == LT::T_OTHER || l.linetype == LT::T_VERTICAL) {
    for (float u : {-hu, hu}) {
      const float v = l.CalcX(u);
      if (-hv <= v && v <= hv) consider(v, u);
    }
  }
  if (l.linetype == LT::T_OTHER || l.linetype == LT::T_HORIZON) {
    for (float v : {-hv, hv}) {
      const float u = l.CalcY(v);
      if (-hu <= u && u <= hu) consider(v, u);
    }
  }
  if (!any || best > seg) return std::nullopt;
  const float t = best / seg;
  return HIT_RESULT{in_spos + (in_epos - in_spos) * t};
}

std::optional<WallCollision::HIT_RESULT> WallCollision::SubCheckHit_3(glm::vec3 in_spos, glm::vec3 in_epos,
                                                                      const COLLISION_DATA& data,
                                                                      const LineParam& line_param) const {
  PerfScope all_probe("wall3 all");
  if (data.isFixed && !RectCrossed(data, line_param)) return std::nullopt;
  if (!data.col) return std::nullopt;

  glm::mat4 m;
  {
    PerfScope probe("wall3 mtx");
    m = data.isFixed ? data.worldToLocalMatrix : data.col->transform()->worldToLocalMatrix();
  }
  const glm::vec3 ls = glm::vec3(m * glm::vec4(in_spos, 1.0f)) - data.col->center;
  const glm::vec3 le = glm::vec3(m * glm::vec4(in_epos, 1.0f)) - data.col->center;
  // A negative size is the same box to the engine; signed half sizes would
  // turn the face range tests inside out and never report a contact.
  const glm::vec3 hs = glm::abs(data.col->size) * 0.5f;

  {
    PerfScope probe("wall3 prev");
    for (int a = 0; a < 3; ++a) {
      if ((ls[a] > hs[a] && le[a] > hs[a]) || (ls[a] < -hs[a] && le[a] < -hs[a])) return std::nullopt;
    }
  }

  std::optional<HIT_RESULT> found;
  float best = std::numeric_limits<float>::infinity();
  for (int face = 0; face < 6; ++face) {
    const int axis = face / 2;
    const float f = face % 2 == 0 ? hs[axis] : -hs[axis];
    float g = 0.0f, h = 0.0f;
    {
      PerfScope probe("wall3 calc pre");
      g = ls[axis] - f;
      h = le[axis] - f;
    }
    if (!((g <= 0.0f && 0.0f <= h) || (g >= 0.0f && 0.0f >= h))) continue;
    PerfScope probe("wall3 calc");
    const float t = -g / (h - g);
    const glm::vec3 q = ls + (le - ls) * t;
    const int o1 = (axis + 1) % 3, o2 = (axis + 2) % 3;
    if (!(-hs[o1] <= q[o1] && q[o1] <= hs[o1] && -hs[o2] <= q[o2] && q[o2] <= hs[o2])) continue;
    const glm::vec3 p = in_spos + (in_epos - in_spos) * t;
    const float dist = glm::length(p - in_spos);
    if (dist < best) {
      best = dist;
      found = HIT_RESULT{p};
    }
  }
  if (found && best > glm::length(in_epos - in_spos)) return std::nullopt;
  return found;
}

}  // namespace heist
