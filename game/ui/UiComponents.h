#pragma once
// Registers the screen components with the component registry.

namespace heist {

void RegisterGameUiComponents();

}  // namespace heist
