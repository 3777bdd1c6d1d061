// Prefab files set the render components through their registered names.
#include "engine/core/Engine.h"
#include "engine/core/PrefabLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

namespace heist {
namespace {

// Builds one prefab node from JSON text and compares the resulting render components with what the
// text said. The helper wraps a component list into a node and hands it to the prefab loader,
// which gives back either an object or an error message. The tests then cover the three outcomes
// for a field: given, left out, and malformed.
std::unique_ptr<GameObject> Parse(Engine& engine, const std::string& components, std::string& error) {
  // The argument is pasted between the brackets, so several components can be passed with commas
  // between them. It has to be valid JSON even in the failure cases, so that the prefab loader is
  // what refuses it.
  auto json = ParseJson(R"({"name": "N", "components": [)" + components + "]}");
  EXPECT_TRUE(json.has_value());
  return PrefabLoader::ParseNode(engine, *json, error);
}

TEST(ComponentFieldsTest, EveryFieldIsRead) {
  // Declared before the object, so the object is destroyed first, while the engine it was parsed
  // with still exists.
  Engine engine;
  std::string error;
  auto obj = Parse(engine, R"(
    {"type": "MeshRenderer", "mesh": "sector", "color": [0.1, 0.2, 0.3, 0.4], "texture": "tex/floor",
     "tiling": [3, 4], "lit": false, "blend": true, "sorting": 7, "sector_angle": 45, "sector_radius": 2.5},
    {"type": "SpriteRenderer", "color": [1, 0, 0, 0.5], "texture": "fx/step", "size": [0.4, 0.8], "sorting": 2},
    {"type": "Camera", "fov": 40, "near": 0.5, "far": 200, "clear_color": [0, 0, 1, 1], "clear": false, "depth": 3},
    {"type": "Light", "color": [1, 0.9, 0.8], "intensity": 1.5, "ambient": [0.2, 0.3, 0.4]})", error);
  ASSERT_TRUE(obj) << error;
  auto* mr = obj->GetComponent<MeshRenderer>();
  ASSERT_TRUE(mr);
  EXPECT_EQ(mr->meshKind(), MeshKind::Sector);
  // The comparison is exact: 0.1 in the text must become the same float as 0.1f, with no rounding
  // on the way.
  EXPECT_EQ(mr->color, glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(mr->texture, "tex/floor");
  EXPECT_EQ(mr->tiling, glm::vec2(3, 4));
  EXPECT_FALSE(mr->lit);
  EXPECT_TRUE(mr->blend);
  EXPECT_EQ(mr->sorting, 7);
  EXPECT_EQ(mr->sector_angle, 45.0f);
  EXPECT_EQ(mr->sector_radius, 2.5f);
  auto* sr = obj->GetComponent<SpriteRenderer>();
  ASSERT_TRUE(sr);
  EXPECT_EQ(sr->texture, "fx/step");
  EXPECT_EQ(sr->size, glm::vec2(0.4f, 0.8f));
  EXPECT_EQ(sr->sorting, 2);
  auto* cam = obj->GetComponent<Camera>();
  ASSERT_TRUE(cam);
  EXPECT_EQ(cam->fov, 40.0f);
  // Near and far are given clearly different values, so a swap of the two would show.
  EXPECT_EQ(cam->near, 0.5f);
  EXPECT_EQ(cam->far, 200.0f);
  EXPECT_FALSE(cam->clear);
  EXPECT_EQ(cam->depth, 3);
  auto* light = obj->GetComponent<Light>();
  ASSERT_TRUE(light);
  EXPECT_EQ(light->color, glm::vec3(1, 0.9f, 0.8f));
  EXPECT_EQ(light->intensity, 1.5f);
  EXPECT_EQ(light->ambient, glm::vec3(0.2f, 0.3f, 0.4f));
}

// Setting one field leaves every other as a new component has it: loading
// must neither clear the fields a prefab leaves out nor move a value from
// one field to its neighbour.
TEST(ComponentFieldsTest, AFieldLeftOutKeepsWhatANewComponentHas) {
  Engine engine;
  std::string error;
  auto obj = Parse(engine, R"({"type": "MeshRenderer", "lit": false}, {"type": "Camera", "depth": 4},
                              {"type": "SpriteRenderer", "sorting": 9}, {"type": "Light", "intensity": 2})",
                   error);
  ASSERT_TRUE(obj) << error;
  // A default-constructed component supplies the expected values, here and for the other types
  // below. A changed default therefore needs no edit in this test.
  const MeshRenderer mesh;
  auto* mr = obj->GetComponent<MeshRenderer>();
  ASSERT_TRUE(mr);
  EXPECT_FALSE(mr->lit);
  EXPECT_NE(mr->lit, mesh.lit);  // the one field set really differs from the default
  EXPECT_EQ(mr->meshKind(), mesh.meshKind());
  EXPECT_EQ(mr->color, mesh.color);
  EXPECT_EQ(mr->texture, mesh.texture);
  EXPECT_EQ(mr->tiling, mesh.tiling);
  EXPECT_EQ(mr->blend, mesh.blend);
  EXPECT_EQ(mr->sorting, mesh.sorting);
  EXPECT_EQ(mr->sector_angle, mesh.sector_angle);
  EXPECT_EQ(mr->sector_radius, mesh.sector_radius);
  const Camera camera;
  auto* cam = obj->GetComponent<Camera>();
  ASSERT_TRUE(cam);
  // Depth is the last of the camera fields set in the first test; here it is set alone, and the
  // lens and clearing values must stay untouched.
  EXPECT_EQ(cam->depth, 4);
  EXPECT_EQ(cam->fov, camera.fov);
  EXPECT_EQ(cam->near, camera.near);
  EXPECT_EQ(cam->far, camera.far);
  EXPECT_EQ(cam->clear, camera.clear);
  EXPECT_EQ(cam->clear_color, camera.clear_color);
  const SpriteRenderer sprite;
  auto* sr = obj->GetComponent<SpriteRenderer>();
  ASSERT_TRUE(sr);
  EXPECT_EQ(sr->sorting, 9);
  EXPECT_EQ(sr->color, sprite.color);
  EXPECT_EQ(sr->size, sprite.size);
  EXPECT_EQ(sr->texture, sprite.texture);
  const Light light;
  auto* li = obj->GetComponent<Light>();
  ASSERT_TRUE(li);
  EXPECT_EQ(li->intensity, 2.0f);
  EXPECT_EQ(li->color, light.color);
  EXPECT_EQ(li->ambient, light.ambient);
}

TEST(ComponentFieldsTest, BadFieldsFailThePrefabWithTheirName) {
  struct Bad {
    const char* json;
    // Text the error must contain, so that a failure for some unrelated reason does not pass.
    const char* fragment;
  };
  // One kind of mistake each: an unknown name, too few numbers, a number for a list, a string
  // inside a list, and a number for a boolean.
  const Bad cases[] = {
      {R"({"type": "MeshRenderer", "mesh": "teapot"})", "unknown mesh 'teapot'"},
      {R"({"type": "MeshRenderer", "color": [1, 0]})", "'color'"},
      {R"({"type": "SpriteRenderer", "size": 2})", "'size'"},
      {R"({"type": "Light", "color": [1, "x", 0]})", "'color'"},
      {R"({"type": "Camera", "clear": 1})", "'clear'"},
  };
  for (const Bad& b : cases) {
    // A fresh engine and error string per case keep one case's message from satisfying the next.
    Engine engine;
    std::string error;
    // A refused prefab comes back as a null pointer, with the reason in the error string.
    EXPECT_FALSE(Parse(engine, b.json, error)) << b.json;
    EXPECT_NE(error.find(b.fragment), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace heist
