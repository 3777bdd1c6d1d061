#pragma once
// A text file from the packaged resources (".json": map data and the like).
#include "engine/assets/Asset.h"

#include <string>

namespace heist {

class TextAsset : public Asset {
 public:
  std::string text;
};

}  // namespace heist
