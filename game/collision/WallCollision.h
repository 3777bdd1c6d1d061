#pragma once
// Where does a straight walk from a start to an end point first meet a wall?
// Static walls are known twice: as the block grid (one flag per map cell)
// and as the registered colliders of the wall pieces (group 0); doors and
// moving parts are registered colliders of group 1. The mode decides which
// of them answer: NEW2 (normal play) asks the grid for static walls and
// ray-tests only group 1; LIGHT, NEW and NONE work on the colliders alone.
//
// Positions are world positions; the floor is the X-Z plane. Grid point =
// (x / block_scale.x + block_offset.x, z / block_scale.z + block_offset.z).
//
// Registered colliders are plain pointers: empty data_list before the
// objects that carry them are destroyed (the stage teardown does).
#include "game/collision/LineParam.h"
#include "game/collision/WallBlock2D.h"

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace heist {

class WallCollision {
 public:
  enum class MODE : int32_t { NONE = 0, LIGHT = 1, NEW = 2, NEW2 = 3 };
  // Which local plane of a box collider lies flat.
  enum class WALL_PALIN_MODE : int32_t { XZ = 0, YX = 1, ZY = 2 };

  struct COLLISION_DATA {
    int32_t group_id = 0;  // 0 = static wall piece, 1 = door or moving part
    const BoxCollider* col = nullptr;
    bool isFixed = false;  // bounds and matrix below captured at registration
    glm::vec3 center{0.0f};
    glm::vec3 max{0.0f};
    glm::vec3 min{0.0f};
    glm::mat4 worldToLocalMatrix{1.0f};
  };

  struct HIT_RESULT {
    glm::vec3 pos{0.0f};  // world position of the first wall contact
  };

  static inline const glm::vec3 s_vec_x{1.0f, 0.0f, 0.0f};
  static inline const glm::vec3 s_vec_y{0.0f, 1.0f, 0.0f};
  static inline const glm::vec3 s_vec_z{0.0f, 0.0f, 1.0f};

  // Registers a collider; a fixed one has its world bounds and its object's
  // world-to-local matrix captured now and kept even if it moves later.
  void AddCollider(const BoxCollider* col, bool isFixed, int group_id);

  // The public query. group_id -1 = everything, 0 = static walls, 1 = doors
  // and moving parts; in NEW2 any other group answers none. Inline over
  // Contact: an optional returned from a call is built in memory from its
  // parts and read back whole, and that read waited on the parts' stores
  // in every query; built here, it stays with the caller.
  std::optional<HIT_RESULT> CheckHit(glm::vec3 start_pos, glm::vec3 end_pos, int group_id) const {
    HIT_RESULT hit;
    if (!Contact(start_pos, end_pos, group_id, hit.pos)) return std::nullopt;
    return hit;
  }
  // CheckHit's contact into pos (true) or none (false).
  bool Contact(glm::vec3 start_pos, glm::vec3 end_pos, int group_id, glm::vec3& pos) const;
  // The block grid alone; the contact keeps the start's height.
  std::optional<HIT_RESULT> CheckHit_Block(glm::vec3 start_pos, glm::vec3 end_pos) const;
  // The collider tests alone; group_id < 0 takes every collider.
  std::optional<HIT_RESULT> _CheckHit(glm::vec3 start_pos, glm::vec3 end_pos, int group_id) const;
  // parent's mode when it names LIGHT, NEW or NEW2, else check_mode.
  MODE GetMode() const;

  // One collider by the engine ray test (in LIGHT, fixed entries must first
  // cross their stored floor rectangle). A collider whose object is inactive
  // or that is disabled is not hit, as in any engine ray test.
  std::optional<HIT_RESULT> SubCheckHit(const Ray& ray, float d, const COLLISION_DATA& data,
                                        const LineParam& line_param) const;
  // One box collider treated as its flat rectangle (mode NEW, fixed entries).
  std::optional<HIT_RESULT> SubCheckHit_2(glm::vec3 in_spos, glm::vec3 in_epos, const COLLISION_DATA& data,
                                          const LineParam& line_param) const;
  // One box collider as a solid box in its local frame (collision check scene).
  std::optional<HIT_RESULT> SubCheckHit_3(glm::vec3 in_spos, glm::vec3 in_epos, const COLLISION_DATA& data,
                                          const LineParam& line_param) const;

  // In registration order. Entries come in through AddCollider; emptying
  // the list directly is fine: the door index below notices, queries scan
  // the whole list until the next AddCollider rebuilds the index.
  std::vector<COLLISION_DATA> data_list;
  // Source of the stage-wide mode: the owning GameStageConfig installs a
  // reader of its check_wall_line (WALL_MODE: NONE 0, DEFAULT 1, LIGHT 2,
  // NEW 3, NEW2 4) when it creates this object, e.g.
  //   wall_collision->parent = [this] { return static_cast<int>(check_wall_line); };
  // Empty = no parent. A reader keeps this folder free of the stage
  // configuration's header.
  std::function<int()> parent;
  WallBlock2D wallBlock2D;
  glm::vec3 block_offset{0.0f};      // world -> grid offset (x and z used)
  glm::vec3 block_scale{1.0f};       // world -> grid scale (x and z used)
  MODE check_mode = MODE::NONE;      // used when parent gives no mode

 private:
  // The segment of one query as every collider test of it sees it: its
  // box serves the bounds reject of each collider, its ray and length the
  // exact test of what passes, its floor line the tests of LIGHT and NEW.
  // The ray and its length cost a square root and three divisions, and in
  // normal play most queries reject every door by the bounds alone, so
  // they are worked out on first use.
  struct Segment {
    glm::vec3 start{0.0f}, end{0.0f};
    glm::vec3 lo{0.0f}, hi{0.0f};  // axis-aligned box of the part that can still answer
    // Contacts beyond this distance cannot change the answer (a nearer wall
    // cell was found): the bounds reject may drop colliders past it.
    float reach = std::numeric_limits<float>::infinity();
    LineParam line;  // set only for modes that read it
    void LimitReach(float dist);
    float Len() const;
    const Ray& ray() const;

   private:
    void SetUpRay() const;
    mutable Ray ray_;
    mutable float len_ = 0.0f;
    mutable bool has_ray_ = false;
  };
  // A collider's world axis-aligned box, grown by a margin well above float
  // error, and what it was worked out from. A door's is kept between
  // queries while its transform's version and its box stay: normal play
  // asks it of every door in every query, and doors rarely move.
  struct WorldBox {
    const BoxCollider* col = nullptr;
    const Transform* tf = nullptr;
    uint64_t version = 0;
    glm::vec3 col_center{0.0f}, col_size{0.0f};
    glm::vec3 c{0.0f}, e{0.0f};  // centre and grown half extents
    bool Current(const BoxCollider& box) const {
      return &box == col && version == tf->version() && col_center == box.center && col_size == box.size;
    }
  };
  // Contact without its probe, and with it (kept out of line: inlined, its
  // probe's set-up cost the probe-less queries a stack frame).
  bool Answer(glm::vec3 start_pos, glm::vec3 end_pos, int group_id, glm::vec3& pos) const;
  [[gnu::noinline]] bool ProbedAnswer(glm::vec3 start_pos, glm::vec3 end_pos, int group_id, glm::vec3& pos) const;
  // CheckHit_Block's contact into pos (true) or none (false), without an
  // optional in between (see WallBlock2D::FirstHit).
  bool BlockHit(glm::vec3 start_pos, glm::vec3 end_pos, glm::vec3& pos) const;
  static Segment MakeSegment(glm::vec3 start_pos, glm::vec3 end_pos, MODE mode);
  static WorldBox BoxOf(const BoxCollider& col);
  static bool BoxMayBeHit(const WorldBox& box, const Segment& seg);

  std::optional<HIT_RESULT> CollidersHit(const Segment& seg, int group_id, MODE mode) const;
  // CollidersHit of group 1 in NEW2 with the door index current and no
  // probe on: the same tests in the same order, on the kept door boxes.
  // The contact goes to pos (true) or there is none (false), without an
  // optional in between (see WallBlock2D::FirstHit).
  bool DoorsHit(const Segment& seg, glm::vec3& pos) const;
  // CollidersHit of group 1 in NEW2, through DoorsHit when it serves, into
  // pos as DoorsHit.
  bool DoorContact(const Segment& seg, glm::vec3& pos) const;
  std::optional<HIT_RESULT> TestEntry(const Segment& seg, const COLLISION_DATA& entry, MODE mode) const;
  // The engine ray test of one entry: along seg's ray after its bounds
  // reject when seg is given, else along ray up to d.
  std::optional<HIT_RESULT> RayHit(const Ray* ray, float d, const COLLISION_DATA& data, const LineParam& line_param,
                                   MODE mode, const Segment* seg) const;
  // Whether group1_ still describes data_list (it was not emptied since).
  bool Group1IndexCurrent() const { return indexed_size_ == data_list.size(); }

  // Positions in data_list of the group-1 entries (doors and moving parts),
  // in registration order: normal play ray-tests only these, and they are
  // a handful among the wall pieces.
  std::vector<uint32_t> group1_;
  mutable std::vector<WorldBox> group1_boxes_;  // one per group1_ entry
  size_t indexed_size_ = 0;  // data_list.size() when group1_ was last brought up to date
};

}  // namespace heist
