#pragma once
// The OpenGL ES 3.0-level backend of the renderer, reached through
// libepoxy: shaders, primitive meshes on the GPU, lazily uploaded textures
// and the few draw calls the renderer needs. Needs a current GL context for
// its whole life. The header is free of GL includes.
#include "engine/render/Mesh.h"
#include "engine/image/Texture.h"

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace heist {

// One object to draw with a mesh: what the instanced shader reads.
struct MeshInstance {
  glm::mat4 model{1.0f};
  glm::mat3 normal{1.0f};  // inverse transpose of the model's 3x3
  glm::vec4 color{1.0f};
  glm::vec2 tiling{1.0f};
};

struct MeshKey {
  MeshKind kind = MeshKind::Box;
  int sector_tenths = 900;  // sector angle in tenths of a degree
  auto operator<=>(const MeshKey&) const = default;
};

// A run of instances sharing mesh, texture and state.
struct MeshBatch {
  MeshKey mesh;
  TexturePtr texture;  // none: white
  bool lit = true;
  bool blend = false;
  bool decal = false;  // pulled towards the camera so it wins over the floor it lies on
  int first = 0;       // into the instance list
  int count = 0;
};

struct Lighting {
  static constexpr int kMaxLights = 4;
  int count = 0;
  glm::vec3 direction[kMaxLights]{};
  glm::vec3 color[kMaxLights]{};
  glm::vec3 ambient{1.0f};
};

struct UiVertex {
  glm::vec2 position{0.0f};  // pixels
  glm::vec2 local{0.0f};     // from the rect's centre, pixels
  glm::vec2 half{0.0f};      // half size of the rect
  glm::vec2 uv{0.0f};
  glm::vec4 color{1.0f};
  float radius = 0.0f;
};

struct UiBatch {
  TexturePtr texture;
  int first = 0;  // vertices
  int count = 0;
};

class GlDevice {
 public:
  GlDevice();
  ~GlDevice();
  GlDevice(const GlDevice&) = delete;
  GlDevice& operator=(const GlDevice&) = delete;

  // Compiles the shaders; false with a log line when the context cannot.
  bool Init();
  std::string description() const;

  void BeginFrame(int width, int height);
  void Clear(const glm::vec4* color);  // none: depth only
  void DrawMeshes(const glm::mat4& view_proj, const Lighting& lights, const std::vector<MeshInstance>& instances,
                  const std::vector<MeshBatch>& batches);
  void DrawUi(int width, int height, const std::vector<UiVertex>& vertices, const std::vector<UiBatch>& batches);
  // Frees textures whose CPU side is gone.
  void EndFrame();

  // The colour buffer as the player sees it: first row at the top, opaque.
  Texture ReadPixels(int width, int height) const;

  int drawCalls() const { return draw_calls_; }
  size_t textureCount() const { return textures_.size(); }

 private:
  struct GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int index_count = 0;
  };
  struct GpuTexture {
    std::weak_ptr<Texture> source;
    unsigned id = 0;
    uint32_t version = 0;
  };
  const GpuMesh& MeshFor(const MeshKey& key);
  unsigned TextureFor(const TexturePtr& tex);
  void Upload(GpuTexture& g, const Texture& tex);

  unsigned mesh_program_ = 0, ui_program_ = 0;
  struct MeshUniforms {
    int view_proj = -1, tex = -1, lit = -1, light_count = -1, light_dir = -1, light_color = -1, ambient = -1;
  } mesh_u_;
  struct UiUniforms {
    int screen = -1, tex = -1;
  } ui_u_;
  unsigned instance_vbo_ = 0, ui_vao_ = 0, ui_vbo_ = 0;
  unsigned white_ = 0, repeat_sampler_ = 0, clamp_sampler_ = 0;
  std::map<MeshKey, GpuMesh> meshes_;
  std::map<const Texture*, GpuTexture> textures_;
  int draw_calls_ = 0;
  bool desktop_ = false;
};

}  // namespace heist
