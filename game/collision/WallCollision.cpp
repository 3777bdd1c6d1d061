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
// Relative growth of a collider's world bounds in the reject before the
// exact ray test, and the share of a cross product's terms allowed for
// rounding there.
constexpr float kBoundsMargin = 1e-3f;
constexpr float kCrossRounding = 1e-5f;

bool RectCrossed(const WallCollision::COLLISION_DATA& data, const LineParam& line) {
  return line.CheckCrossRect(data.min.x, data.min.z, data.max.x, data.max.z);
}

// World to grid units: v / scale + offset. The map's scales are +-1, and
// dividing by +-1 is multiplying by it, bit for bit, without a division.
float ToGrid(float v, float scale, float offset) {
  if (scale == 1.0f || scale == -1.0f) return v * scale + offset;
  return v / scale + offset;
}

// The nearest contact of the colliders tried so far, the first of equal
// distances kept. Anything nearer than len + 1 counts; that bound is set at
// the first contact, so a query that meets none never works out its length.
template <typename Segment>
class NearestContact {
 public:
  explicit NearestContact(const Segment& seg) : seg_(seg) {}
  void Offer(const WallCollision::HIT_RESULT& r) {
    if (!found_) best_ = seg_.Len() + 1.0f;
    const float dist = glm::length(r.pos - seg_.start);
    if (dist < best_) {
      best_ = dist;
      nearest_ = r;
      has_nearest_ = true;
    }
    found_ = true;
  }
  std::optional<WallCollision::HIT_RESULT> nearest() const {
    if (!has_nearest_) return std::nullopt;
    return nearest_;
  }
  // The contact into pos (true) or none (false).
  bool Get(glm::vec3& pos) const {
    pos = nearest_.pos;
    return has_nearest_;
  }

 private:
  const Segment& seg_;
  float best_ = 0.0f;
  bool found_ = false;
  bool has_nearest_ = false;
  WallCollision::HIT_RESULT nearest_;
};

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
  auto index = [&](size_t i) {
    group1_.push_back(static_cast<uint32_t>(i));
    group1_boxes_.push_back(WorldBox{});  // worked out at its first query
  };
  if (!Group1IndexCurrent()) {
    group1_.clear();
    group1_boxes_.clear();
    for (size_t i = 0; i < data_list.size(); ++i)
      if (data_list[i].group_id == 1 && data_list[i].col) index(i);
  }
  if (group_id == 1) index(data_list.size());
  data_list.push_back(data);
  indexed_size_ = data_list.size();
}

WallCollision::MODE WallCollision::GetMode() const {
  if (parent) {
    const int wall_mode = parent();
    if (wall_mode >= kWallModeLight && wall_mode <= kWallModeNew2) return static_cast<MODE>(wall_mode - 1);
  }
  return check_mode;
}

bool WallCollision::Contact(glm::vec3 start_pos, glm::vec3 end_pos, int group_id, glm::vec3& pos) const {
  // The probe only when one is on: its destructor runs after the answer is
  // built, which kept the answer in memory and stalled reading it back.
  if (!PerfChecker::AnyEnabled()) [[likely]]
    return Answer(start_pos, end_pos, group_id, pos);
  return ProbedAnswer(start_pos, end_pos, group_id, pos);
}

bool WallCollision::ProbedAnswer(glm::vec3 start_pos, glm::vec3 end_pos, int group_id, glm::vec3& pos) const {
  PerfScope probe("wall check hit");
  return Answer(start_pos, end_pos, group_id, pos);
}

bool WallCollision::Answer(glm::vec3 start_pos, glm::vec3 end_pos, int group_id, glm::vec3& pos) const {
  // The mode is read once: the stage configuration's reader is a call away.
  const MODE mode = GetMode();
  if (mode != MODE::NEW2) {
    const auto hit = CollidersHit(MakeSegment(start_pos, end_pos, mode), group_id, mode);
    if (hit) pos = hit->pos;
    return hit.has_value();
  }
  switch (group_id) {
    case -1: {
      glm::vec3 b_pos, c_pos;
      const bool b = BlockHit(start_pos, end_pos, b_pos);
      Segment seg = MakeSegment(start_pos, end_pos, mode);
      // The reject only needs a bound of the wall contact's distance: the
      // sum of the offsets bounds it without a square root, and the exact
      // distance is worked out only when a door answers too.
      if (b) {
        const glm::vec3 off = glm::abs(b_pos - start_pos);
        seg.LimitReach(off.x + off.y + off.z);
      }
      const bool c = DoorContact(seg, c_pos);
      if (b && (!c || glm::length(b_pos - start_pos) < glm::length(c_pos - start_pos))) {
        pos = b_pos;
        return true;
      }
      if (c) pos = c_pos;
      return c;
    }
    case 0: return BlockHit(start_pos, end_pos, pos);
    case 1: return DoorContact(MakeSegment(start_pos, end_pos, mode), pos);
    default: return false;
  }
}

std::optional<WallCollision::HIT_RESULT> WallCollision::CheckHit_Block(glm::vec3 start_pos,
                                                                       glm::vec3 end_pos) const {
  glm::vec3 pos;
  if (!BlockHit(start_pos, end_pos, pos)) return std::nullopt;
  return HIT_RESULT{pos};
}

[[gnu::always_inline]] inline bool WallCollision::BlockHit(glm::vec3 start_pos, glm::vec3 end_pos, glm::vec3& pos) const {
  glm::vec2 p1, p2;
  if (std::abs(block_scale.x) == 1.0f && std::abs(block_scale.z) == 1.0f) {
    // The map's case, tested once for the four coordinates.
    p1 = {start_pos.x * block_scale.x + block_offset.x, start_pos.z * block_scale.z + block_offset.z};
    p2 = {end_pos.x * block_scale.x + block_offset.x, end_pos.z * block_scale.z + block_offset.z};
  } else {
    p1 = {ToGrid(start_pos.x, block_scale.x, block_offset.x), ToGrid(start_pos.z, block_scale.z, block_offset.z)};
    p2 = {ToGrid(end_pos.x, block_scale.x, block_offset.x), ToGrid(end_pos.z, block_scale.z, block_offset.z)};
  }
  glm::vec2 h;
  if (!wallBlock2D.FirstHit(p1, p2, h)) return false;
  pos = {(h.x - block_offset.x) * block_scale.x, start_pos.y, (h.y - block_offset.z) * block_scale.z};
  return true;
}

std::optional<WallCollision::HIT_RESULT> WallCollision::_CheckHit(glm::vec3 start_pos, glm::vec3 end_pos,
                                                                  int group_id) const {
  const MODE mode = GetMode();
  return CollidersHit(MakeSegment(start_pos, end_pos, mode), group_id, mode);
}

[[gnu::always_inline]] inline WallCollision::Segment WallCollision::MakeSegment(glm::vec3 start_pos, glm::vec3 end_pos,
                                                                               MODE mode) {
  Segment seg;
  seg.start = start_pos;
  seg.end = end_pos;
  seg.lo = glm::min(start_pos, end_pos);
  seg.hi = glm::max(start_pos, end_pos);
  // NEW2 ray-tests its colliders and never reads the floor line.
  if (mode == MODE::LIGHT || mode == MODE::NEW)
    seg.line = LineParam::create(start_pos.x, start_pos.z, end_pos.x, end_pos.z);
  return seg;
}

[[gnu::always_inline]] inline void WallCollision::Segment::LimitReach(float dist) {
  // A contact at the same distance still wins the tie, so keep a margin.
  const float limit = dist + kBoundsMargin * (1.0f + dist);
  if (!(limit < reach)) return;
  reach = limit;
  // Every point of the segment within `limit` of the start lies within
  // `limit` of it on each axis: the box shrinks without the ray's direction.
  lo = glm::max(lo, start - limit);
  hi = glm::min(hi, start + limit);
}

void WallCollision::Segment::SetUpRay() const {
  const glm::vec3 delta = end - start;
  len_ = glm::length(delta);
  ray_ = Ray{start, len_ <= 1e-5f ? glm::vec3(0.0f) : delta / len_};
  has_ray_ = true;
}

float WallCollision::Segment::Len() const {
  if (!has_ray_) SetUpRay();
  return len_;
}

const Ray& WallCollision::Segment::ray() const {
  if (!has_ray_) SetUpRay();
  return ray_;
}

// The box's world axis-aligned bounds from its object's current world
// matrix, grown by a margin well above float error, so that a contact the
// exact ray test would report is never rejected by them.
WallCollision::WorldBox WallCollision::BoxOf(const BoxCollider& col) {
  WorldBox box;
  box.col = &col;
  box.tf = col.transform();
  const glm::mat4 m = box.tf->localToWorldMatrix();
  box.version = box.tf->version();
  box.col_center = col.center;
  box.col_size = col.size;
  const glm::vec3 h = glm::abs(col.size) * 0.5f;
  box.c = glm::vec3(m * glm::vec4(col.center, 1.0f));
  for (int a = 0; a < 3; ++a) {
    const float extent = std::abs(m[0][a]) * h.x + std::abs(m[1][a]) * h.y + std::abs(m[2][a]) * h.z;
    box.e[a] = extent + kBoundsMargin * (1.0f + extent + std::abs(box.c[a]));
  }
  return box;
}

// Whether the segment can meet the box, by separating axes: the box's own
// three (against the segment's box, which shrinks with the reach), then the
// three across the segment's direction, where the whole line projects to
// one value: (start - c) x d on each axis, against the box's reach there.
// No division and no square root. The cross terms are allowed their
// rounding (well under 1e-5 of the products' size) before they reject.
[[gnu::always_inline]] inline bool WallCollision::BoxMayBeHit(const WorldBox& box, const Segment& seg) {
  for (int a = 0; a < 3; ++a)
    if (seg.hi[a] < box.c[a] - box.e[a] || seg.lo[a] > box.c[a] + box.e[a]) return false;
  const glm::vec3 o = seg.start - box.c, d = seg.end - seg.start, ad = glm::abs(d);
  for (int a = 0; a < 3; ++a) {
    const int i = (a + 1) % 3, j = (a + 2) % 3;
    const float p = o[i] * d[j], q = o[j] * d[i];
    const float reach = box.e[i] * ad[j] + box.e[j] * ad[i];
    if (std::abs(p - q) > reach + kCrossRounding * (std::abs(p) + std::abs(q))) return false;
  }
  return true;
}

bool WallCollision::DoorContact(const Segment& seg, glm::vec3& pos) const {
  if (Group1IndexCurrent() && !PerfChecker::AnyEnabled()) return DoorsHit(seg, pos);
  const auto c = CollidersHit(seg, 1, MODE::NEW2);
  if (c) pos = c->pos;
  return c.has_value();
}

bool WallCollision::DoorsHit(const Segment& seg, glm::vec3& pos) const {
  NearestContact<Segment> nearest(seg);
  // The lists read once: a kept box is written in the loop, and through it
  // the compiler would read the lists' bounds again for every door.
  const uint32_t* const index = group1_.data();
  const COLLISION_DATA* const entries = data_list.data();
  WorldBox* const boxes = group1_boxes_.data();
  const size_t doors = group1_.size();
  for (size_t k = 0; k < doors; ++k) {
    const COLLISION_DATA& entry = entries[index[k]];
    WorldBox& box = boxes[k];
    if (!box.Current(*entry.col)) box = BoxOf(*entry.col);
    if (!BoxMayBeHit(box, seg) || !entry.col->isActiveAndEnabled()) continue;
    if (const auto hit = entry.col->Raycast(seg.ray(), seg.Len())) nearest.Offer(HIT_RESULT{hit->point});
  }
  return nearest.Get(pos);
}

std::optional<WallCollision::HIT_RESULT> WallCollision::CollidersHit(const Segment& seg, int group_id,
                                                                     MODE mode) const {
  const bool doors = group_id == 1 && Group1IndexCurrent();
  if (doors && mode == MODE::NEW2 && !PerfChecker::AnyEnabled()) {
    glm::vec3 pos;
    if (DoorsHit(seg, pos)) return HIT_RESULT{pos};
    return std::nullopt;
  }
  PerfScope probe("wall check hit2");
  NearestContact<Segment> nearest(seg);
  auto keep = [&](const COLLISION_DATA& entry) {
    PerfScope entry_probe("wall check hit3");
    if (const auto r = TestEntry(seg, entry, mode)) nearest.Offer(*r);
  };
  if (doors) {
    for (const uint32_t i : group1_) keep(data_list[i]);
  } else {
    for (const COLLISION_DATA& entry : data_list)
      if (group_id < 0 || entry.group_id == group_id) keep(entry);
  }
  return nearest.nearest();
}

std::optional<WallCollision::HIT_RESULT> WallCollision::TestEntry(const Segment& seg, const COLLISION_DATA& entry,
                                                                  MODE mode) const {
  if (mode == MODE::NEW && entry.isFixed) return SubCheckHit_2(seg.start, seg.end, entry, seg.line);
  return RayHit(nullptr, 0.0f, entry, seg.line, mode, &seg);
}

std::optional<WallCollision::HIT_RESULT> WallCollision::SubCheckHit(const Ray& ray, float d, const COLLISION_DATA& data,
                                                                    const LineParam& line_param) const {
  return RayHit(&ray, d, data, line_param, GetMode(), nullptr);
}

std::optional<WallCollision::HIT_RESULT> WallCollision::RayHit(const Ray* ray, float d, const COLLISION_DATA& data,
                                                               const LineParam& line_param, MODE mode,
                                                               const Segment* seg) const {
  if (mode == MODE::NONE) return std::nullopt;
  if (mode == MODE::LIGHT && data.isFixed) {
    PerfScope probe("wall check bounds");
    if (!RectCrossed(data, line_param)) return std::nullopt;
  }
  PerfScope probe("wall check hit4b");
  if (!data.col || (seg && !BoxMayBeHit(BoxOf(*data.col), *seg)) || !data.col->isActiveAndEnabled())
    return std::nullopt;
  std::optional<RaycastHit> hit;
  {
    PerfScope raycast_probe("wall raycast");
    hit = seg ? data.col->Raycast(seg->ray(), seg->Len()) : data.col->Raycast(*ray, d);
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
