/*
 * Stages the merging of two specials into one combined piece. OnCombineSpecials lets the board
 * begin the combination and gets back a callback that resolves it. It then starts one Slide for
 * each piece and hands the callback to the target's, so the end of that move triggers the
 * resolution. A particle effect between the two cells runs beside this as a visual routine, and
 * nothing here waits for it.
 */
#include "engine/effects/pieces/CombineSpecials.h"

#include "engine/board/Board.h"
#include "engine/board/IPiece.h"
#include "engine/board/ISlot.h"
#include "engine/view/IBoardView.h"
#include "engine/view/ITransform.h"
#include "host/assets/Fields.h"
#include "host/render/ParticleSystem.h"

namespace Vesk::Data::Piece::Behaviour {

namespace {

/// From the target's centre to the side that faces the origin.
Host::Vector2 HalfwayBack(const ISlot& origin, const ISlot& target, const Board& board) {
    // An origin at (2, 5) and a target at (3, 5) give a side of (-1, 0), so cells 100 wide give an
    // offset of (-50, 0). When x differs, y is dropped.
    const Vector2Int side = glm::sign(origin.Coords() - target.Coords());
    const Host::Vector2 cell = board.View() != nullptr ? board.View()->SlotSize() : Host::Vector2(0.0f);
    return 0.5f * cell * Host::Vector2(side.x, side.x != 0 ? 0 : side.y);
}

Support::Coroutine AnimateView(ViewRef view) {
    if (const Host::Ref<Host::ParticleSystem> particles = view->GetComponentInChildren<Host::ParticleSystem>()) {
        particles->Play();
        // The system can go away during a yield, so the reference is tested again before each use.
        while (particles && particles->IsPlaying()) {
            co_yield {};
        }
    }
    if (view) {
        view->Dispose();
    }
}

} // namespace

bool CombineSpecials::OnCombineSpecials(Board& board, ISlot& origin, ISlot& target, IPiece& combinedPiece) const {
    // Both pieces are held, and their colours read, before the board gets the slots to begin the
    // combination.
    const auto moved = Support::Shared(origin.GetPiece());
    const auto partner = Support::Shared(target.GetPiece());
    const std::optional<int> movedColor = ColorIndexOf(moved.get());
    const std::optional<int> partnerColor = ColorIndexOf(partner.get());
    // The colours count only as a pair: if either piece has none, both slides use index 0.
    const bool areColored = movedColor && partnerColor;

    const Host::Vector2 viewOffset = m_centerPieceView ? HalfwayBack(origin, target, board) : Host::Vector2(0.0f);
    Callback resolve = board.BeginCombination(origin, target, combinedPiece, viewOffset);
    m_origin.Start(moved, areColored ? *movedColor : 0, board, nullptr);
    m_target.Start(partner, areColored ? *partnerColor : 0, board, std::move(resolve));
    SpawnTemplate(board, origin, target);
    return true;
}

void CombineSpecials::Slide::Start(std::shared_ptr<IPiece> piece, int colorIndex, Board& board,
                                   Callback arrived) const {
    // The move and the animations start together, but `arrived` belongs to the move alone.
    piece->MoveToCombine(positionEasing, scaleEasing, duration, std::move(arrived));
    board.RunVisualRoutine(PlayOnPiece(animations, piece, colorIndex, board));
}

void CombineSpecials::SpawnTemplate(Board& board, const ISlot& origin, const ISlot& target) const {
    const bool isHorizontal = origin.Coords().x != target.Coords().x;
    const TemplateRef& effect = isHorizontal ? m_horizontalAnimationTemplate : m_verticalAnimationTemplate;
    if (!effect || origin == target || !origin.View() || !target.View()) {
        return;
    }
    const Host::Vector3 from = origin.View()->LocalPosition();
    const Host::Vector3 middle = (from + target.View()->LocalPosition()) / 2.0f;
    const ViewRef view = board.View()->GetBoard()->AddChild(effect.Get());
    // The effect is centred along the swap and keeps the origin's other coordinate. Cells at x 100
    // and 200 put it at x 150, at the origin's height.
    view->SetLocalPosition(isHorizontal ? Host::Vector3(middle.x, from.y, 0) : Host::Vector3(from.x, middle.y, 0));
    board.RunVisualRoutine(AnimateView(view));
}

void CombineSpecials::Describe(Host::Fields& fields) {
    fields("m_originPositionEasing", m_origin.positionEasing);
    fields("m_originScaleEasing", m_origin.scaleEasing);
    fields("m_originDuration", m_origin.duration);
    fields("m_originAnimations", m_origin.animations);
    fields("m_targetPositionEasing", m_target.positionEasing);
    fields("m_targetScaleEasing", m_target.scaleEasing);
    fields("m_targetDuration", m_target.duration);
    fields("m_targetAnimations", m_target.animations);
    fields("m_horizontalAnimationTemplate", m_horizontalAnimationTemplate);
    fields("m_verticalAnimationTemplate", m_verticalAnimationTemplate);
    fields("m_centerPieceView", m_centerPieceView);
}

} // namespace Vesk::Data::Piece::Behaviour
