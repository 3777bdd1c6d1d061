#include "engine/ui/Button.h"

#include "engine/core/ComponentRegistry.h"

namespace heist {

HEIST_REGISTER_COMPONENT(Button);

}  // namespace heist
