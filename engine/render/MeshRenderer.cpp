/*
 * Binds a renderer's prefab fields and turns its mesh name into a MeshKind, reporting an unknown
 * name at load.
 */
#include "engine/render/MeshRenderer.h"

#include <fmt/format.h>

namespace heist {

MeshKind MeshRenderer::meshKind() const {
  // Box survives a failed lookup, since MeshKindFromName writes `k` only on a match.
  MeshKind k = MeshKind::Box;
  MeshKindFromName(mesh, k);
  return k;
}

// A clone shows the same run-time texture as its template.
const FieldList& MeshRenderer::Fields() {
  static const FieldList fields("mesh", &MeshRenderer::mesh, "color", &MeshRenderer::color, "texture",
                                &MeshRenderer::texture, "tiling", &MeshRenderer::tiling, "lit", &MeshRenderer::lit,
                                "blend", &MeshRenderer::blend, "sorting", &MeshRenderer::sorting, "sector_angle",
                                &MeshRenderer::sector_angle, "sector_radius", &MeshRenderer::sector_radius,
                                &MeshRenderer::runtime_texture_);
  return fields;
}

void MeshRenderer::OnFieldsLoaded(JsonFields& f) {
  // Only the lookup's result matters here; this stays unset on a miss and is not read.
  MeshKind unused;
  if (!MeshKindFromName(mesh, unused)) f.Fail(fmt::format("field 'mesh': unknown mesh '{}'", mesh));
}

}  // namespace heist
