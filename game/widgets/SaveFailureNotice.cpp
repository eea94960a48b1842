/*
 * Shows a banner while saving fails and keeps it clear of the board. A change in the save outcomes
 * calls `Follow`, which switches the banner on or off and places it; `LateUpdate` places it again,
 * since the board and the popups can change without that event. `Wanted` picks the placement: that
 * of `m_overPopups` while a popup is open, else what `OffTheBoard` finds, else the banner's own.
 * `Awake` has to store that own placement before the first `Place`, because `Take` overwrites the
 * rectangle.
 */
#include "game/widgets/SaveFailureNotice.h"

#include "framework/core/dependency/Services.h"
#include "framework/ui/controllers/UIViewController.h"
#include "game/core/GameManager.h"
#include "game/level/scene/BoardCells.h"
#include "host/assets/Fields.h"
#include "host/platform/SaveOutcomes.h"
#include "host/render/Camera.h"
#include "host/scene/SceneObject.h"
#include "host/scene/World.h"
#include "host/ui/Canvas.h"
#include "host/ui/RectTransform.h"

#include <algorithm>

namespace M3Core {
namespace {

/// The gap that the banner keeps from the board's cells, in its canvas's units.
constexpr float kBoardClearance = 12;
/// The least share of its own width or height to which the banner is shortened beside a board.
constexpr float kLeastShare = 0.6f;

/// Where a rectangle placed so lies in its parent's rectangle.
Host::Rect BoxIn(const Host::Rect& area, Host::Vector2 anchorMin, Host::Vector2 anchorMax, Host::Vector2 pivot,
                 Host::Vector2 position, Host::Vector2 sizeDelta) {
    const Host::Vector2 size = area.Size() * (anchorMax - anchorMin) + sizeDelta;
    const Host::Vector2 min = area.Min() + area.Size() * anchorMin + position - size * pivot;
    return Host::Rect::FromCorners(min, min + size);
}

bool Overlap(const Host::Rect& a, const Host::Rect& b) {
    // The comparisons are strict, so rectangles that only share an edge do not overlap.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

} // namespace

void SaveFailureNotice::Awake() {
    if (const Host::RectTransform* rect = m_banner ? Host::RectTransform::Of(*m_banner) : nullptr) {
        m_own = {rect->AnchorMin(), rect->AnchorMax(), rect->Pivot(), rect->AnchoredPosition(), rect->SizeDelta()};
    }
    m_changes = Host::GetSaveOutcomes().FailingChanged.Subscribe([this] { Follow(); });
    // Covers a failure that began before this object woke, which the subscription alone might not
    // report.
    Follow();
}

void SaveFailureNotice::Follow() {
    if (m_banner) {
        m_banner->SetActive(Host::GetSaveOutcomes().Failing());
        Place();
    }
}

void SaveFailureNotice::LateUpdate() {
    Place();
}

void SaveFailureNotice::Place() {
    if (!m_banner || !m_banner->ActiveSelf()) {
        return;
    }
    // The rectangle is written only when the placement differs, not on every frame.
    if (const Placement wanted = Wanted(); wanted != m_taken) {
        Take(wanted);
        m_taken = wanted;
    }
}

SaveFailureNotice::Placement SaveFailureNotice::Wanted() const {
    if (m_overPopups && APopupIsOpen()) {
        if (const Host::RectTransform* rect = Host::RectTransform::Of(*m_overPopups)) {
            return {rect->AnchorMin(), rect->AnchorMax(), rect->Pivot(), rect->AnchoredPosition(), rect->SizeDelta()};
        }
    }
    // No value means that the own place does not touch the board, that the board cannot be
    // measured, or that nothing better was found.
    return OffTheBoard().value_or(m_own);
}

std::optional<SaveFailureNotice::Placement> SaveFailureNotice::OffTheBoard() const {
    const auto cells = CellsInPlay(Orvane::Dependency::Services::Resolve<GameManager>().get());
    const Host::RectTransform* banner = Host::RectTransform::Of(*m_banner);
    const Host::RectTransform* parent = banner != nullptr ? Host::RectTransform::Of(banner->Parent()) : nullptr;
    const auto* canvas = Owner().GetComponentInParent<Host::Canvas>();
    const Host::Camera* boardCamera = Host::Camera::Main();
    if (!cells || !cells->shownBy || !cells->shownBy->ActiveInHierarchy() || parent == nullptr || canvas == nullptr ||
        boardCamera == nullptr) {
        return std::nullopt;
    }
    // Brings the layout up to date before the rectangles and corners below are read; they could
    // otherwise be those of an earlier layout.
    Host::Canvas::ForceUpdateCanvases();
    // The board and the HUD are drawn by the board's camera, the banner by its own canvas.
    const auto inParent = [&](Host::Vector3 world) {
        // From the world to screen pixels through one camera, then into the units of the banner's
        // parent through the other, so that board, bars and banner can be compared.
        return parent->ScreenToLocalPoint(Host::Vector2(boardCamera->WorldToScreenPoint(world)), canvas->EventCamera());
    };
    const auto low = inParent(cells->low);
    const auto high = inParent(cells->high);
    if (!low || !high) {
        return std::nullopt;
    }
    const Host::Rect area = parent->GetRect();
    // The projected corners may come out in either order, so they are sorted before the clearance
    // widens the box.
    const Host::Rect board =
        Host::Rect::FromCorners(glm::min(*low, *high) - kBoardClearance, glm::max(*low, *high) + kBoardClearance);
    // Measured from the stored placement, not the current one. A banner that had already moved
    // away would otherwise no longer overlap, go back, overlap again and so jump to and fro.
    const Host::Rect own = BoxIn(area, m_own.anchorMin, m_own.anchorMax, m_own.pivot, m_own.position, m_own.size);
    if (!Overlap(own, board)) {
        return std::nullopt;
    }

    // The room between the HUD's bars.
    float roomBottom = area.y;
    float roomTop = area.y + area.height;
    const auto barCorner = [&](const char* path, int corner) -> std::optional<float> {
        const Host::Transform* bar = cells->shownBy->GetTransform().Find(path);
        const Host::RectTransform* rect = bar != nullptr ? Host::RectTransform::Of(bar->Owner()) : nullptr;
        const auto point = rect != nullptr ? inParent(rect->WorldCorners()[corner]) : std::nullopt;
        return point ? std::optional(point->y) : std::nullopt;
    };
    // A bar that is not found leaves that side of the room at the parent's edge, and a bar that
    // lies outside the parent cannot widen the room.
    roomTop = std::min(roomTop, barCorner("Safe/Top", 0).value_or(roomTop));
    roomBottom = std::max(roomBottom, barCorner("Safe/Bottom", 1).value_or(roomBottom));

    const Host::Vector2 size = own.Size();
    const float above = roomTop - board.y - board.height;
    const float below = board.y - roomBottom;
    const float beside = std::max(board.x - area.x, area.x + area.width - board.x - board.width);
    const auto box = [&](Host::Rect rect) {
        // With anchors and pivot at zero, the position is the offset from the parent's minimum
        // corner and the size is absolute.
        return Placement{{0, 0}, {0, 0}, {0, 0}, rect.Min() - area.Min(), rect.Size()};
    };
    // Centres the banner between the two heights and cuts it to fit. For a band from 100 to 180
    // and a banner 50 high, the bottom is (100 + 180 - 50) / 2 = 115.
    const auto inBand = [&](float bottom, float top) {
        const float height = std::min(size.y, top - bottom);
        return box({own.x, (bottom + top - height) / 2, size.x, height});
    };
    // The order is one of preference: full size below the board, full size above it, narrower at
    // its side, and last a lower banner in the larger band.
    if (below >= size.y) {
        return inBand(roomBottom, board.y);
    }
    if (above >= size.y) {
        return inBand(board.y + board.height, roomTop);
    }
    if (beside >= kLeastShare * size.x) {
        // Narrower, so its words take more lines: as tall as the room allows.
        const float width = std::min(size.x, beside);
        // Keeps the banner's area where the room allows: 400 x 50 squeezed to a width of 250
        // becomes 80 high.
        const float height = std::min(roomTop - roomBottom, size.y * size.x / width);
        const bool left = board.x - area.x >= area.x + area.width - board.x - board.width;
        const float x =
            left ? (area.x + board.x - width) / 2 : (board.x + board.width + area.x + area.width - width) / 2;
        return box({x, roomTop - height, width, height});
    }
    // A banner 50 high accepts a band of 30 or more, and `inBand` cuts it to that height.
    if (std::max(above, below) >= kLeastShare * size.y) {
        return below >= above ? inBand(roomBottom, board.y) : inBand(board.y + board.height, roomTop);
    }
    // No room beside the board: the bottom edge, over the boosters rather than over the cells.
    if (const Host::RectTransform* rect = m_overPopups ? Host::RectTransform::Of(*m_overPopups) : nullptr) {
        return Placement{rect->AnchorMin(), rect->AnchorMax(), rect->Pivot(), rect->AnchoredPosition(),
                         rect->SizeDelta()};
    }
    return std::nullopt;
}

bool SaveFailureNotice::APopupIsOpen() {
    return std::ranges::any_of(
        Host::GetWorld().FindAll<Orvane::GUIControl::UIViewController>(), [](const auto* controller) {
            // Parent controllers, such as the stacks, only hold others and do not count; nor do
            // full-screen controllers or disabled ones.
            return !controller->IsFullScreen && controller->IsActiveAndEnabled() &&
                   dynamic_cast<const Orvane::GUIControl::UIParentController*>(controller) == nullptr;
        });
}

// All the values are written together, so nothing of the previous placement remains.
void SaveFailureNotice::Take(const Placement& place) {
    if (Host::RectTransform* rect = Host::RectTransform::Of(*m_banner)) {
        rect->SetAnchors(place.anchorMin, place.anchorMax);
        rect->SetPivot(place.pivot);
        rect->SetAnchoredPosition(place.position);
        rect->SetSizeDelta(place.size);
    }
}

void SaveFailureNotice::Describe(Host::Fields& fields) {
    fields("banner", m_banner);
    fields("overPopups", m_overPopups);
}

} // namespace M3Core
