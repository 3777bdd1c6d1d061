/*
 * Draws meshes and UI rectangles with two shader programs built by Init, which has to succeed
 * before any drawing. A frame starts with BeginFrame and ends with EndFrame; in between,
 * DrawMeshes and DrawUi each upload their whole instance or vertex list to one streaming buffer,
 * then walk batches that name ranges of it. Meshes and textures reach the GPU the first time a
 * batch asks for them and are kept in maps. Batches are drawn in the order given, so sorting is up
 * to the caller.
 */
#include "engine/render/gl/GlDevice.h"

#include "engine/core/Log.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

#include <glm/gtc/type_ptr.hpp>

#include <cstddef>
#include <cstring>

namespace heist {
namespace {

// Shader bodies are GLSL ES 3.00; the header line is chosen per context so
// the same text also compiles as desktop GLSL 3.30.
constexpr const char* kMeshVs = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 i_model0;
layout(location = 4) in vec4 i_model1;
layout(location = 5) in vec4 i_model2;
layout(location = 6) in vec4 i_model3;
layout(location = 7) in vec3 i_normal0;
layout(location = 8) in vec3 i_normal1;
layout(location = 9) in vec3 i_normal2;
layout(location = 10) in vec4 i_color;
layout(location = 11) in vec2 i_tiling;
uniform mat4 u_view_proj;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
void main() {
  mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
  gl_Position = u_view_proj * (model * vec4(a_pos, 1.0));
  v_normal = mat3(i_normal0, i_normal1, i_normal2) * a_normal;
  v_uv = a_uv * i_tiling;
  v_color = i_color;
}
)";

// The array sizes here have to match Lighting::kMaxLights, and the light count must not exceed
// them. A light's direction points from the light into the scene, so it is negated: a normal of
// (0, 1, 0) under direction (0, -1, 0) gives a dot product of 1, full light, while surfaces turned
// away are held at 0 and keep the ambient part.
constexpr const char* kMeshFs = R"(
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_tex;
uniform int u_lit;
uniform int u_light_count;
uniform vec3 u_light_dir[4];
uniform vec3 u_light_color[4];
uniform vec3 u_ambient;
out vec4 o_color;
void main() {
  // Images keep their top row first; uv has v = 0 at the bottom.
  vec4 base = texture(u_tex, vec2(v_uv.x, 1.0 - v_uv.y)) * v_color;
  vec3 rgb = base.rgb;
  if (u_lit == 1) {
    vec3 n = normalize(v_normal);
    vec3 light = u_ambient;
    for (int i = 0; i < u_light_count; ++i) light += u_light_color[i] * max(dot(n, -u_light_dir[i]), 0.0);
    rgb *= light;
  }
  o_color = vec4(rgb, base.a);
}
)";

// Maps pixels to clip space with the origin at the bottom-left: on a 1080 wide screen x = 0
// becomes -1, 540 becomes 0 and 1080 becomes 1. Half size and radius are interpolated like the
// rest, so the vertices of one rect need equal values.
constexpr const char* kUiVs = R"(
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_local;
layout(location = 2) in vec2 a_half;
layout(location = 3) in vec2 a_uv;
layout(location = 4) in vec4 a_color;
layout(location = 5) in float a_radius;
uniform vec2 u_screen;
out vec2 v_local;
out vec2 v_half;
out vec2 v_uv;
out vec4 v_color;
out float v_radius;
void main() {
  gl_Position = vec4(a_pos / u_screen * 2.0 - 1.0, 0.0, 1.0);
  v_local = a_local;
  v_half = a_half;
  v_uv = a_uv;
  v_color = a_color;
  v_radius = a_radius;
}
)";

// Rounds corners by the signed distance d to the rounded outline, negative inside, fading alpha
// over one pixel. With half size (50, 20) and radius 10, the point (50, 0) has d = 0 and half
// alpha, (49, 0) has d = -1 and full alpha, and the corner (50, 20) has d = 4.1 and none. A radius
// of 0 skips this, leaving hard edges.
constexpr const char* kUiFs = R"(
in vec2 v_local;
in vec2 v_half;
in vec2 v_uv;
in vec4 v_color;
in float v_radius;
uniform sampler2D u_tex;
out vec4 o_color;
void main() {
  vec4 c = texture(u_tex, vec2(v_uv.x, 1.0 - v_uv.y)) * v_color;
  if (v_radius > 0.0) {
    vec2 q = abs(v_local) - (v_half - vec2(v_radius));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - v_radius;
    c.a *= clamp(0.5 - d, 0.0, 1.0);
  }
  o_color = c;
}
)";

// Returns 0 on failure, with the compiler's log in `error` (cut to the buffer's size); on success
// `error` is left as it was.
GLuint Compile(GLenum type, const std::string& source, std::string& error) {
  GLuint s = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// The fragment stage is compiled only after the vertex stage succeeded, so `error` holds the log
// of the first stage that failed.
GLuint Link(const std::string& header, const char* vs, const char* fs, const char* name) {
  std::string error;
  GLuint v = Compile(GL_VERTEX_SHADER, header + vs, error);
  GLuint f = v ? Compile(GL_FRAGMENT_SHADER, header + fs, error) : 0;
  if (!v || !f) {
    Log::Error("render: {} shader does not compile: {}", name, error);
    // When the vertex shader exists here, it was the fragment shader that failed, so this is the
    // only object left to free.
    if (v) glDeleteShader(v);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // A shader attached to a program is only marked for deletion and goes away with the program.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    Log::Error("render: {} shader does not link: {}", name, log);
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

// With a buffer bound, GL reads the pointer argument of an attribute as a byte offset into that
// buffer; it is not an address.
const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

constexpr GLsizei kInstanceStride = sizeof(MeshInstance);

}  // namespace

GlDevice::GlDevice() = default;

// Needs the context still current. The glDelete calls ignore the name 0, so members that were
// never created do no harm.
GlDevice::~GlDevice() {
  for (auto& [key, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (auto& [key, t] : textures_) glDeleteTextures(1, &t.id);
  if (mesh_program_) glDeleteProgram(mesh_program_);
  if (ui_program_) glDeleteProgram(ui_program_);
  glDeleteBuffers(1, &instance_vbo_);
  glDeleteBuffers(1, &ui_vbo_);
  glDeleteVertexArrays(1, &ui_vao_);
  glDeleteTextures(1, &white_);
  glDeleteSamplers(1, &repeat_sampler_);
  glDeleteSamplers(1, &clamp_sampler_);
}

std::string GlDevice::description() const {
  auto str = [](GLenum e) {
    // glGetString gives null on error, which must not reach the std::string constructor.
    const GLubyte* s = glGetString(e);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  return fmt::format("{} on {}", str(GL_VERSION), str(GL_RENDERER));
}

bool GlDevice::Init() {
  desktop_ = epoxy_is_desktop_gl();
  // The version comes as major * 10 + minor: ES 3.0 is 30 and passes, desktop 3.2 is 32 and does
  // not.
  int version = epoxy_gl_version();
  if (version < 30 || (desktop_ && version < 33)) {
    Log::Error("render: the GL context is version {}.{}; 3.0 ES or 3.3 desktop is needed", version / 10, version % 10);
    return false;
  }
  // The #version line must come before everything else in the source, so the header goes in front
  // of the shader body. ES has no default float precision in fragment shaders, hence the precision
  // lines.
  const std::string header = desktop_ ? "#version 330 core\n" : "#version 300 es\nprecision highp float;\nprecision highp int;\n";
  mesh_program_ = Link(header, kMeshVs, kMeshFs, "mesh");
  ui_program_ = Link(header, kUiVs, kUiFs, "ui");
  if (!mesh_program_ || !ui_program_) return false;
  auto mesh_loc = [&](const char* name) { return glGetUniformLocation(mesh_program_, name); };
  // Filled by position, so this order must follow the fields of MeshUniforms. A uniform that the
  // linker dropped gets location -1, which glUniform calls ignore.
  mesh_u_ = {mesh_loc("u_view_proj"), mesh_loc("u_tex"),       mesh_loc("u_lit"),    mesh_loc("u_light_count"),
             mesh_loc("u_light_dir"), mesh_loc("u_light_color"), mesh_loc("u_ambient")};
  ui_u_ = {glGetUniformLocation(ui_program_, "u_screen"), glGetUniformLocation(ui_program_, "u_tex")};

  glGenBuffers(1, &instance_vbo_);
  glGenBuffers(1, &ui_vbo_);
  glGenVertexArrays(1, &ui_vao_);
  // The vertex array remembers each attribute's layout and the buffer bound when it was set, so
  // DrawUi only has to refill ui_vbo_ and bind this array.
  glBindVertexArray(ui_vao_);
  glBindBuffer(GL_ARRAY_BUFFER, ui_vbo_);
  const GLsizei stride = sizeof(UiVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, local)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, half)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, color)));
  glEnableVertexAttribArray(5);
  glVertexAttribPointer(5, 1, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, radius)));
  glBindVertexArray(0);

  // One white pixel stands in where a batch has no texture: multiplying by it leaves the vertex or
  // instance colour unchanged, so no separate untextured shader is needed.
  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

  // Meshes tile their textures; UI images and texts must not bleed in
  // from the opposite edge.
  glGenSamplers(1, &repeat_sampler_);
  glGenSamplers(1, &clamp_sampler_);
  for (GLuint s : {repeat_sampler_, clamp_sampler_}) {
    GLint wrap = s == repeat_sampler_ ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glSamplerParameteri(s, GL_TEXTURE_WRAP_S, wrap);
    glSamplerParameteri(s, GL_TEXTURE_WRAP_T, wrap);
    glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  }
  // GL keeps an error flag until it is read, so a single check at the end covers the calls above.
  GLenum err = glGetError();
  if (err != GL_NO_ERROR) {
    Log::Error("render: GL setup failed with error 0x{:x}", err);
    return false;
  }
  return true;
}

// Builds a mesh on first request and keeps it; 900 tenths become a 90 degree sector. The angle is
// part of the key for every kind, so the same box asked for with two angles is stored twice. Use
// the returned reference before the next call, since a later sector may evict it.
const GlDevice::GpuMesh& GlDevice::MeshFor(const MeshKey& key) {
  if (auto it = meshes_.find(key); it != meshes_.end()) return it->second;
  Mesh mesh = Mesh::Build(key.kind, static_cast<float>(key.sector_tenths) / 10.0f);
  GpuMesh g;
  glGenVertexArrays(1, &g.vao);
  glGenBuffers(1, &g.vbo);
  glGenBuffers(1, &g.ibo);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)), mesh.vertices.data(),
               GL_STATIC_DRAW);
  const GLsizei stride = sizeof(MeshVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, uv)));
  // The index buffer binding is stored in the vertex array, so it has to be made while g.vao is
  // bound, and the array is unbound below before other code can change it.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  // Locations 3 to 11 advance once per instance instead of once per vertex. Their pointers are
  // left to DrawMeshes, because they depend on where each batch starts.
  for (GLuint a = 3; a <= 11; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  g.index_count = static_cast<int>(mesh.indices.size());
  // Sectors come in as many angles as the game asks for; keep that bounded.
  if (key.kind == MeshKind::Sector && meshes_.size() > 256) {
    // Drops the stored sectors all at once and keeps the other kinds. The new mesh is not in the
    // map yet, so it survives; a dropped sector is rebuilt when next asked for.
    for (auto it = meshes_.begin(); it != meshes_.end();) {
      if (it->first.kind != MeshKind::Sector) {
        ++it;
        continue;
      }
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      it = meshes_.erase(it);
    }
  }
  return meshes_[key] = g;
}

// Creates the GL texture if needed and respecifies its storage, so a texture whose size changed
// can reuse its name. Recording the version stops TextureFor from uploading again until it
// changes.
void GlDevice::Upload(GpuTexture& g, const Texture& tex) {
  if (!g.id) glGenTextures(1, &g.id);
  glBindTexture(GL_TEXTURE_2D, g.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // No filter is set here, because the sampler bound to unit 0 overrides the texture's own
  // parameters. Without a sampler the default minifying filter expects mipmaps, and the texture
  // would count as incomplete.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex.width, tex.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, tex.pixels.data());
  g.version = tex.version;
}

// Gives the GL name for a texture, uploading it when it is new or its version has moved on. An
// upload changes the current texture binding, so callers bind the result themselves afterwards.
unsigned GlDevice::TextureFor(const TexturePtr& tex) {
  if (!tex || !tex->valid()) return white_;
  GpuTexture& g = textures_[tex.get()];
  // The same address may now hold a different texture than the one uploaded.
  if (g.source.lock() != tex) {
    g.source = tex;
    // One less than the current version is sure to differ, which forces the upload below; version
    // 0 wraps to the largest value and still differs. A fresh entry takes this path too, as its
    // source is empty.
    g.version = tex->version - 1;
  }
  if (!g.id || g.version != tex->version) Upload(g, *tex);
  return g.id;
}

void GlDevice::BeginFrame(int width, int height) {
  draw_calls_ = 0;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  // glClear obeys the write masks, so a mask left off by earlier drawing would keep old depth or
  // colour in the new frame.
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// A null colour keeps the picture and resets only depth, so what follows draws over everything
// already there.
void GlDevice::Clear(const glm::vec4* color) {
  glDepthMask(GL_TRUE);
  GLbitfield bits = GL_DEPTH_BUFFER_BIT;
  if (color) {
    glClearColor(color->x, color->y, color->z, color->w);
    bits |= GL_COLOR_BUFFER_BIT;
  }
  glClear(bits);
}

void GlDevice::DrawMeshes(const glm::mat4& view_proj, const Lighting& lights, const std::vector<MeshInstance>& instances,
                          const std::vector<MeshBatch>& batches) {
  if (instances.empty()) return;
  glUseProgram(mesh_program_);
  glUniformMatrix4fv(mesh_u_.view_proj, 1, GL_FALSE, glm::value_ptr(view_proj));
  glUniform1i(mesh_u_.tex, 0);
  glUniform1i(mesh_u_.light_count, lights.count);
  // Sends all the light slots whatever the count; the shader reads only the first `count` of them.
  glUniform3fv(mesh_u_.light_dir, Lighting::kMaxLights, glm::value_ptr(lights.direction[0]));
  glUniform3fv(mesh_u_.light_color, Lighting::kMaxLights, glm::value_ptr(lights.color[0]));
  glUniform3fv(mesh_u_.ambient, 1, glm::value_ptr(lights.ambient));

  glBindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(MeshInstance)), instances.data(),
               GL_STREAM_DRAW);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  glActiveTexture(GL_TEXTURE0);
  glBindSampler(0, repeat_sampler_);

  for (const MeshBatch& b : batches) {
    if (b.count <= 0) continue;
    const GpuMesh& m = MeshFor(b.mesh);
    glBindVertexArray(m.vao);
    // glVertexAttribPointer takes the buffer bound at the time of the call, and MeshFor leaves the
    // mesh's own vertex buffer bound when it has just built one.
    glBindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
    // ES 3.0 has no draw call with a first instance, so the attribute pointers are moved instead:
    // a batch with first = 10 starts 10 whole MeshInstance strides into the buffer.
    size_t base = static_cast<size_t>(b.first) * sizeof(MeshInstance);
    // A matrix attribute takes one location per column: column 2 of the model goes to location 5
    // and starts 32 bytes into the matrix.
    for (GLuint c = 0; c < 4; ++c)
      glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                            Offset(base + offsetof(MeshInstance, model) + c * sizeof(glm::vec4)));
    for (GLuint c = 0; c < 3; ++c)
      glVertexAttribPointer(7 + c, 3, GL_FLOAT, GL_FALSE, kInstanceStride,
                            Offset(base + offsetof(MeshInstance, normal) + c * sizeof(glm::vec3)));
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, kInstanceStride, Offset(base + offsetof(MeshInstance, color)));
    glVertexAttribPointer(11, 2, GL_FLOAT, GL_FALSE, kInstanceStride, Offset(base + offsetof(MeshInstance, tiling)));

    glBindTexture(GL_TEXTURE_2D, TextureFor(b.texture));
    glUniform1i(mesh_u_.lit, b.lit ? 1 : 0);
    if (b.blend) {
      glEnable(GL_BLEND);
      // Alpha has its own factors so that the target's coverage does not drop: 0.5 over an opaque
      // 1.0 gives 0.5 + 0.5 = 1.0, where the colour factors would give 0.25 + 0.5 = 0.75.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      // Blended surfaces are still tested against depth but do not write it, so they cannot hide
      // something blended later behind them.
      glDepthMask(GL_FALSE);
    } else {
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
    }
    if (b.decal) {
      glEnable(GL_POLYGON_OFFSET_FILL);
      // Negative values move the depth towards the viewer, the first in proportion to the
      // surface's slope and the second by a constant step, so a decal wins without moving its
      // vertices.
      glPolygonOffset(-1.0f, -4.0f);
    } else {
      glDisable(GL_POLYGON_OFFSET_FILL);
    }
    glDrawElementsInstanced(GL_TRIANGLES, m.index_count, GL_UNSIGNED_INT, nullptr, b.count);
    ++draw_calls_;
  }
  // Puts back the state that the last batch may have left on, so later drawing and clearing do not
  // inherit it.
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

void GlDevice::DrawUi(int width, int height, const std::vector<UiVertex>& vertices, const std::vector<UiBatch>& batches) {
  if (vertices.empty()) return;
  glUseProgram(ui_program_);
  glUniform2f(ui_u_.screen, static_cast<float>(width), static_cast<float>(height));
  glUniform1i(ui_u_.tex, 0);
  glBindVertexArray(ui_vao_);
  glBindBuffer(GL_ARRAY_BUFFER, ui_vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)), vertices.data(),
               GL_STREAM_DRAW);
  // UI order is the batch order alone, so depth plays no part, and with culling off a rect shows
  // whichever way its triangles wind.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0);
  glBindSampler(0, clamp_sampler_);
  for (const UiBatch& b : batches) {
    if (b.count <= 0) continue;
    glBindTexture(GL_TEXTURE_2D, TextureFor(b.texture));
    glDrawArrays(GL_TRIANGLES, b.first, b.count);
    ++draw_calls_;
  }
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

// Runs over the whole texture map and frees entries whose last outside owner is gone; the map
// holds only weak references, so it keeps no texture alive.
void GlDevice::EndFrame() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.source.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

// Reads the framebuffer that is bound now, so call it after drawing and before the buffers are
// swapped.
Texture GlDevice::ReadPixels(int width, int height) const {
  Texture out(width, height);
  std::vector<uint8_t> raw(out.pixels.size());
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  // GL rows start at the bottom; images start at the top.
  const size_t row = static_cast<size_t>(width) * 4;
  // With height 1080, output row 0 takes GL row 1079 and output row 1079 takes GL row 0.
  for (int y = 0; y < height; ++y)
    std::memcpy(out.pixels.data() + row * static_cast<size_t>(y), raw.data() + row * static_cast<size_t>(height - 1 - y), row);
  // Blending and clearing can leave any alpha in the buffer, which would make the saved image
  // see-through.
  for (size_t i = 3; i < out.pixels.size(); i += 4) out.pixels[i] = 255;
  return out;
}

}  // namespace heist
