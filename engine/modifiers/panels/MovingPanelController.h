#pragma once

#include "engine/modifiers/CellArea.h"
#include "engine/modifiers/panels/MovingPanelArrangement.h"
#include "support/Coroutine.h"

#include <map>

namespace Vesk::Modifiers {

/// Moves the platforms of a board with all that stands on them, and keeps the rest of their paths filled with gap
/// blockers. While one moves, nothing falls anywhere and the player cannot act.
class MovingPanelController {
public:
    explicit MovingPanelController(Board& board);

    /// A path is built when the last of the nodes that the level places for it arrives.
    void AddPathNode(std::shared_ptr<const MovingPanelPathNode> node);
    /// Takes the place of an earlier platform on that path.
    void AddPlatform(std::shared_ptr<MovingPanelPlatform> platform);
    /// Fills the gaps and arms the platforms; one that could not travel is reported and stays still.
    /// Call it once, when the board has its view.
    void InitializeMovingPanels();
    /// Moves an armed platform to its next stop, or with `FullPath` from stop to stop to the end of its path.
    void MoveIssued(MovingPanelPlatform& platform, Callback callback);
    /// Empty for an unknown path.
    [[nodiscard]] std::vector<Host::Vector2> GetPathVertices(int dataPanelId) const;
    void Dispose();

private:
    struct Move;
    struct RelocationInfo;
    using Arrangement = std::shared_ptr<MovingPanelArrangement>;

    void SetupData();
    MovingPanelArrangement& GetOrCreateArrangement(int panelID);
    [[nodiscard]] bool CanTravel(const MovingPanelArrangement& arrangement) const;
    void FillMovableArea(const MovingPanelArrangement& arrangement);
    void FillAreaGaps(CellArea area, const MovingPanelPlatform& platform);

    void BlockGravities();
    void RestoreGravities();
    void MovePlatformToNextNode(Arrangement arrangement, Callback callback);
    [[nodiscard]] std::vector<RelocationInfo> ExtractRelocationData(const MovingPanelArrangement& arrangement,
                                                                    Vector2Int nextSlotCoords) const;
    void CarryBlockers(const RelocationInfo& relocation, float duration, BlockerList& carried);
    void CarryPiece(const RelocationInfo& relocation, float duration, const std::shared_ptr<Move>& move);
    void OnCellArrived(const std::shared_ptr<Move>& move);
    Support::Coroutine OnMoveFinished(std::shared_ptr<Move> move);
    Support::Coroutine TravelOn(std::shared_ptr<Move> move);
    static Support::Coroutine LandPieces(std::shared_ptr<Move> move);

    Board& m_board;
    Support::OrderedMap<int, Arrangement> m_panels;
    std::map<int, int> m_nodesPerPath;
    /// What each cell blocked before the first of the current moves.
    std::vector<std::pair<ISlot*, Direction>> m_restoreGravities;
    int m_pendingPlatforms = 0;
};

} // namespace Vesk::Modifiers
