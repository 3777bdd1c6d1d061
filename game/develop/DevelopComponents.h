#pragma once
// Registers the developer tools' components that templates and scene files
// name: the debug menu and the developer top.

namespace heist {

void RegisterDevelopComponents();

}  // namespace heist
