#pragma once

#include "engine/data/Assets.h"

namespace Vesk::Data {

/// A colour in a weighted pick.
class ColorWeighted {
public:
    ColorWeighted() = default;
    explicit ColorWeighted(int color, int weight = 1) : m_color(color), m_weight(weight) {}

    [[nodiscard]] int Color() const { return m_color; }
    [[nodiscard]] int Weight() const { return m_weight; }

    void Describe(Host::Fields& fields);

private:
    int m_color = 0;
    int m_weight = 1;
};

using ColorWeightedList = ListHolder<ColorWeighted>;

namespace Modifiers {

/// A colour that a level's fill and generators may give.
class StartPieceGenerationData {
public:
    StartPieceGenerationData() = default;
    StartPieceGenerationData(int color, int weight) : m_color(color), m_weight(weight) {}

    [[nodiscard]] int Color() const { return m_color; }
    [[nodiscard]] int Weight() const { return m_weight; }
    void SetWeight(int value) { m_weight = value; }

    void Describe(Host::Fields& fields);
    void OnLoaded();

private:
    /// Older assets carry it; it has no effect.
    float m_probability = 0;
    int m_color = 0;
    /// Where older assets keep the weight.
    float m_weightCached = 0;
    int m_weight = 0;
};

} // namespace Modifiers

} // namespace Vesk::Data
