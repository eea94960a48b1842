#pragma once

#include "engine/view/IBoardView.h"

#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace Host {
class Canvas;
class RectTransform;
} // namespace Host

namespace Vesk::Data {
class BoardLabelingData;
} // namespace Vesk::Data

namespace Vesk::View {

/// Keeps a window in the background around the part of the board that is in play. It works in screen pixels: anchor
/// the rectangle to the lower left corner of its canvas. When the screen changes size, the window is measured again
/// and put at once around the cells it frames.
class MaskController final : public Host::Component {
public:
    /// Opens the window over the whole screen, until the level's last goal is met.
    void Initialize(Board& board, const IBoardView& view, const Data::BoardLabelingData& look);
    void Dispose() { m_completion.Reset(); }

    /// Fits the window to a range of cells. It has no room for a border on the `sides` beyond which the level goes on.
    [[nodiscard]] Support::Coroutine ResizeSides(std::vector<Direction> sides, int minX, int maxX, int minY, int maxY,
                                                 float duration);
    [[nodiscard]] Host::Vector2 GetMaskSize(int minX, int maxX, int minY, int maxY) const;
    [[nodiscard]] static bool IsInSights(Vector2Int coords, int minX, int maxX, int minY, int maxY);
    void HideMask();

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override { Dispose(); }
    void Describe(Host::Fields& fields) override;

private:
    /// The cells that the window frames, and the sides beyond which the level goes on.
    struct Frame {
        std::vector<Direction> sides;
        int minX, maxX, minY, maxY;
    };

    /// Takes the board's place and sizes on the screen as it is now.
    void Measure();
    /// Where the window goes for the last frame asked for, or over the whole screen before the first.
    [[nodiscard]] std::pair<Host::Vector2, Host::Vector2> Target() const;
    void Place(Host::Vector2 size, Host::Vector2 position);

    Host::Ref<Host::RectTransform> m_maskRect;
    Host::Ref<Host::Canvas> m_backgroundCanvas;
    Host::Ref<Host::Canvas> m_backgroundMaskCanvas;

    Support::Subscription m_completion;
    /// In world units, which a change of the screen's size leaves as they are.
    Host::Vector3 m_boardWorldPosition;
    Host::Vector2 m_slotWorldSize;
    float m_borderWorldSize = 0;
    std::optional<Frame> m_frame;
    /// The screen's size when the sizes below were measured; none before the board is known.
    std::optional<Host::Vector2> m_measuredFor;
    /// In cells.
    Vector2Int m_maxSize;
    Host::Vector2 m_slotSize;
    float m_borderSize = 0;
    Host::Vector2 m_boardPosition;
    Host::Vector2 m_currentSize;
    Host::Vector2 m_currentAnchoredPos;
};

} // namespace Vesk::View
