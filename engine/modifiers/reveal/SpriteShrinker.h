#pragma once

#include "engine/modifiers/reveal/DynamicReveal.h"
#include "support/Coroutine.h"

#include <set>

namespace Vesk::Modifiers {

/// Pulls in the exposed end of a creature before it crawls away, segment by segment from the outside.
class SpriteShrinker {
public:
    /// The speed is the scale lost in each frame.
    SpriteShrinker(const DynamicReveal& owner, float shrinkSpeed);

    void AddSpriteToShrink(int index) { m_spritesToShrink.insert(index); }
    void RemoveSpriteToShrink(int index) { m_spritesToShrink.erase(index); }
    void ClearSpritesToShrink() { m_spritesToShrink.clear(); }

    /// `slots` is the body before the move.
    [[nodiscard]] Support::Coroutine ShrinkSprites(DynamicReveal::Path solution, SlotList slots);

private:
    /// From the end of the body to the bare segment that is nearest to `origin`. Forgets the bare segments.
    [[nodiscard]] std::vector<int> SortSpritesToShrink(Vector2Int origin, const SlotList& slots);
    /// The neighbour in the body that is nearer to `origin`.
    [[nodiscard]] static const ISlot& GetNextSlot(int index, Vector2Int origin, const SlotList& slots);
    static void ShrinkSprite(Direction direction, ViewRef view, float newScale);

    const DynamicReveal& m_owner;
    std::set<int> m_spritesToShrink;
    float m_shrinkSpeed;
};

} // namespace Vesk::Modifiers
