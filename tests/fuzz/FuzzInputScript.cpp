// Input scripts: every accepted script writes back as text that reads as
// the same script.
#include "FuzzSupport.h"
#include "engine/core/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace heist;
  fuzz::QuietLog();
  std::string error;
  auto script = InputScript::Parse(fuzz::Text(data, size), error);
  if (!script) {
    fuzz::Require(error.rfind("line ", 0) == 0, "a refused script names the line");
    return 0;
  }
  const std::string text = script->ToText();
  // The written text is compared with a second writing of itself, not with the input bytes, which
  // may be laid out differently.
  auto again = InputScript::Parse(text, error);
  fuzz::Require(again.has_value(), "a written script reads back");
  fuzz::Require(again->ToText() == text, "a written script reads back unchanged");
  Input input;
  // Capped at 64 frames so a script with a huge last frame cannot stall the run.
  for (long frame = 1; frame <= std::min(script->lastFrame(), 64L); ++frame) script->Apply(frame, input);
  return 0;
}
