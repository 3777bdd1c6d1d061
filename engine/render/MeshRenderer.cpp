#include "engine/render/MeshRenderer.h"

#include "engine/core/ComponentRegistry.h"

#include <fmt/format.h>

namespace heist {

HEIST_REGISTER_COMPONENT(MeshRenderer);

MeshKind MeshRenderer::meshKind() const {
  MeshKind k = MeshKind::Box;
  MeshKindFromName(mesh, k);
  return k;
}

void MeshRenderer::LoadFields(JsonFields& f) {
  f.Field("mesh", mesh);
  MeshKind unused;
  if (!MeshKindFromName(mesh, unused)) f.Fail(fmt::format("field 'mesh': unknown mesh '{}'", mesh));
  f.Field("color", color);
  f.Field("texture", texture);
  f.Field("tiling", tiling);
  f.Field("lit", lit);
  f.Field("blend", blend);
  f.Field("sorting", sorting);
  f.Field("sector_angle", sector_angle);
  f.Field("sector_radius", sector_radius);
}

}  // namespace heist
