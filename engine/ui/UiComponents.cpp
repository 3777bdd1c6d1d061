/*
 * Hands the concrete UI component types to the registry in one call; Graphic and Selectable,
 * having pure virtual methods, serve only as bases.
 */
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
  ComponentRegistry::Add<Dropdown, RectTransform, Canvas, Text, Button, RawImage, Image, CanvasGroup>();
}

}  // namespace heist
