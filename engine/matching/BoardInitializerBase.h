#pragma once

#include "engine/board/BoardStrategies.h"

namespace Vesk {

/// The steps of a fill that both variants share. Their order, and every draw, is part of what a seed means.
class BoardInitializerBase : public IBoardInitializer {
public:
    void FillBoard(Board& board, BoardModel& boardModel, const Data::LevelData& levelData,
                   Matches::IColorValidator& colorValidator) final;

protected:
    [[nodiscard]] Board& GetBoard() const { return *m_board; }
    [[nodiscard]] Matches::IColorValidator& Validator() const { return *m_colorValidator; }
    [[nodiscard]] int StageCount() const;
    [[nodiscard]] const Data::SlotData& EntryOf(const ISlot& slot) const;

    /// Colours the pieces that are left to chance, in the cells whose `ForceNoMatch` is as given.
    void InitializeRandomPieces(bool forceNoMatch);
    /// Gives the cell a valid colour, if need be by recolouring its surroundings.
    bool InitializeValidColor(ISlot& slot, Matches::AvailableMatches mode, int depth = 0);
    /// Asks no validator. False when the level has no colours.
    bool InitializeAnyColor(ISlot& slot);

    /// Makes the stage's cells the active ones, to tell whether they offer a move.
    bool StageHasMove(int stageIndex);
    /// The cells that may be recoloured to make a move, in random order.
    [[nodiscard]] SlotList ShuffledCandidates() const;
    bool RecolorForMove(ISlot& slot);

private:
    /// Gives all cells of a set one of the colours, and takes that out of the list.
    virtual void AssignColorSetToSlots(const SlotList& slots, std::vector<int>& colors) = 0;
    /// Colours an ordinary cell; false when it cannot.
    virtual bool InitializeRandomColor(ISlot& slot) = 0;
    /// The last steps: the random colours, and a possible move.
    virtual void InitializeColors() = 0;

    void InitializeModifiers();
    void InitializePreplacedPieces();
    void InitializeBlockers();
    void InitializeColorSets();
    void InitializeRandomPiece(ISlot& slot, bool forceNoMatch);

    Board* m_board = nullptr;
    BoardModel* m_boardModel = nullptr;
    const Data::LevelData* m_levelData = nullptr;
    Matches::IColorValidator* m_colorValidator = nullptr;
};

} // namespace Vesk
