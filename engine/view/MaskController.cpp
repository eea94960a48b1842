/*
 * Sizes and places a rectangle on a canvas so that it frames a range of board cells. `Initialize`
 * must come first: it stores the board's measures in world units, which `Measure` turns into
 * pixels. `Target` works out the size and position for the current frame, and `Place` writes them
 * to the rectangle. `ResizeSides` stores a new frame and glides towards it, while `LateUpdate`
 * measures again once the screen's size has changed.
 */
#include "engine/view/MaskController.h"

#include "engine/board/Board.h"
#include "engine/data/BoardData.h"
#include "engine/data/SettingsData.h"
#include "engine/events/MatchEvents.h"
#include "host/Clock.h"
#include "host/assets/Fields.h"
#include "host/render/Screen.h"
#include "host/render/SpriteRenderer.h"
#include "host/ui/Canvas.h"
#include "support/Algorithms.h"

namespace Vesk::View {
namespace {

Host::Vector2 SizeOnScreen(const Host::Camera* camera, Host::Vector2 size) {
    // Subtracting the origin's point leaves a pure size. If x = 0 falls on pixel 400 and x = 1 on
    // pixel 500, a width of 1 is 100 pixels.
    return Host::WorldToScreenPoint(camera, {size, 0}) - Host::WorldToScreenPoint(camera, {});
}

Host::Vector2 BorderSize(const Data::BoardLabelingData& look) {
    const Host::SceneObject* edge = look.GetInnerEdgeTemplate(Data::InnerEdges::InnerRight);
    const auto* renderer = edge != nullptr ? edge->GetComponent<Host::SpriteRenderer>() : nullptr;
    return renderer != nullptr && renderer->sprite ? renderer->sprite->Size() : Host::Vector2();
}

} // namespace

void MaskController::Awake() {
    for (const Host::Ref<Host::Canvas>& canvas : {m_backgroundCanvas, m_backgroundMaskCanvas}) {
        if (canvas) {
            canvas->SetWorldCamera(Host::Camera::Main());
        }
    }
}

void MaskController::Initialize(Board& board, const IBoardView& view, const Data::BoardLabelingData& look) {
    m_maxSize = {board.GetSettingsData().DefaultWidth(), board.GetSettingsData().DefaultHeight()};
    m_boardWorldPosition = view.GetBoard()->Position();
    m_slotWorldSize = view.SlotSize();
    m_borderWorldSize = BorderSize(look).x;
    // Forgets the frame of an earlier board, so that `Target` answers with the whole screen.
    // `Measure` has to run before `Target`, which reads the board's position in pixels.
    m_frame.reset();
    Measure();
    std::tie(m_currentSize, m_currentAnchoredPos) = Target();
    Place(m_currentSize, m_currentAnchoredPos);
    m_maskRect->SetLocalScale(view.GetBoard()->LossyScale());
    // `HideMask` may have switched the rectangle off at the end of an earlier level.
    m_maskRect->Owner().SetActive(true);
    m_completion = board.Events().Level.CompletedAllStages.Subscribe([this] { HideMask(); });
}

void MaskController::Measure() {
    const Host::Camera* camera = Host::Camera::Main();
    m_boardPosition = Host::WorldToScreenPoint(camera, m_boardWorldPosition);
    m_slotSize = SizeOnScreen(camera, m_slotWorldSize);
    m_borderSize = SizeOnScreen(camera, {m_borderWorldSize, 0}).x;
    m_measuredFor = Host::GetScreen().Size();
}

void MaskController::LateUpdate() {
    // The board's camera has followed the new size in its update, so the board's cells are where they will be drawn.
    if (m_measuredFor && *m_measuredFor != Host::GetScreen().Size()) {
        Measure();
        // During a `ResizeSides`, this makes the start of the glide equal to its target, so the
        // window stays at its final place for the remaining time.
        std::tie(m_currentSize, m_currentAnchoredPos) = Target();
        Place(m_currentSize, m_currentAnchoredPos);
    }
}

std::pair<Host::Vector2, Host::Vector2> MaskController::Target() const {
    if (!m_frame) {
        return {Host::GetScreen().Size(), m_boardPosition};
    }
    Host::Vector2 size = GetMaskSize(m_frame->minX, m_frame->maxX, m_frame->minY, m_frame->maxY);
    Host::Vector2 position = m_boardPosition;
    for (const Direction side : m_frame->sides) {
        if (Support::Contains(kStraightDirections, side)) {
            // With a border of 10 pixels and the side `Right`, the strip is (10, 0). The width
            // shrinks by 10 and the centre moves 5 to the left, so the left edge stays where it
            // was.
            const Host::Vector2 strip = Host::Vector2(AsVector2Int(side)) * m_borderSize;
            size -= glm::abs(strip);
            position -= strip / 2.0f;
        }
    }
    return {size, position};
}

Support::Coroutine MaskController::ResizeSides(std::vector<Direction> sides, int minX, int maxX, int minY, int maxY,
                                               float duration) {
    m_frame = Frame{std::move(sides), minX, maxX, minY, maxY};
    // The target is taken anew each frame, since a change of the screen's size moves it.
    for (float elapsed = 0; elapsed < duration;) {
        // The current size and position keep their starting values during the loop, which makes
        // the glide linear. A duration of zero skips the loop, and so the division, and goes
        // straight to the target.
        const float t = elapsed / duration;
        const auto [size, position] = Target();
        Place(Host::Lerp(m_currentSize, size, t), Host::Lerp(m_currentAnchoredPos, position, t));
        elapsed += Host::GetClock().DeltaTime();
        co_yield {};
    }
    std::tie(m_currentSize, m_currentAnchoredPos) = Target();
    Place(m_currentSize, m_currentAnchoredPos);
    co_yield {};
}

Host::Vector2 MaskController::GetMaskSize(int minX, int maxX, int minY, int maxY) const {
    // Both ends of a range count: columns 2 to 6 are five cells. With slots of 100 pixels and a
    // border of 10, the width is 520, unless the maximum allows fewer cells.
    const Vector2Int cells = glm::min(Vector2Int(maxX - minX + 1, maxY - minY + 1), m_maxSize);
    return Host::Vector2(cells) * m_slotSize + 2 * m_borderSize;
}

bool MaskController::IsInSights(Vector2Int coords, int minX, int maxX, int minY, int maxY) {
    return coords.x >= minX && coords.x <= maxX && coords.y >= minY && coords.y <= maxY;
}

void MaskController::HideMask() {
    m_maskRect->Owner().SetActive(false);
}

void MaskController::Place(Host::Vector2 size, Host::Vector2 position) {
    // Turns pixels into canvas units. At a scale factor of 2, a width of 520 pixels becomes 260.
    const float pixelsPerUnit = m_backgroundMaskCanvas ? m_backgroundMaskCanvas->ScaleFactor() : 1;
    m_maskRect->SetSizeDelta(size / pixelsPerUnit);
    m_maskRect->SetAnchoredPosition(position / pixelsPerUnit);
}

void MaskController::Describe(Host::Fields& fields) {
    fields("m_maskRect", m_maskRect);
    fields("m_backgroundCanvas", m_backgroundCanvas);
    fields("m_backgroundMaskCanvas", m_backgroundMaskCanvas);
}

} // namespace Vesk::View
