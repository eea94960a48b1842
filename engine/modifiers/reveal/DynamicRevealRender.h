#pragma once

#include "engine/modifiers/BaseModifier.h"

namespace Vesk::Modifiers {

class DynamicReveal;

/// Draws a creature with one view for each segment. The first child of each view is the picture, which is turned.
class DynamicRevealRender final : public IMultipleViewsHandler {
public:
    explicit DynamicRevealRender(DynamicReveal& owner) : m_owner(owner) {}

    void AddViews() override;
    void RemoveAllViews() override;

private:
    void AddMiddle(ISlot& slot, const ISlot& previous, const ISlot& next);
    void AddSegment(ISlot& slot, int templateIndex, float angle);

    DynamicReveal& m_owner;
};

} // namespace Vesk::Modifiers
