#pragma once
// What every gimmick of the stage reads in common: the stage's one wall
// collision, which the turret's shots stop at.
namespace heist {

class WallCollision;

class GimmickShareData {
 public:
  WallCollision* wall_collision = nullptr;  // not owned: the stage configuration's
};

}  // namespace heist
