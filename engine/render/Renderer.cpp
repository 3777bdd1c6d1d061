/*
 * Turns the active components of the engine's scenes into instanced batches for the GL device, and
 * UI items into textured quads. Scene components are gathered once per call; opaque items are then
 * sorted once by state, while blended items and particles are sorted again for each camera, as
 * their order depends on the eye. Neighbours with equal state merge into one batch, so the sorts
 * decide both the draw order and the number of draws. A whole frame runs scene, UI, then the
 * end-of-frame steps of the device and the text cache. A successful Init must come first: without
 * a device the draw calls return at once.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/image/PngTexture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/gl/GlDevice.h"

#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>

namespace heist {
namespace {

// These values travel through the engine as plain ints and come back as the tag of each component.
// The last branch in RenderScene takes whatever is left as a Light, so a new kind needs its own
// branch ahead of it.
enum DrawnKinds { kMesh, kSprite, kCamera, kLight, kParticles };

// What a frame draws with; the engine keeps the list between tree changes.
int DrawnKind(const Component* c) {
  if (dynamic_cast<const MeshRenderer*>(c)) return kMesh;
  if (dynamic_cast<const SpriteRenderer*>(c)) return kSprite;
  if (dynamic_cast<const Camera*>(c)) return kCamera;
  if (dynamic_cast<const Light*>(c)) return kLight;
  if (dynamic_cast<const ParticleEmitter*>(c)) return kParticles;
  // Marks a component that is not drawn. RenderScene has no branch for it and relies on the engine
  // leaving such components out.
  return -1;
}

// One mesh or sprite of the frame. The fields from `key` to `decal` decide which batch it can
// join; `sorting` and `centre` serve to order blended items, and `instance` is what ends up in the
// instance list.
struct DrawItem {
  MeshKey key;
  TexturePtr texture;
  bool lit = true;
  bool blend = false;
  bool decal = false;
  int sorting = 0;
  glm::vec3 centre{0.0f};
  MeshInstance instance;
};

// Must compare each state field that AppendBatches copies into a batch; one left out would draw
// later items with the first item's state. Textures compare by pointer, not by content.
bool SameBatch(const DrawItem& a, const DrawItem& b) {
  return a.key == b.key && a.texture == b.texture && a.lit == b.lit && a.blend == b.blend && a.decal == b.decal;
}

// False for a model that collapses to nothing (a zero scale).
bool MakeInstance(const glm::mat4& model, const glm::vec4& color, const glm::vec2& tiling, MeshInstance& out) {
  glm::mat3 m3(model);
  // A flattened matrix has no inverse, which the normal matrix below needs. A uniform scale of
  // 0.001 gives about 1e-9 and passes; `abs` lets mirrored models, whose determinant is negative,
  // pass too.
  if (std::abs(glm::determinant(m3)) < 1e-12f) return false;
  out.model = model;
  // The inverse transpose keeps normals perpendicular to the surface under uneven scale: a scale
  // of (2, 1, 1) scales normals by (0.5, 1, 1). The results are not of unit length.
  out.normal = glm::transpose(glm::inverse(m3));
  out.color = color;
  out.tiling = tiling;
  return true;
}

// Consecutive items that share mesh, texture and state become one draw.
void AppendBatches(const std::vector<const DrawItem*>& items, std::vector<MeshInstance>& instances,
                   std::vector<MeshBatch>& batches) {
  // Looks one item back and never reorders, so the caller's sort holds. With empty lists, items in
  // states A, A, B, A give three batches with first and count of (0, 2), (2, 1) and (3, 1).
  const DrawItem* prev = nullptr;
  for (const DrawItem* it : items) {
    if (!prev || !SameBatch(*prev, *it)) {
      MeshBatch b;
      b.mesh = it->key;
      b.texture = it->texture;
      b.lit = it->lit;
      b.blend = it->blend;
      b.decal = it->decal;
      b.first = static_cast<int>(instances.size());
      batches.push_back(b);
    }
    instances.push_back(it->instance);
    ++batches.back().count;
    prev = it;
  }
}

// What one RenderScene call gathers and then shares between its cameras. The component pointers
// are not owned, so this must not outlive the call.
struct SceneContents {
  std::vector<Camera*> cameras;
  std::vector<DrawItem> items;
  std::vector<const ParticleEmitter*> emitters;
  Lighting lights;
};

// Each emitter with live particles becomes one blended batch of billboards
// facing `cam`, the farthest emitter first; they draw after every other
// blended item, as effects sit over the scene.
void AppendParticleBatches(const Camera& cam, std::vector<const ParticleEmitter*> emitters,
                           const std::function<TexturePtr(const ParticleEmitter&)>& texture_of,
                           std::vector<MeshInstance>& instances, std::vector<MeshBatch>& batches) {
  const Transform& t = *cam.transform();
  const glm::vec3 eye = t.position(), right = t.right(), up = t.up(), forward = t.forward();
  auto dist = [&](const ParticleEmitter* e) {
    glm::vec3 d = e->transform()->position() - eye;
    // The squared distance orders the same way as the distance and saves the root.
    return glm::dot(d, d);
  };
  // `emitters` is a copy, so sorting it for this camera leaves the caller's list alone. Emitters
  // at equal distance keep their gathered order.
  std::stable_sort(emitters.begin(), emitters.end(),
                   [&](const ParticleEmitter* a, const ParticleEmitter* b) { return dist(a) > dist(b); });
  for (const ParticleEmitter* e : emitters) {
    MeshBatch b;
    b.mesh.kind = MeshKind::Quad;
    b.texture = texture_of(*e);
    b.lit = false;
    b.blend = true;
    b.first = static_cast<int>(instances.size());
    e->system().PrepareDraw(right, up, forward, instances);
    // PrepareDraw appends to the shared list, so the growth is this emitter's count: from 40 to 65
    // instances gives first 40 and count 25. An emitter that adds nothing gets no batch.
    b.count = static_cast<int>(instances.size()) - b.first;
    if (b.count > 0) batches.push_back(b);
  }
}

}  // namespace

// Constructor and destructor are defined here because the header only declares GlDevice, and
// destroying the unique_ptr needs the complete type.
Renderer::Renderer() = default;
Renderer::~Renderer() = default;

bool Renderer::Init() {
  device_ = std::make_unique<GlDevice>();
  if (!device_->Init()) {
    // A null `device_` is what the draw and read methods test, so a device that failed to start
    // must not stay.
    device_.reset();
    return false;
  }
  Log::Info("render: {}", device_->description());
  return true;
}

// The UI is drawn after the scene so that it lies on top. The text cache ages last, when this
// frame's texts have been marked as used; a frame skipped for its size does not age it.
void Renderer::Render(Engine& engine, int width, int height) {
  if (!device_ || width <= 0 || height <= 0) return;  // a minimised window
  RenderScene(engine, width, height);
  ui_items_.clear();
  if (ui_source_) ui_source_(engine, ui_items_);
  RenderUi(ui_items_, width, height);
  device_->EndFrame();
  text_.EndFrame();
}

void Renderer::RenderScene(Engine& engine, int width, int height) {
  if (!device_ || width <= 0 || height <= 0) return;
  device_->BeginFrame(width, height);

  SceneContents scene;
  glm::vec3 ambient{0.0f};
  const std::string& root = engine.application().assetRoot();
  for (const Engine::Tagged& t : engine.ActiveByKind(&DrawnKind)) {
    Component* c = t.component;
    if (t.kind == kMesh) {
      auto* mr = static_cast<MeshRenderer*>(c);
      DrawItem d;
      d.key.kind = mr->meshKind();
      glm::mat4 model = mr->transform()->localToWorldMatrix();
      if (d.key.kind == MeshKind::Sector) {
        // Angles are rounded to tenths so that nearly equal sectors share a mesh and can batch:
        // 45.04 becomes 450 and 45.06 becomes 451. The clamp keeps the key between 1 and 3600.
        d.key.sector_tenths = static_cast<int>(std::lround(std::clamp(mr->sector_angle, 0.1f, 360.0f) * 10.0f));
        // The radius goes into the matrix, not the key, so sectors of one angle share a mesh
        // whatever their radius. It scales X and Z in the object's own space; a radius of 0 makes
        // MakeInstance reject the item.
        model = glm::scale(model, glm::vec3(mr->sector_radius, 1.0f, mr->sector_radius));
      }
      if (!MakeInstance(model, mr->color, mr->tiling, d.instance)) continue;
      // A texture set at run time wins over the asset path; with neither, the item carries a null
      // texture.
      d.texture = mr->runtimeTexture() ? mr->runtimeTexture() : mr->texture.empty() ? nullptr : textures_.Get(root, mr->texture);
      d.lit = mr->lit;
      d.blend = mr->blend;
      d.sorting = mr->sorting;
      // Depth sorting uses the object's origin, not its bounds, so large blended meshes sort by
      // that one point.
      d.centre = glm::vec3(model[3]);
      scene.items.push_back(std::move(d));
    } else if (t.kind == kSprite) {
      auto* sr = static_cast<SpriteRenderer*>(c);
      DrawItem d;
      d.key.kind = MeshKind::Plane;
      // Y keeps a factor of 1 because a zero there would make the matrix singular and drop the
      // sprite. A size of (2, 3) on an object scaled by 2 covers 4 by 6 units.
      glm::mat4 model = glm::scale(sr->transform()->localToWorldMatrix(), glm::vec3(sr->size.x, 1.0f, sr->size.y));
      if (!MakeInstance(model, sr->color, glm::vec2(1.0f), d.instance)) continue;
      d.texture = sr->runtimeTexture() ? sr->runtimeTexture() : sr->texture.empty() ? nullptr : textures_.Get(root, sr->texture);
      d.lit = false;
      d.blend = true;
      d.decal = true;
      d.sorting = sr->sorting;
      d.centre = glm::vec3(model[3]);
      scene.items.push_back(std::move(d));
    } else if (t.kind == kParticles) {
      auto* pe = static_cast<ParticleEmitter*>(c);
      if (pe->system().liveCount() > 0) scene.emitters.push_back(pe);
    } else if (t.kind == kCamera) {
      scene.cameras.push_back(static_cast<Camera*>(c));
    } else {
      auto* light = static_cast<Light*>(c);
      // Lights past the limit lose their direction and colour, but their ambient part below still
      // counts.
      if (scene.lights.count < Lighting::kMaxLights) {
        int i = scene.lights.count++;
        scene.lights.direction[i] = glm::normalize(light->direction());
        scene.lights.color[i] = light->color * light->intensity;
      }
      ambient += light->ambient;
    }
  }
  // Without any light a lit surface shows its own colour.
  scene.lights.ambient = scene.lights.count > 0 ? ambient : glm::vec3(1.0f);
  // Cameras of higher depth draw later and so over the others; equal depths keep the order they
  // were gathered in.
  std::stable_sort(scene.cameras.begin(), scene.cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

  // Clearing otherwise happens in the camera loop, which does not run here.
  if (scene.cameras.empty()) {
    const glm::vec4 black{0, 0, 0, 1};
    device_->Clear(&black);
  }

  // These lists point into `scene.items`, which must not grow or move from here on.
  std::vector<const DrawItem*> opaque, blended;
  for (const DrawItem& d : scene.items) (d.blend ? blended : opaque).push_back(&d);
  // Puts equal states side by side for AppendBatches; distance plays no part. Comparing texture
  // addresses is just a way to group them. `decal` can be left out, as sprites alone set it and
  // they are always blended.
  std::stable_sort(opaque.begin(), opaque.end(), [](const DrawItem* a, const DrawItem* b) {
    if (a->key != b->key) return a->key < b->key;
    if (a->texture != b->texture) return a->texture.get() < b->texture.get();
    return a->lit < b->lit;
  });

  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  auto particle_texture = [&](const ParticleEmitter& e) {
    return e.texture.empty() ? ParticleEmitter::DefaultDot() : textures_.Get(root, e.texture);
  };
  std::vector<MeshInstance> instances;
  std::vector<MeshBatch> batches;
  for (Camera* cam : scene.cameras) {
    device_->Clear(cam->clear ? &cam->clear_color : nullptr);
    glm::mat4 view = cam->viewMatrix();
    glm::vec3 eye = cam->transform()->position();
    std::vector<std::pair<float, const DrawItem*>> by_depth;
    for (const DrawItem* d : blended) by_depth.emplace_back(glm::dot(d->centre - eye, d->centre - eye), d);
    std::stable_sort(by_depth.begin(), by_depth.end(), [](const auto& a, const auto& b) {
      // `sorting` outranks distance: an item with sorting 0 close to the eye still draws before
      // one with sorting 1 far away.
      if (a.second->sorting != b.second->sorting) return a.second->sorting < b.second->sorting;
      return a.first > b.first;  // farther first
    });
    std::vector<const DrawItem*> ordered = opaque;
    for (const auto& [dist, d] : by_depth) ordered.push_back(d);
    // Batches index into `instances` from 0 for each camera, so both lists start empty; reusing
    // them keeps their memory.
    instances.clear();
    batches.clear();
    // Opaque items come first in `ordered`. Blended ones merge only where the depth sort left them
    // adjacent, so batching never changes their order.
    AppendBatches(ordered, instances, batches);
    AppendParticleBatches(*cam, scene.emitters, particle_texture, instances, batches);
    device_->DrawMeshes(cam->projectionMatrix(aspect) * view, scene.lights, instances, batches);
  }
  draw_calls_last_frame_ = device_->drawCalls();
}

// Items draw in list order, so later ones cover earlier ones.
void Renderer::RenderUi(const std::vector<UiDrawItem>& items, int width, int height) {
  if (!device_ || items.empty() || width <= 0 || height <= 0) return;
  std::vector<UiVertex> verts;
  std::vector<UiBatch> batches;
  auto add_quad = [&](glm::vec2 mn, glm::vec2 mx, glm::vec4 uv, const glm::vec4& color, float radius,
                      const TexturePtr& tex) {
    glm::vec2 centre = (mn + mx) * 0.5f, half = (mx - mn) * 0.5f;
    // A radius cannot pass half the shorter side: a 100 by 20 quad asking for 50 gets 10.
    radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    // `fx` and `fy` are 0 for the min edge and 1 for the max edge. Size and radius are stored in
    // each vertex, so quads of different shapes can share a batch.
    auto corner = [&](float fx, float fy) {
      UiVertex v;
      v.position = {fx ? mx.x : mn.x, fy ? mx.y : mn.y};
      v.local = v.position - centre;
      v.half = half;
      v.uv = {fx ? uv.z : uv.x, fy ? uv.w : uv.y};
      v.color = color;
      v.radius = radius;
      return v;
    };
    // A change of texture starts a new batch, since merging across it would change the order.
    // Textures A, A, B, A give batches of 12, 6 and 6 vertices.
    if (batches.empty() || batches.back().texture != tex)
      batches.push_back({tex, static_cast<int>(verts.size()), 0});
    for (UiVertex v : {corner(0, 0), corner(1, 0), corner(1, 1), corner(0, 0), corner(1, 1), corner(0, 1)})
      verts.push_back(v);
    batches.back().count += 6;
  };
  for (const UiDrawItem& item : items) {
    if (item.kind == UiDrawItem::Kind::Quad) {
      // An empty or inverted quad would also hand the radius clamp an upper bound below zero.
      if (item.max.x <= item.min.x || item.max.y <= item.min.y) continue;
      add_quad(item.min, item.max, item.uv, item.color, item.corner_radius, item.texture);
      continue;
    }
    // The alignment value counts through rows of three: 5 gives column 2 and row 1, the right edge
    // at middle height.
    int column = static_cast<int>(item.align) % 3, row = static_cast<int>(item.align) / 3;
    TextLineAlign line = column == 0 ? TextLineAlign::Left : column == 1 ? TextLineAlign::Center : TextLineAlign::Right;
    // A width of 0 tells the rasterizer not to wrap, so a very narrow box is raised to 1 pixel.
    int wrap = item.wrap ? std::max(1, static_cast<int>(std::lround(item.max.x - item.min.x))) : 0;
    TexturePtr tex = text_.Render(item.text, static_cast<int>(std::lround(item.font_size)), wrap, line);
    if (!tex) continue;
    glm::vec2 size{static_cast<float>(tex->width), static_cast<float>(tex->height)};
    glm::vec2 at;
    // The text keeps its own size and is not clipped to the box: in a box from 0 to 100, a centred
    // texture 30 wide starts at 35 and one 130 wide at -15. Y grows upwards, so row 0 hangs from
    // `max.y`.
    at.x = column == 0 ? item.min.x : column == 1 ? (item.min.x + item.max.x - size.x) * 0.5f : item.max.x - size.x;
    at.y = row == 0 ? item.max.y - size.y : row == 1 ? (item.min.y + item.max.y - size.y) * 0.5f : item.min.y;
    // Whole pixels keep the glyphs as sharp as they were rendered.
    at = glm::floor(at + 0.5f);
    // The rasterizer draws white glyphs, so the vertex colour gives the text its colour and one
    // cached texture serves several colours.
    add_quad(at, at + size, {0, 0, 1, 1}, item.color, 0.0f, tex);
  }
  device_->DrawUi(width, height, verts, batches);
  // Replaces the figure stored by RenderScene. With no UI items the method has returned earlier
  // and the scene's figure stays.
  draw_calls_last_frame_ = device_->drawCalls();
}

Texture Renderer::ReadPixels(int width, int height) const {
  return device_ ? device_->ReadPixels(width, height) : Texture();
}

bool Renderer::SaveScreenshot(const std::string& path, int width, int height) const {
  Texture frame = ReadPixels(width, height);
  if (!SavePngTexture(path, frame)) return false;
  Log::Info("screenshot: wrote {} ({}x{})", path, width, height);
  return true;
}

}  // namespace heist
