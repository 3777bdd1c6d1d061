/*
 * Animates a turning segment over a block grid and shows which cells it covers and where it first
 * meets a block. Start fills the grid and copies the first child into two pools of markers, one
 * for the grid cells and one for the line. Update then only moves existing objects, using the
 * segment that Segment derives from the turn value. Without a child to copy, Start leaves the
 * marker table empty and Update returns at once.
 */
#include "game/develop/ColCheck2.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "game/develop/DevelopBuild.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace heist {
namespace {

const glm::vec3 kParked{300.0f, 0.0f, 0.0f};
constexpr float kMarkHeight = 1.5f;

}  // namespace

WallBlock2D::LIMIT_LINE ColCheck2::Segment(float value) {
  // The half-length is 10 about (5.5, 5.5): value 0 runs from (5.5, -4.5) to (5.5, 15.5), value
  // 0.5 from (-4.5, 5.5) to (15.5, 5.5), and 2 completes the turn. Both ends lie outside the grid
  // at every angle.
  const float c = 10.0f * std::sin(glm::pi<float>() * value);
  const float b = 10.0f * std::cos(glm::pi<float>() * value);
  return {{5.5f - c, 5.5f - b}, {5.5f + c, 5.5f + b}};
}

void ColCheck2::Start() {
  blocks->Create(kSize, kSize);
  for (int iy = 4; iy <= 7; ++iy)
    for (int ix = 4; ix <= 7; ++ix) blocks->Set(ix, iy, true);
  const auto& children = transform()->children();
  if (children.empty()) {
    Log::Error("ColCheck2: no child to copy as a marker");
    return;
  }
  const GameObject& marker = *children.front();
  block_obj_tbl.assign(kSize, {});
  for (int iy = 0; iy < kSize; ++iy)
    for (int ix = 0; ix < kSize; ++ix) {
      const glm::vec3 at(static_cast<float>(ix) + 0.5f, 0.0f, static_cast<float>(iy) + 0.5f);
      block_obj_tbl[iy].push_back(engine().Instantiate(marker, at, marker.transform().rotation(), transform()));
    }
  for (int i = 0; i < kLineMarkers; ++i) {
    GameObject* m = engine().Instantiate(marker, kParked, marker.transform().rotation(), transform());
    // Cells of the line in another colour than the blocks they cross.
    if (auto* r = m->GetComponent<MeshRenderer>()) r->color = {0.95f, 0.75f, 0.2f, 1.0f};
    line_obj_list.push_back(m);
  }
  point_obj = DevelopBuild::FindAny(engine(), "point_obj");
  hit_obj = DevelopBuild::FindAny(engine(), "hit_obj");
}

void ColCheck2::Update() {
  if (block_obj_tbl.empty()) return;
  fval += 0.01f;
  if (fval > 2.0f) fval -= 2.0f;
  const WallBlock2D::LIMIT_LINE line = Segment(fval);

  for (int iy = 0; iy < kSize; ++iy)
    for (int ix = 0; ix < kSize; ++ix) {
      GameObject* m = block_obj_tbl[iy][ix];
      const float height = blocks->At(ix, iy) ? 0.0f : 100.0f;
      m->transform().SetPosition({static_cast<float>(ix) + 0.5f, height, static_cast<float>(iy) + 0.5f});
    }
  // Parks the whole pool first, because the line may cover fewer cells than on the last frame and
  // leftover markers would stay behind.
  for (GameObject* m : line_obj_list) m->transform().SetPosition(kParked);
  size_t used = 0;
  for (const auto& cell : WallBlock2D::LIMIT_LINE::ToIntPosList(line)) {
    // Cells off the grid are skipped without ending the loop, since the line starts outside and
    // enters the grid later.
    if (!blocks->IsInnerPos(cell[0], cell[1]) || used >= line_obj_list.size()) continue;
    line_obj_list[used++]->transform().SetPosition(
        {static_cast<float>(cell[0]) + 0.5f, 1.0f, static_cast<float>(cell[1]) + 0.5f});
  }
  marked_cells = static_cast<int>(used);

  // Both marks float above the cell markers so that neither hides them.
  if (point_obj) point_obj->transform().SetPosition({line.p2.x, kMarkHeight, line.p2.y});
  if (hit_obj) {
    const auto hit = blocks->CheckHit(line.p2, line.p1);
    // Without a hit the mark goes to the grid corner (0, 0).
    const glm::vec2 p = hit ? hit->hit_pos : glm::vec2(0.0f);
    hit_obj->transform().SetPosition({p.x, kMarkHeight, p.y});
  }
}

}  // namespace heist
