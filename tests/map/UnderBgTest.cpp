/*
 * Checks where MapUnderBG puts its object after a single engine frame. A test places a camera, or
 * none, and calls Frame(), which steps the engine and returns the object's new position.
 */
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "game/map/MapUnderBG.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace heist {
namespace {

class UnderBgTest : public ::testing::Test {
 protected:
  UnderBgTest() {
    bg = engine.CreateGameObject("UnderBG");
    bg->AddComponent<MapUnderBG>();
    // Differs from the origin and from every expected floor point, so an object left alone can be
    // told from one that was moved.
    bg->transform().SetPosition({7, 7, 7});
  }
  // A camera looking straight down needs another up vector than the default, which would be
  // parallel to its view.
  GameObject* AddCamera(const glm::vec3& pos, const glm::vec3& target, const glm::vec3& up = {0, 1, 0}) {
    GameObject* cam = engine.CreateGameObject("Main Camera");
    cam->AddComponent<Camera>();
    cam->transform().SetPosition(pos);
    cam->transform().LookAt(target, up);
    return cam;
  }
  glm::vec3 Frame() {
    engine.Frame(1.0f / 60.0f);
    return bg->transform().position();
  }
  Engine engine;
  GameObject* bg = nullptr;
};

TEST_F(UnderBgTest, NoCameraPutsItAtTheOrigin) { EXPECT_EQ(Frame(), glm::vec3(0.0f)); }

TEST_F(UnderBgTest, SitsWhereTheViewAxisMeetsTheFloor) {
  GameObject* cam = AddCamera({3, 10, -4}, {3, 0, -4}, {0, 0, 1});
  EXPECT_LT(glm::distance(Frame(), glm::vec3(3, 0, -4)), 1e-4f);
  cam->transform().SetPosition({0, 10, -10});
  // The target has y = 0, so the view axis meets the floor exactly there.
  cam->transform().LookAt({2, 0, 0});
  EXPECT_LT(glm::distance(Frame(), glm::vec3(2, 0, 0)), 1e-4f);
  cam->transform().LookAt({2, 10, 0});  // looking level never meets the floor
  EXPECT_EQ(Frame(), glm::vec3(0.0f));
}

TEST_F(UnderBgTest, StopsFollowingWhenDisabled) {
  AddCamera({3, 10, -4}, {3, 0, -4}, {0, 0, 1});
  bg->GetComponent<MapUnderBG>()->SetEnabled(false);
  EXPECT_EQ(Frame(), glm::vec3(7, 7, 7));
  bg->GetComponent<MapUnderBG>()->SetEnabled(true);
  EXPECT_LT(glm::distance(Frame(), glm::vec3(3, 0, -4)), 1e-4f);
}

}  // namespace
}  // namespace heist
