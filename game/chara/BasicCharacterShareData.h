#pragma once
// What every character body shares: the stage's wall collision and the
// global pause. The stage sets both; a body only reads them.
namespace heist {

class WallCollision;

struct BasicCharacterShareData {
  // Not owned: the stage configuration owns it. None: no wall tests.
  WallCollision* wallCollision = nullptr;
  bool isPause = false;
};

}  // namespace heist
