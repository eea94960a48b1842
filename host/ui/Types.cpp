/*
 * Adds the UI's types to a registry in four groups: the rectangle with canvas and graphics,
 * layout, controls, and last the event system with its input module, raycaster and colliders.
 */
#include "host/ui/Types.h"

#include "host/assets/TypeRegistry.h"
#include "host/ui/Canvas.h"
#include "host/ui/Controls.h"
#include "host/ui/EventSystem.h"
#include "host/ui/ScrollRect.h"

namespace Host {

void RegisterUITypes(TypeRegistry& types) {
    types.Add<RectTransform, Canvas, CanvasGroup, Mask, Material, Graphic, Image, Text>();
    types.Add<LayoutElement, ContentSizeFitter, HorizontalLayoutGroup, VerticalLayoutGroup, GridLayoutGroup>();
    types.Add<Button, Toggle, Slider, InputField, ScrollRect>();
    types.Add<EventSystem, StandaloneInputModule, PhysicsRaycaster, BoxCollider, SphereCollider>();
}

} // namespace Host
