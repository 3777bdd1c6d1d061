// "Demo": a small showcase of the engine layers: a lit floor, a few
// primitives, a camera above and behind, an animated object, a UI panel
// with a button and a Japanese text, and a sound on click. Reachable with
// `heist --scene Demo`.
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/develop/DevelopScenes.h"

#include <glm/geometric.hpp>

#include <memory>
#include <string>

namespace heist {
namespace {

// A bob and a whole turn every two seconds, on the object itself.
constexpr const char* kSpinner = R"({
  "parameters": [],
  "clips": [{"name": "spin", "length": 2.0, "loop": true, "curves": [
    {"path": "", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [0, 360, 0]}]},
    {"path": "", "property": "position", "ease": "easeInOut",
     "keys": [{"time": 0, "value": [0, 0.6, 1.5]}, {"time": 1, "value": [0, 1.2, 1.5]}, {"time": 2, "value": [0, 0.6, 1.5]}]}
  ]}],
  "states": [{"name": "spin", "clip": "spin"}]
})";

// Textures made in code, so the demo needs no files: a grey checker for
// the floor and a soft round shadow.
TexturePtr Checker() {
  // Two cells of 32 pixels fit across the 64, so one copy of the texture is a 2 by 2 block of
  // squares. The floor's tiling of 6 by 12 therefore shows 12 by 24 squares.
  constexpr int kSize = 64, kCell = 32;
  auto tex = std::make_shared<Texture>(kSize, kSize);
  tex->name = "demo checker";
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // The parity of the cell column plus the cell row picks the shade: pixel (40, 10) is in cell
      // (1, 0), sum 1, and gets 150, while (40, 40) is in cell (1, 1), sum 2, and gets 200.
      uint8_t v = ((x / kCell + y / kCell) % 2) ? 150 : 200;
      // Pixels are stored row by row at four bytes each. The fourth byte, alpha, keeps the value
      // the texture was created with.
      uint8_t* p = &tex->pixels[(static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 4];
      p[0] = p[1] = p[2] = v;
    }
  return tex;
}

TexturePtr SoftDisc() {
  constexpr int kSize = 32;
  auto tex = std::make_shared<Texture>(kSize, kSize);
  tex->name = "demo shadow";
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // The half pixel measures from pixel centres, which keeps the disc symmetric: columns 15 and
      // 16 lie at -1/64 and +1/64 from the middle.
      glm::vec2 d{(static_cast<float>(x) + 0.5f) / kSize - 0.5f, (static_cast<float>(y) + 0.5f) / kSize - 0.5f};
      // Opacity falls in a straight line from the centre to zero at half the texture's width.
      // Corner pixels lie about 0.69 out, which gives -0.37, so the clamp is needed before the
      // value becomes an unsigned byte.
      float a = glm::clamp(1.0f - glm::length(d) * 2.0f, 0.0f, 1.0f);
      tex->pixels[(static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 4 + 3] = static_cast<uint8_t>(a * 255.0f);
    }
  return tex;
}

// Returns the renderer rather than the object, so a caller can go on to set tiling, texture,
// sector or blending; the plain shapes ignore the result.
MeshRenderer* Primitive(Engine& engine, Scene& scene, const char* name, const char* mesh, const glm::vec3& at,
                        const glm::vec4& color) {
  GameObject* go = engine.CreateGameObjectIn(scene, name);
  go->transform().SetPosition(at);
  auto* mr = go->AddComponent<MeshRenderer>();
  mr->mesh = mesh;
  mr->color = color;
  return mr;
}

void BuildWorld(Engine& engine, Scene& scene) {
  GameObject* cam = engine.CreateGameObjectIn(scene, "Main Camera");
  cam->transform().SetPosition({0, 9, -9});
  // Aimed after the position is set, since the direction depends on where the camera stands: 9 up
  // and 10.5 back from the target, it looks down at about 41 degrees.
  cam->transform().LookAt({0, 0, 1.5f});
  auto* camera = cam->AddComponent<Camera>();
  camera->fov = 45;
  camera->clear_color = {0.16f, 0.18f, 0.24f, 1};

  GameObject* sun = engine.CreateGameObjectIn(scene, "Sun");
  sun->transform().SetEulerAngles({50, -30, 0});
  sun->AddComponent<Light>()->ambient = glm::vec3(0.35f);

  MeshRenderer* floor = Primitive(engine, scene, "Floor", "plane", {0, 0, 0}, {1, 1, 1, 1});
  floor->transform()->SetLocalScale({12, 1, 24});
  floor->tiling = {6, 12};
  floor->SetTexture(Checker());

  Primitive(engine, scene, "Box", "box", {-2, 0.5f, 0}, {0.85f, 0.25f, 0.2f, 1});
  Primitive(engine, scene, "Ball", "sphere", {2, 0.5f, 0}, {0.25f, 0.7f, 0.3f, 1});
  Primitive(engine, scene, "Pillar", "cylinder", {-2, 0.5f, 3}, {0.25f, 0.45f, 0.85f, 1});
  Primitive(engine, scene, "Guard", "capsule", {2, 1.0f, 3}, {0.9f, 0.8f, 0.3f, 1});
  Primitive(engine, scene, "Cone", "cone", {0, 0, -1.5f}, {0.6f, 0.35f, 0.8f, 1});

  // The guard's view on the floor, as the game shows it.
  MeshRenderer* view = Primitive(engine, scene, "GuardView", "sector", {2, 0.02f, 3}, {1, 0.9f, 0.3f, 0.35f});
  view->transform()->SetEulerAngles({0, 200, 0});
  view->sector_angle = 60;
  view->sector_radius = 2.5f;
  // The colour's alpha of 0.35 relies on blending to let the floor show through, and unlit keeps
  // the yellow independent of the sun.
  view->blend = true;
  view->lit = false;

  GameObject* shadow = engine.CreateGameObjectIn(scene, "BallShadow");
  shadow->transform().SetPosition({2, 0.0f, 0});
  auto* sprite = shadow->AddComponent<SpriteRenderer>();
  sprite->color = {0, 0, 0, 0.5f};
  sprite->size = {1.4f, 1.4f};
  sprite->SetTexture(SoftDisc());

  // The start position equals the clip's keys at time 0, so the box does not jump when the
  // animation begins. The clip holds whole positions, so moving the spinner means changing its
  // keys too.
  MeshRenderer* spinner = Primitive(engine, scene, "Spinner", "box", {0, 0.6f, 1.5f}, {1, 0.55f, 0.1f, 1});
  spinner->transform()->SetLocalScale(glm::vec3(0.7f));
  std::string error;
  // A failed parse gives a null controller and fills the error text; the box then stays still and
  // the rest of the scene is unaffected.
  auto controller = AnimatorController::Parse(*ParseJson(kSpinner), "demo spinner", error);
  if (controller) spinner->gameObject()->AddComponent<Animator>()->SetController(controller);
  else Log::Error("Demo: spinner animation: {}", error);
}

// Anchors are fractions of the parent, and the size delta is added to the span between them. With
// x anchors 0 and 1, a delta of -80 leaves a margin of 40 on each side; with equal anchors the
// delta is the size itself.
RectTransform* UiChild(Engine& engine, GameObject* parent, const char* name, glm::vec2 anchor_min, glm::vec2 anchor_max,
                       glm::vec2 size_delta, glm::vec2 position) {
  GameObject* go = engine.CreateGameObject(name, &parent->transform());
  auto* rt = go->AddComponent<RectTransform>();
  rt->anchorMin = anchor_min;
  rt->anchorMax = anchor_max;
  rt->sizeDelta = size_delta;
  rt->SetAnchoredPosition(position);
  return rt;
}

Text* AddText(GameObject* go, const char* text, float size, const glm::vec4& color) {
  auto* t = go->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->color = color;
  // Text sits on top of the button's face, so it must not take the tap meant for the button.
  t->raycastTarget = false;
  return t;
}

// A panel at the bottom with a greeting in Japanese and a button that
// plays a short chime.
void BuildUi(Engine& engine, Scene& scene) {
  GameObject* root = engine.CreateGameObjectIn(scene, "Canvas");
  root->AddComponent<Canvas>();

  // Anchored to the bottom edge, 460 high with its centre at 300, the panel spans 70 to 530 above
  // that edge.
  GameObject* panel = UiChild(engine, root, "Panel", {0, 0}, {1, 0}, {-80, 460}, {0, 300})->gameObject();
  auto* bg = panel->AddComponent<Image>();
  bg->color = {0.08f, 0.09f, 0.13f, 0.85f};
  bg->cornerRadius = 36;
  bg->raycastTarget = false;

  GameObject* title = UiChild(engine, panel, "Title", {0, 1}, {1, 1}, {-80, 120}, {0, -90})->gameObject();
  AddText(title, "ようこそ！ Heist デモへ", 60, {1, 1, 1, 1});
  GameObject* hint = UiChild(engine, panel, "Hint", {0, 1}, {1, 1}, {-80, 80}, {0, -180})->gameObject();
  AddText(hint, "ボタンを押すと音が鳴ります", 40, {0.8f, 0.85f, 0.95f, 1});

  // The button spans 40 to 180 above the panel's bottom, which is 280 to 420 below its top and
  // clear of the hint that ends at 220.
  GameObject* button = UiChild(engine, panel, "Button", {0.5f, 0}, {0.5f, 0}, {520, 140}, {0, 110})->gameObject();
  auto* face = button->AddComponent<Image>();
  face->color = {0.95f, 0.55f, 0.15f, 1};
  // Half of the height of 140, which makes both ends full half circles.
  face->cornerRadius = 70;
  auto* click = button->AddComponent<Button>();
  GameObject* label = UiChild(engine, button, "Label", {0, 0}, {1, 1}, {0, 0}, {0, 0})->gameObject();
  AddText(label, "鳴らす / Play", 52, {1, 1, 1, 1});

  auto* speaker = root->AddComponent<AudioSource>();
  auto chime = AudioClip::Tone("demo chime", 880.0f, 0.25f);
  // The listener runs long after this function returns, so it captures copies of the pointer and
  // the clip. The speaker sits on the canvas root, above the button in the hierarchy.
  click->AddListener([speaker, chime] {
    speaker->PlayOneShot(chime);
    Log::Info("Demo: button clicked");
  });
}

void BuildDemo(Engine& engine, Scene& scene) {
  // The demo animates per frame like the game: 60 a second on any display.
  engine.time().targetFrameRate = 60;
  BuildWorld(engine, scene);
  BuildUi(engine, scene);
}

}  // namespace

// Registering stores the builder under its name; the objects are made when the scene is opened.
void RegisterDemoScene() { SceneManager::RegisterBuilder("Demo", BuildDemo); }
}  // namespace heist
