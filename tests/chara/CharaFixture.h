#pragma once
// A bare engine for character tests: models with an optional animator, a
// wall grid in the map's cell mapping, and the shared character state
// (wall collision, pauses, the input statics) reset around every test.
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/JsonFields.h"
#include "game/chara/BasicCharacter.h"
#include "game/chara/MoveInput.h"
#include "game/chara/RelativePosMoveInput.h"
#include "game/chara/TargetCenterMoveInput.h"
#include "game/collision/WallCollision.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace heist {

class CharaFixture : public ::testing::Test {
 protected:
  CharaFixture() { ResetShared(); }
  ~CharaFixture() override { ResetShared(); }

  static void ResetShared() {
    BasicCharacter::share_data = BasicCharacterShareData{};
    MoveInput::isPause = false;
    RelativePosMoveInput::cnv_camera = nullptr;
    RelativePosMoveInput::target_transform = nullptr;
    TargetCenterMoveInput::target_transform = nullptr;
  }

  // A controller with these parameters (bools unless named "speed").
  static std::shared_ptr<const AnimatorController> Controller(const std::vector<std::string>& params) {
    std::string list;
    for (const auto& p : params)
      list += (list.empty() ? "" : ",") + std::string("{\"name\":\"") + p + "\",\"type\":\"" +
              (p == "speed" ? "float" : "bool") + "\"}";
    std::string error;
    auto doc = ParseJson("{\"parameters\":[" + list + "],\"states\":[{\"name\":\"idle\"}]}", &error);
    auto c = doc ? AnimatorController::Parse(*doc, "test", error) : nullptr;
    EXPECT_TRUE(c) << error;
    return c;
  }

  // A model whose animator sits on a child, as character templates hold it.
  GameObject* Model(const std::vector<std::string>& params = {"speed", "moving", "in", "clear", "dead"}) {
    GameObject* m = engine.CreateGameObject("model");
    GameObject* body = engine.CreateGameObject("body", &m->transform());
    body->AddComponent<Animator>()->SetController(Controller(params));
    return m;
  }

  // An open grid of w x h cells (cell (ix, iy) centred on world (ix, 0, -iy))
  // that the characters' wall tests use, with the play mode's grid answers.
  WallCollision& Walls(int w, int h) {
    walls.wallBlock2D.Create(w, h);
    walls.block_offset = {0.5f, 0.0f, 0.5f};
    walls.block_scale = {1.0f, 1.0f, -1.0f};
    walls.parent = [] { return 4; };  // NEW2
    BasicCharacter::share_data.wallCollision = &walls;
    return walls;
  }

  Engine engine;
  WallCollision walls;
};

}  // namespace heist
