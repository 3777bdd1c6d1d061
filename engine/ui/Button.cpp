#include "engine/ui/Button.h"

namespace heist {

}  // namespace heist
