/*
 * Fills a board from level data. FillBoard keeps its arguments in members that the other methods
 * read, places modifiers, pieces and blockers, colours the sets, and ends in the subclass's
 * InitializeColors. The protected helpers give subclasses random colouring and the search for a
 * possible move, so they work only once FillBoard has set those members. The draws made here take
 * the board's generator, so their number and order affect the board that a seed yields.
 */
#include "engine/matching/BoardInitializerBase.h"

#include "engine/board/BigPiece.h"
#include "engine/board/Blocker.h"
#include "engine/board/Board.h"
#include "engine/board/Extensions.h"
#include "engine/board/Piece.h"
#include "engine/data/LevelData.h"
#include "engine/data/SettingsData.h"
#include "engine/matching/Groups.h"
#include "host/Console.h"
#include "support/Algorithms.h"

#include <fmt/format.h>

namespace Vesk {

using Matches::AvailableMatches;

namespace {

// Depths 0 to 5 run and depth 6 fails at once, so at most six calls nest. Each level may go on to
// every straight neighbour and then retry, so the work climbs steeply with this number.
constexpr int kMaxRecoloringDepth = 5;

void Warn(std::string_view what, const ISlot& slot) {
    Host::LogWarning(fmt::format("Couldn't initialize {} on ({}, {})", what, slot.Coords().x, slot.Coords().y));
}

void PlacePiece(Board& board, ISlot& slot, const Data::Piece::PieceData& data) {
    if (data.Type()->BigPiece()) {
        std::make_shared<BigPieceMaster>(board, data.Type(), data.Size())->AddToSlot(slot);
        slot.SetIsFixed(true);
    } else {
        std::make_shared<Piece>(board, data.Type(), data.Color())->AddToSlot(slot);
        // Fixed cells are passed over by random colouring and recolouring. A piece with no colour
        // but colour set 2 is fixed while still uncoloured, since InitializeColorSets supplies its
        // colour later; with colour set -1 it is left to chance.
        slot.SetIsFixed(data.Color() != kNoColor || data.ColorSet() != -1);
    }
}

/// The level's colours in random order, repeated until there is one for each colour of the settings.
std::vector<int> DrawSetColors(Board& board) {
    std::vector<int> colors;
    for (const auto& entry : board.GetLevelData().AvailablePieces()) {
        colors.push_back(entry.Color());
    }
    Utils::Extensions::OrderByRandomKey(colors, board.GetRandomGenerator());
    // Three colours shuffled to C, A, B become C, A, B, C, A when the settings have five. The test
    // for an empty list keeps a level without colours from reading colors[0].
    for (std::size_t i = 0; !colors.empty() && colors.size() < board.GetSettingsData().PieceColors().size(); ++i) {
        colors.push_back(colors[i]);
    }
    return colors;
}

} // namespace

void BoardInitializerBase::FillBoard(Board& board, BoardModel& boardModel, const Data::LevelData& levelData,
                                     Matches::IColorValidator& colorValidator) {
    m_board = &board;
    m_boardModel = &boardModel;
    m_levelData = &levelData;
    m_colorValidator = &colorValidator;

    // Colour sets come after the preplaced pieces because they leave out cells that hold a big
    // piece. Random colours come last because they look for pieces that still lack one.
    InitializeModifiers();
    Groups::InitializeBlockers(board);
    InitializePreplacedPieces();
    InitializeBlockers();
    InitializeColorSets();
    Groups::InitializeBigPieces(board);
    Groups::InitializePieces(board, colorValidator);
    Groups::InitializeModifiers(board);
    InitializeColors();
}

int BoardInitializerBase::StageCount() const {
    return Support::Count(m_levelData->Stages());
}

// The entry is dereferenced unchecked, so the level data must have one for the cell's coordinates.
const Data::SlotData& BoardInitializerBase::EntryOf(const ISlot& slot) const {
    return *m_levelData->GetSlot(slot.Coords().x, slot.Coords().y);
}

// What the level places

void BoardInitializerBase::InitializeModifiers() {
    for (ISlot* slot : m_boardModel->SlotsInRowOrder()) {
        for (const auto& placement : EntryOf(*slot).Modifiers()) {
            if (placement && placement->Type() != nullptr) {
                PlaceModifier(*m_board, *slot, *placement);
            }
        }
    }
}

void BoardInitializerBase::InitializePreplacedPieces() {
    for (ISlot* slot : m_boardModel->Slots()) {
        const Data::SlotData& entry = EntryOf(*slot);
        if (entry.GetPiece() != nullptr && entry.GetPiece()->Type() != nullptr) {
            PlacePiece(*m_board, *slot, *entry.GetPiece());
        }
        // This applies to cells without a placed piece too, so it stays outside the condition.
        slot->SetDisablePreGameBoosters(entry.DisablePreGameBoosters());
    }
}

void BoardInitializerBase::InitializeBlockers() {
    for (ISlot* slot : m_boardModel->Slots()) {
        for (const auto& placement : EntryOf(*slot).Blockers()) {
            if (placement.Type() != nullptr) {
                Blocker::Create(placement, *m_board)->AddToSlot(*slot);
            }
        }
    }
}

void BoardInitializerBase::InitializeColorSets() {
    std::vector<int> colors = DrawSetColors(*m_board);
    // The count is taken before the loop because AssignColorSetToSlots removes a colour from the
    // list. Measured against the shrinking list, six colours would serve only sets 0 to 2: after
    // three sets, three colours remain and 3 < 3 ends the loop.
    for (int set = 0, count = Support::Count(colors); set < count; ++set) {
        SlotList slots;
        for (const Vector2Int& coords : m_levelData->GetCoordsWithColorSet(set)) {
            if (ISlot* slot = m_board->GetSlot(coords);
                slot->GetPiece() == nullptr || !slot->GetPiece()->IsBigPiece()) {
                slots.push_back(slot);
            }
        }
        if (!slots.empty()) {
            AssignColorSetToSlots(slots, colors);
        }
    }
}

// Random colours

void BoardInitializerBase::InitializeRandomPieces(bool forceNoMatch) {
    for (ISlot* slot : m_boardModel->Slots()) {
        const Data::SlotData& entry = EntryOf(*slot);
        const auto* type = entry.GetPiece() != nullptr ? entry.GetPiece()->Type() : nullptr;
        // This is read when the cell's turn comes, since InitializeValidColor may already have
        // coloured it as a neighbour of an earlier cell. It then keeps that colour.
        const bool lacksColor = slot->GetPiece() != nullptr && slot->GetPiece()->Color() == kNoColor;
        if (!slot->IsFixed() && entry.ForceNoMatch() == forceNoMatch && lacksColor && type != nullptr &&
            type->Colored()) {
            InitializeRandomPiece(*slot, forceNoMatch);
        }
    }
}

// Each fallback asks less than the one before: a colour that allows no match, then the subclass's
// choice, then any colour of the level. If the level has none, the piece stays uncoloured and an
// error is logged.
void BoardInitializerBase::InitializeRandomPiece(ISlot& slot, bool forceNoMatch) {
    if (forceNoMatch) {
        if (InitializeValidColor(slot, AvailableMatches::Forbid)) {
            return;
        }
        Warn("force no match", slot);
    }
    if (InitializeRandomColor(slot)) {
        return;
    }
    Warn("random color", slot);
    if (!InitializeAnyColor(slot)) {
        Host::LogError("Please activate at least one color on level");
    }
}

// Recolours a neighbour when no colour fits the cell itself, then tries the cell again one level
// deeper. Nothing is rolled back: a neighbour keeps its new colour even when the retry fails, and
// the next direction starts from that changed board.
bool BoardInitializerBase::InitializeValidColor(ISlot& slot, AvailableMatches mode, int depth) {
    if (depth > kMaxRecoloringDepth) {
        return false;
    }
    if (const int color = m_colorValidator->FindValidColor(slot, mode); color != kNoColor) {
        m_board->ChangePieceColor(slot, color);
        return true;
    }
    return std::ranges::any_of(kStraightDirections, [&](Direction direction) {
        ISlot* neighbor = slot.GetNeighbor(direction);
        // The neighbour must come first: the retry makes sense only once something around the cell
        // has changed, and && skips it otherwise.
        return neighbor != nullptr && !neighbor->IsFixed() && InitializeValidColor(*neighbor, mode, depth + 1) &&
               InitializeValidColor(slot, mode, depth + 1);
    });
}

bool BoardInitializerBase::InitializeAnyColor(ISlot& slot) {
    const auto& colors = m_levelData->AvailablePieces();
    if (colors.empty()) {
        return false;
    }
    RandomGenerator& random = m_board->GetRandomGenerator();
    const int weighted = Utils::Extensions::Next(colors, random);
    // When none of the colours has any weight, they are equally likely.
    m_board->ChangePieceColor(slot, colors[weighted >= 0 ? weighted : random.Next(Support::Count(colors))].Color());
    return true;
}

// A possible move

bool BoardInitializerBase::StageHasMove(int stageIndex) {
    // The stage stays active after the call, so a caller that tests several must activate the one
    // it wants at the end.
    m_board->InitializeActiveSlots(stageIndex);
    return m_board->AvailableMatchFinder().HasAvailableMatches(false);
}

SlotList BoardInitializerBase::ShuffledCandidates() const {
    // This is a copy, so filtering and shuffling leave the order of the model's own cells alone.
    SlotList candidates = m_boardModel->Slots();
    std::erase_if(candidates, [this](const ISlot* slot) {
        return slot->IsFixed() || EntryOf(*slot).ForceNoMatch() || !slot->CanBeMatched();
    });
    Utils::Extensions::Shuffle(candidates, m_board->GetRandomGenerator());
    return candidates;
}

// Tries this cell alone and, unlike InitializeValidColor, leaves its neighbours as they are, so a
// false result means that no piece was recoloured here.
bool BoardInitializerBase::RecolorForMove(ISlot& slot) {
    const int color = m_colorValidator->FindValidColor(slot, AvailableMatches::Force);
    if (color != kNoColor) {
        m_board->ChangePieceColor(slot, color);
    }
    return color != kNoColor;
}

} // namespace Vesk
