/*
 * Applies one wave's push, scaling and tilt to the view of one piece. The constructor decides
 * whether the piece takes part, and works out the full changes from the origin and the force.
 * Push, Scale and Tilt then bring the view to a share of those: they compare the share with what
 * this wave has applied so far, add the difference and record it. They use the view unchecked, so
 * IsAvailable has to hold before a call.
 */
#include "engine/view/animation/PieceOnAreaInfo.h"

#include "engine/board/IPiece.h"
#include "engine/board/ISlot.h"
#include "engine/view/ViewTransform.h"
#include "engine/view/animation/TransformAnimations.h"

namespace Vesk::Data::Piece {
namespace {

/// What is beyond a limit already is neither moved further nor pulled back.
float GetNextValue(float current, float step, float low, float high) {
    // A step that crosses a limit is cut to end on it: from 2 by 5 with a high of 6 gives 4. From
    // 8, a step of -1 gives 0, but one of -3 ends inside and is returned whole.
    if (current + step < low) {
        return current < low ? 0 : low - current;
    }
    if (current + step > high) {
        return current > high ? 0 : high - current;
    }
    return step;
}

} // namespace

PieceOnAreaInfo::PieceOnAreaInfo(const ISlot& slot, Vector2Int forceOrigin, float force)
    : m_piece(Support::Shared(slot.GetPiece())), m_view(m_piece ? m_piece->View() : nullptr), m_coords(slot.Coords()) {
    m_isAvailable = m_view && slot.CanActivatePiece(slot.Blockers()) && slot.CanActivatePiece(m_piece->Blockers());
    if (m_isAvailable) {
        UpdateCanDisplace();
        SetForceOrigin(forceOrigin);
        SetForce(force);
    }
}

bool PieceOnAreaInfo::IsAvailable() const {
    // A view that the piece has given back may be another piece's by now.
    return m_isAvailable && m_view && m_piece->View() == m_view;
}

void PieceOnAreaInfo::SetForceOrigin(Vector2Int coords) {
    const Vector2Int offset = m_coords - coords;
    m_distance = std::abs(offset.x) + std::abs(offset.y);
    m_direction = Host::Normalized(Host::Vector2(offset));
}

// Reads m_direction, so after a change of origin the push and the tilt stay as they were until
// this is called again. A force of 0.9 gives a full scale change of 0.1, and one above 1 shrinks
// the view.
void PieceOnAreaInfo::SetForce(float force) {
    m_force = force;
    m_positionDiffMax = {m_direction * force, 0};
    m_scaleDiffMax = Host::Vector3(1 - force);
    const float angle = Host::SignedAngle({0, 1, 0}, {m_direction, 0}, {0, 0, 1});
    m_rotationDisplaced = Host::FromEuler({0, 0, GetFinalAngle(angle) * force});
}

// 60 degrees lies 15 into sector 1, which is odd, and gives -15. -60 becomes 300, which lies 30
// into sector 6, and gives 30.
float PieceOnAreaInfo::GetFinalAngle(float degrees) {
    constexpr float kSector = 45;
    // Rounding must not tip a diagonal into the far end of the sector before it.
    constexpr float kTolerance = 1e-3f;
    const float angle = degrees < 0 ? degrees + 360 : degrees;
    const float sector = std::floor((angle + kTolerance) / kSector);
    const float within = angle - sector * kSector;
    return std::fmod(sector, 2.0f) == 0 ? within : -within;
}

void PieceOnAreaInfo::UpdateCanDisplace() {
    m_canDisplace = m_canDisplace && !m_piece->IsMoving() && !m_piece->IsFalling() && !m_piece->IsBouncing();
}

void PieceOnAreaInfo::Push(float share, const Limits& limits) {
    if (m_canDisplace) {
        const Host::Vector3 position = m_view->LocalPosition();
        const Host::Vector3 step = GetDiffValue(share, position, m_positionDiffCurrent, m_positionDiffMax, limits);
        m_view->SetLocalPosition(position + step);
        // The shortened step is what counts as applied, so a later call still tries to make up
        // what a limit held back.
        m_positionDiffCurrent += step;
    }
}

void PieceOnAreaInfo::Scale(float share, const Limits& limits) {
    // Limits on scale count from 1: a high of 0.2 stops the view at 1.2. The zero z keeps its
    // depth scale unchanged.
    const Host::Vector3 scale = m_view->Scale();
    const Host::Vector3 step(
        Host::Vector2(GetDiffValue(share, scale - 1.0f, m_scaleDiffCurrent, m_scaleDiffMax, limits)), 0);
    m_view->SetScale(scale + step);
    m_scaleDiffCurrent += step;
}

void PieceOnAreaInfo::Tilt(float share) {
    TiltTo(Animation::BlendRotations({}, m_rotationDisplaced, share));
}

void PieceOnAreaInfo::TiltTo(Host::Quaternion rotation) {
    // Takes out this wave's last tilt and puts in the new one. Both turn about z, so they can be
    // swapped and the rest of the view's rotation survives.
    m_view->SetRotation(glm::inverse(m_rotationCurrent) * rotation * m_view->Rotation());
    m_rotationCurrent = rotation;
}

void PieceOnAreaInfo::Stop(bool resetValues) {
    if (IsAvailable() && resetValues) {
        if (auto* reset = m_view->GetComponent<View::ViewReset>()) {
            reset->ResetRecursively();
        } else {
            // Position and scale go to fixed rest values, whereas the rotation loses just this
            // wave's tilt.
            m_view->SetLocalPosition({});
            m_view->SetScale(Host::Vector3(1));
            m_positionDiffCurrent = m_scaleDiffCurrent = {};
            TiltTo({});
        }
    }
    m_isAvailable = false;
}

Host::Vector3 PieceOnAreaInfo::GetDiffValue(float share, Host::Vector3 current, Host::Vector3 currentDiff,
                                            Host::Vector3 fullDiff, const Limits& limits) {
    // With a full change of 0.4, a share of 0.5 and 0.05 applied, the step is 0.15. If the value
    // is at 0.1 and the high is 0.2, 0.1 of it remains. Depth has no limit.
    const Host::Vector3 step = fullDiff * share - currentDiff;
    return {GetNextValue(current.x, step.x, limits.low.x, limits.high.x),
            GetNextValue(current.y, step.y, limits.low.y, limits.high.y), step.z};
}

} // namespace Vesk::Data::Piece
