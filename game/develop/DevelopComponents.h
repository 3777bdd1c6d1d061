#pragma once
// Registers the developer tools' components that templates and scene files
// name: the debug menu, the developer top, the play scene's holder of both
// and the collision check views.

namespace heist {

void RegisterDevelopComponents();

}  // namespace heist
