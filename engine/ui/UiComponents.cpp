#include "engine/ui/UiComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace heist {

void RegisterUiComponents() {
  ComponentRegistry::Add<Dropdown>();
  ComponentRegistry::Add<RectTransform>();
  ComponentRegistry::Add<Canvas>();
  ComponentRegistry::Add<Text>();
  ComponentRegistry::Add<Button>();
  ComponentRegistry::Add<RawImage>();
  ComponentRegistry::Add<Image>();
  ComponentRegistry::Add<CanvasGroup>();
}

}  // namespace heist
