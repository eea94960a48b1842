#pragma once

#include "engine/data/GoalData.h"
#include "engine/data/StageData.h"
#include "support/Coroutine.h"

namespace Vesk {

/// Frames a box of cells by moving the board's view under the fixed camera. When a move ends, the cells of its box
/// that belong to the level's active stage become the active ones. Moves that overlap both drive the view.
class CameraMover final : public Support::Object {
public:
    using TrackType = Vesk::TrackType;
    using Box = Data::StageData::Boundary;

    /// The board has a view and a level.
    explicit CameraMover(Board& board) : m_board(board) {}

    /// The active stage follows a piece.
    [[nodiscard]] bool FollowCamera() const { return m_followCamera; }
    void SetFollowCamera(bool value) { m_followCamera = value; }
    [[nodiscard]] TrackType FollowType() const { return m_followType; }
    void SetFollowType(TrackType value) { m_followType = value; }
    [[nodiscard]] const Data::Piece::PieceTypeData* FollowPieceType() const { return m_followPieceType; }
    void SetFollowPieceType(const Data::Piece::PieceTypeData* value) { m_followPieceType = value; }

    /// Frames the whole stage, or the middle collector of one that follows a piece.
    void UpdateBoardPosition(const Data::StageData& stage, Callback callback, bool forceNoDuration, bool updateMask);
    /// Frames the followed piece. Without one it answers false, and never calls back.
    bool UpdateBoardPositionToPiece(const Data::StageData& activeStage, Callback callback);
    /// Frames the place where the stage's pieces come in.
    void UpdateBoardPositionToEntry(const Data::StageData& activeStage, Callback callback);
    /// Pans from the last stage back to the second.
    [[nodiscard]] Support::Coroutine ShowAllStages(Callback callback);
    void MoveBoardTo(Host::Vector3 target, float duration, Callback callback);

    /// As much of the stage around a cell as fits into `view` columns and rows.
    [[nodiscard]] static Box ComputeStageBoundariesFromSlot(const Data::StageData& stage, Vector2Int center,
                                                            Vector2Int view);

private:
    /// Travels from the stage's collector back to its generator.
    Support::Coroutine ShowFollowCameraStage(const Data::StageData& stage);
    Support::Coroutine MoveBoard(Box box, float duration, Callback callback, bool updateMask, bool useEasing);
    Support::Coroutine SlideTo(Host::Vector3 target, float duration, Callback callback);
    void FrameAround(const Data::StageData& stage, Vector2Int center, Callback callback);
    void UpdateMaskPosition(Box box, float duration);
    void ActivateSlotsIn(Box box);
    [[nodiscard]] const ISlot* FindFollowedSlot() const;
    [[nodiscard]] const ISlot* MiddleGenerator(const Data::StageData& stage) const;
    [[nodiscard]] float EasingDuration() const;

    Board& m_board;
    bool m_followCamera = false;
    TrackType m_followType = TrackType::Furthest;
    const Data::Piece::PieceTypeData* m_followPieceType = nullptr;
};

} // namespace Vesk
