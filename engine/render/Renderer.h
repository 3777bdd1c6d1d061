#pragma once
// Draws what the engine's scenes hold: every enabled camera by depth, each
// with every active MeshRenderer and SpriteRenderer (opaque first, then the
// blended ones back to front) and every ParticleEmitter (one batch each,
// farthest first, over the rest), then the UI its UI source hands over. Needs a
// current GL context; the frame drivers create one and call Render from
// the engine's render phase. The header has no GL include.
#include "engine/image/Texture.h"
#include "engine/render/TextRasterizer.h"
#include "engine/render/TextureLibrary.h"
#include "engine/render/UiDrawItem.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace heist {

class Engine;
class GlDevice;
struct MeshBatch;
struct MeshInstance;
struct UiVertex;
struct UiBatch;

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Fills the frame's UI items; the UI toolkit sits above the renderer, so
  // whoever wires the two together passes its collector in. None: no UI.
  using UiSource = std::function<void(Engine& engine, std::vector<UiDrawItem>& out)>;

  // Sets up the GL side; false with a log line when it cannot.
  bool Init();
  void SetUiSource(UiSource source) { ui_source_ = std::move(source); }

  // One whole frame into the current framebuffer of width x height pixels.
  void Render(Engine& engine, int width, int height);
  // The 3D part only, and the UI part only (tests draw their own lists).
  void RenderScene(Engine& engine, int width, int height);
  void RenderUi(const std::vector<UiDrawItem>& items, int width, int height);

  // The last frame drawn, first row at the top.
  Texture ReadPixels(int width, int height) const;
  // Writes it as a PNG; logs the outcome.
  bool SaveScreenshot(const std::string& path, int width, int height) const;

  int drawCallsLastFrame() const { return draw_calls_last_frame_; }
  TextRasterizer& text() { return text_; }
  TextureLibrary& textures() { return textures_; }

 private:
  void AddText(const UiDrawItem& item, std::vector<UiVertex>& verts, std::vector<UiBatch>& batches);

  std::unique_ptr<GlDevice> device_;
  TextRasterizer text_;
  TextureLibrary textures_;
  UiSource ui_source_;
  std::vector<UiDrawItem> ui_items_;
  int draw_calls_last_frame_ = 0;
  int draw_calls_ = 0;
};

}  // namespace heist
