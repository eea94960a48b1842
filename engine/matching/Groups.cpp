/*
 * Places what a level assigns to its numbered groups of cells: blockers, big pieces, single pieces
 * and modifiers. Each of the four entry points walks the groups, wraps the cells of one in an
 * `Area` and places that group's entries there. Things that cover several cells go through
 * `PlaceWithRetries`, which has a placer `Fit` the copies and `Undo` them when an order fails; the
 * others take the first cells that accept them. Pieces mark their cells as fixed, which is how big
 * and single ones keep off each other. The orders are drawn from the board's generator, so the
 * sequence of draws is part of the result.
 */
#include "engine/matching/Groups.h"

#include "engine/board/BigPiece.h"
#include "engine/board/Blocker.h"
#include "engine/board/Board.h"
#include "engine/board/Extensions.h"
#include "engine/board/Piece.h"
#include "engine/data/LevelData.h"
#include "engine/modifiers/IModifier.h"
#include "support/Algorithms.h"

#include <algorithm>

namespace Vesk {

using Data::GroupBlockerData;
using Data::GroupModifierData;
using Data::GroupPieceData;
using Data::Blocker::BlockerData;
using Data::Modifiers::IResizableModifier;
using Data::Modifiers::IStretchableModifier;
using Data::Modifiers::ModifierData;
using Matches::AvailableMatches;

namespace {

// How many random orders a group gets for its entries of several cells before the fallback order
// decides.
constexpr int kBlockerAttempts = 20;
constexpr int kBigPieceAttempts = 10;
constexpr int kModifierAttempts = 20;

/// The cells of one group, in an order that each placement may draw anew.
class Area {
public:
    Area(Board& board, int group) : m_board(board) {
        for (const Vector2Int& coords : board.GetLevelData().GetCoordsWithGroup(group)) {
            m_slots.push_back(board.GetSlot(coords));
        }
    }

    [[nodiscard]] Board& GetBoard() const { return m_board; }
    [[nodiscard]] const SlotList& Slots() const { return m_slots; }
    void Reorder() { Utils::Extensions::OrderByRandomKey(m_slots, m_board.GetRandomGenerator()); }
    void Shuffle() { Utils::Extensions::Shuffle(m_slots, m_board.GetRandomGenerator()); }

    /// The cells that cover `size` from `origin` in steps of `step`, if all are the group's and free; else none.
    template <class IsFree>
    [[nodiscard]] SlotList Cover(const ISlot& origin, Vector2Int size, Vector2Int step, IsFree isFree) const {
        // The origin is the first cell listed. From (3, 5), a size of 2 by 2 and a step of (1, -1)
        // give (3, 5), (3, 4), (4, 5), (4, 4). One bad cell rejects the whole shape, and a size of
        // zero also answers none, so callers read an empty list as "does not fit".
        SlotList covered;
        for (int x = 0; x < size.x; ++x) {
            for (int y = 0; y < size.y; ++y) {
                ISlot* slot = m_board.GetSlot(origin.Coords() + Vector2Int(x, y) * step);
                // `isFree` is asked only about cells of the group, since the membership test comes
                // first.
                if (!Support::Contains(m_slots, slot) || !isFree(*slot)) {
                    return {};
                }
                covered.push_back(slot);
            }
        }
        return covered;
    }

    /// Rectangles grow to the right and downwards.
    template <class IsFree>
    [[nodiscard]] SlotList Rectangle(const ISlot& origin, Vector2Int size, IsFree isFree) const {
        return Cover(origin, size, {1, -1}, isFree);
    }

    template <class IsFree>
    [[nodiscard]] SlotList Line(const ISlot& origin, Direction direction, int length, IsFree isFree) const {
        // The length goes on the axis that the step moves along, and the sign of the step does the
        // turning: length 3 from (4, 2) with a step of (-1, 0) covers (4, 2), (3, 2) and (2, 2).
        const Vector2Int step = AsVector2Int(direction);
        return Cover(origin, step.x != 0 ? Vector2Int(length, 1) : Vector2Int(1, length), step, isFree);
    }

private:
    Board& m_board;
    SlotList m_slots;
};

template <class Visit>
void ForEachGroup(Board& board, Visit visit) {
    const auto& groups = board.GetLevelData().Groups();
    for (int index = 0; index < Support::Count(groups); ++index) {
        // The index is the group's number in the level. The area is a fresh one in the level's
        // order, so a visitor that takes it by value may reorder it freely.
        visit(groups[index], Area(board, index));
    }
}

/// The entries that pass the test and have something to place, in random order.
template <class Entry, class Test>
std::vector<const Entry*> Draw(Board& board, std::vector<const Entry*> entries, Test test) {
    // An entry with a count below 1 is dropped before the test sees it.
    std::erase_if(entries, [&](const Entry* entry) { return entry->Count() < 1 || !test(*entry); });
    Utils::Extensions::OrderByRandomKey(entries, board.GetRandomGenerator());
    return entries;
}

// Stops at the first copy that finds no room and leaves the earlier ones in place; taking them
// back is up to the caller.
template <class Entry, class Placer>
bool FitCopies(const Area& area, const Entry& entry, Placer& placer) {
    for (int copy = 0; copy < entry.Count(); ++copy) {
        if (!placer.Fit(area, entry)) {
            return false;
        }
    }
    return true;
}

/// Tries random orders until one takes every copy. If none does, the level's own order keeps whatever fits.
template <class Entry, class Placer>
void PlaceWithRetries(const Area& area, const std::vector<const Entry*>& entries, int attempts, Placer& placer) {
    // Only the copy is reordered, so that `area` still has its incoming order for the last pass.
    Area shuffled = area;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        shuffled.Reorder();
        // Stops at the first entry that cannot take all its copies. With no entries the first
        // attempt succeeds, after one reorder.
        if (std::ranges::all_of(entries, [&](const Entry* entry) { return FitCopies(shuffled, *entry, placer); })) {
            return;
        }
        // Takes back the whole attempt, including entries that fitted, so that their copies do not
        // block the next order.
        placer.Undo();
    }
    // An entry that runs out of room does not stop the ones after it, and nothing is undone: of
    // three copies with room for two, two stay.
    for (const Entry* entry : entries) {
        FitCopies(area, *entry, placer);
    }
}

// Blockers

bool Accepts(const Board& board, const ISlot& slot, const Board::BlockerType& type) {
    // A type that belongs to no set is refused, and so is a cell that already holds a blocker of
    // the same set. The second rule also makes the copies of one entry spread over different
    // cells.
    const BlockerSet* set = board.GetBlockerSetForType(type);
    const bool wouldDestroy =
        type.BlockContainPiece() && slot.PieceType() != nullptr && slot.PieceType()->Indestructible();
    return !wouldDestroy && set != nullptr && Board::GetBlockerInSlot(&slot, *set) == nullptr &&
           slot.CanHaveBlockerOfType(type);
}

// Takes the first cell that accepts the blocker, so the random choice lies in the order of the
// area. It has no `Undo` and therefore cannot go through `PlaceWithRetries`.
struct RegularBlockers {
    static bool Fit(const Area& area, const GroupBlockerData& entry) {
        const Board::BlockerType& type = *entry.Type();
        const auto found = std::ranges::find_if(area.Slots(), [&](const ISlot* slot) {
            // A piece without a type is invisible to the check for indestructible pieces in
            // `Accepts`, so it is ruled out here for blockers that block the piece.
            const bool carriesLayers = slot->GetPiece() != nullptr && slot->PieceType() == nullptr;
            return !(type.BlockContainPiece() && carriesLayers) && Accepts(area.GetBoard(), *slot, type);
        });
        if (found == area.Slots().end()) {
            return false;
        }
        Blocker::Create(BlockerData(type), area.GetBoard())->AddToSlot(**found);
        return true;
    }
};

class BigBlockers {
public:
    // Places at once instead of reserving, so that the next copy finds this one on the board
    // through `Accepts`.
    bool Fit(const Area& area, const GroupBlockerData& entry) {
        const BlockerData placement(*entry.Type(), entry.Size());
        const auto isFree = [&](const ISlot& slot) { return Accepts(area.GetBoard(), slot, *entry.Type()); };
        for (ISlot* origin : area.Slots()) {
            if (!area.Rectangle(*origin, entry.Size(), isFree).empty()) {
                m_placed.emplace_back(Blocker::Create(placement, area.GetBoard()))->AddToSlot(*origin);
                return true;
            }
        }
        return false;
    }

    void Undo() {
        for (const auto& blocker : std::exchange(m_placed, {})) {
            // Walks a copy of the list, because removing the blocker may change the blocker's own
            // list of cells.
            for (ISlot* slot : SlotList(blocker->Slots())) {
                slot->RemoveBlocker(*blocker, false, true);
            }
        }
    }

private:
    BlockerList m_placed;
};

// Pieces

/// Only reserves cells until `Commit`, since a big piece destroys what it covers.
class BigPieces {
public:
    bool Fit(const Area& area, const GroupPieceData& entry) {
        // The board does not change before `Commit`, so overlaps within one attempt show only in
        // the reservations. Fixed cells belong to pieces placed earlier.
        const auto isFree = [&](const ISlot& slot) {
            return !IsReserved(slot) && !slot.IsFixed() && slot.CanHavePiece(nullptr);
        };
        for (const ISlot* origin : area.Slots()) {
            if (SlotList covered = area.Rectangle(*origin, entry.Size(), isFree); !covered.empty()) {
                m_reserved.push_back({&entry, std::move(covered)});
                return true;
            }
        }
        return false;
    }

    void Undo() { m_reserved.clear(); }

    // Must run once the retries are over, and before the next group is handled, since only then do
    // the taken cells read as fixed.
    void Commit(Board& board) const {
        for (const auto& [entry, covered] : m_reserved) {
            for (ISlot* slot : covered) {
                slot->DestroyPiece();
                slot->SetIsFixed(true);
            }
            // The first covered cell is the origin of the rectangle, its top left one.
            std::make_shared<BigPieceMaster>(board, entry->Type(), entry->Size())->AddToSlot(*covered.front());
        }
    }

private:
    struct Reservation {
        const GroupPieceData* entry;
        SlotList covered;
    };

    [[nodiscard]] bool IsReserved(const ISlot& slot) const {
        return std::ranges::any_of(m_reserved,
                                   [&](const auto& place) { return Support::Contains(place.covered, &slot); });
    }

    std::vector<Reservation> m_reserved;
};

// Answers false, with the cell untouched, when no valid colour exists. A type without colours
// takes the entry's colour as it is and skips the validator.
bool PlacePiece(Board& board, Matches::IColorValidator& validator, ISlot& slot, const GroupPieceData& entry,
                AvailableMatches mode) {
    int color = entry.Color();
    if (entry.Type()->Colored()) {
        // A colour set by the level is only checked, never replaced; without one the validator
        // picks it, and may also find none.
        if (color == kNoColor) {
            color = validator.FindValidColor(slot, mode);
        } else if (!validator.IsColorValidForSlot(slot, color, mode)) {
            return false;
        }
        if (color == kNoColor) {
            return false;
        }
    }
    std::make_shared<Piece>(board, entry.Type(), color)->AddToSlot(slot);
    slot.SetIsFixed(true);
    return true;
}

/// The cells that must not make a move are used last.
void PlacePieces(const Area& area, Matches::IColorValidator& validator, const GroupPieceData& entry) {
    Board& board = area.GetBoard();
    int remaining = entry.Count();
    // With a count of 5 and three ordinary cells that accept the piece, the first pass places
    // three and the second tries to put two on the cells that must not make a move. Whatever is
    // still left then is not placed.
    for (const bool forbid : {false, true}) {
        for (ISlot* slot : area.Slots()) {
            // `PlacePiece` changes the board, so it has to stay the last condition.
            if (remaining > 0 && !slot->IsFixed() && slot->CanHavePiece(nullptr) &&
                board.GetLevelData().GetSlot(slot->Coords().x, slot->Coords().y)->ForceNoMatch() == forbid &&
                PlacePiece(board, validator, *slot, entry,
                           forbid ? AvailableMatches::Forbid : AvailableMatches::Allow)) {
                --remaining;
            }
        }
    }
}

// Modifiers

bool CoversSeveralCells(const GroupModifierData& entry) {
    // Missing data casts to null and so counts as a single cell; `LacksKind` drops such entries
    // later.
    return dynamic_cast<const IStretchableModifier*>(entry.GetModifierData()) != nullptr ||
           dynamic_cast<const IResizableModifier*>(entry.GetModifierData()) != nullptr;
}

bool LacksKind(const GroupModifierData* entry) {
    return entry->GetModifierData() == nullptr || entry->GetModifierData()->Type() == nullptr;
}

void PlaceRegularModifiers(const Area& area, const GroupModifierData& entry) {
    const ModifierData& placement = *entry.GetModifierData();
    int remaining = entry.Count();
    for (ISlot* slot : area.Slots()) {
        // A cell takes one modifier of a kind. If `PlaceModifier` refuses, the count stays and the
        // next cell is tried.
        if (remaining > 0 && slot->GetModifier(placement.Type()) == nullptr &&
            PlaceModifier(area.GetBoard(), *slot, placement)) {
            --remaining;
        }
    }
}

class BigModifiers {
public:
    bool Fit(const Area& area, const GroupModifierData& entry) {
        const ModifierData& placement = *entry.GetModifierData();
        const auto* line = dynamic_cast<const IStretchableModifier*>(&placement);
        if (line == nullptr) {
            // The reference cast throws for data of neither kind, so only entries that pass
            // `CoversSeveralCells` may come here.
            return FitRectangle(area, placement, dynamic_cast<const IResizableModifier&>(placement).Size());
        }
        const auto fits = [&](Direction direction) { return FitLine(area, placement, direction, line->Length()); };
        // Without a set direction, each one is tried on all the cells before the next, so a line
        // upwards wins wherever one fits.
        return line->GetDirection() != Direction::None
                   ? fits(line->GetDirection())
                   : fits(Direction::Up) || fits(Direction::Right) || fits(Direction::Left) || fits(Direction::Down);
    }

    void Undo() {
        for (const auto& [slot, modifier] : std::exchange(m_generated, {})) {
            // A modifier with several views is taken down as a whole; any other is removed from
            // the cell it was added to.
            if (auto* views = dynamic_cast<Modifiers::IMultipleViews*>(modifier.get())) {
                views->DestroyModifier(false);
            } else {
                slot->RemoveModifier(*modifier, true);
            }
        }
    }

private:
    static auto FreeFor(const Board& board, const ModifierData& placement) {
        return [&](const ISlot& slot) {
            // `PlaceModifier` adds the modifier to its origin only, so the board has to be asked
            // about the other cells that a large one covers.
            return slot.GetModifier(placement.Type()) == nullptr && !board.IsInAnyMultipleSlotsModifier(slot.Coords());
        };
    }

    bool FitRectangle(const Area& area, const ModifierData& placement, Vector2Int size) {
        return std::ranges::any_of(area.Slots(), [&](ISlot* origin) {
            // Finding room is not enough: when creation is refused, the search goes on with the
            // next origin.
            return !area.Rectangle(*origin, size, FreeFor(area.GetBoard(), placement)).empty() &&
                   Place(area.GetBoard(), *origin, placement);
        });
    }

    bool FitLine(const Area& area, const ModifierData& placement, Direction direction, int length) {
        return std::ranges::any_of(area.Slots(), [&](ISlot* origin) {
            return !area.Line(*origin, direction, length, FreeFor(area.GetBoard(), placement)).empty() &&
                   Place(area.GetBoard(), *origin, Turned(area.GetBoard(), placement, direction));
        });
    }

    /// The board keeps the copy, since placements must outlive their modifiers.
    static const ModifierData& Turned(Board& board, const ModifierData& placement, Direction direction) {
        // Held by pointer, so the reference handed out stays valid when the list grows. The
        // level's placement keeps its open direction, and each attempt can choose anew.
        auto& copies = board.StateOf<std::vector<std::shared_ptr<ModifierData>>>(placement);
        ModifierData& copy = *copies.emplace_back(placement.Clone());
        copy.SetType(placement.Type());
        dynamic_cast<IStretchableModifier&>(copy).SetDirection(direction);
        return copy;
    }

    bool Place(Board& board, ISlot& origin, const ModifierData& placement) {
        const auto modifier = PlaceModifier(board, origin, placement);
        if (modifier) {
            m_generated.emplace_back(&origin, modifier);
        }
        return modifier != nullptr;
    }

    std::vector<std::pair<ISlot*, std::shared_ptr<Modifiers::IModifier>>> m_generated;
};

} // namespace

std::shared_ptr<Modifiers::IModifier> PlaceModifier(Board& board, ISlot& slot, const ModifierData& placement) {
    const auto modifier = placement.Type()->CreateInstance(&placement, &board.GetLevelData(), slot, board);
    auto* pending = dynamic_cast<Data::Modifiers::IInitializeModifier*>(modifier.get());
    // A modifier that needs initializing is added to the cell only if that succeeds. Callers must
    // see to it that the placement has a type.
    if (!modifier || (pending != nullptr && !pending->Initialize())) {
        return nullptr;
    }
    slot.AddModifier(modifier);
    return modifier;
}

void Groups::InitializeBlockers(Board& board) {
    ForEachGroup(board, [&](const Data::GroupData& group, Area area) {
        const auto draw = [&](bool multislot) {
            return Draw(board, group.GroupBlockers(), [&](const GroupBlockerData& entry) {
                return entry.Type() != nullptr && entry.Type()->Multislot() == multislot;
            });
        };
        // Drawing the two lists in the other order would give the same random numbers to different
        // entries, and so another board for the same seed.
        const auto big = draw(true);
        const auto regular = draw(false);

        BigBlockers bigBlockers;
        PlaceWithRetries(area, big, kBlockerAttempts, bigBlockers);
        // Comes after the big blockers, whose last pass needs the level's order.
        area.Reorder();
        for (RegularBlockers regularBlockers; const GroupBlockerData* entry : regular) {
            FitCopies(area, *entry, regularBlockers);
        }
    });
}

void Groups::InitializeBigPieces(Board& board) {
    ForEachGroup(board, [&](const Data::GroupData& group, const Area& area) {
        const auto entries = Draw(board, group.GroupPieces(), [](const GroupPieceData& entry) {
            return entry.Type() != nullptr && entry.Type()->BigPiece();
        });
        BigPieces pieces;
        PlaceWithRetries(area, entries, kBigPieceAttempts, pieces);
        pieces.Commit(board);
    });
}

void Groups::InitializePieces(Board& board, Matches::IColorValidator& colorValidator) {
    ForEachGroup(board, [&](const Data::GroupData& group, Area area) {
        for (const GroupPieceData* entry : group.GroupPieces()) {
            if (entry->Type() == nullptr || entry->Type()->BigPiece()) {
                continue;
            }
            area.Shuffle();
            // An entry with more copies than the group has cells is skipped whole: 5 copies for 4
            // cells place none. Fixed cells count as cells here.
            if (entry->Count() <= Support::Count(area.Slots())) {
                PlacePieces(area, colorValidator, *entry);
            }
        }
    });
}

void Groups::InitializeModifiers(Board& board) {
    ForEachGroup(board, [&](const Data::GroupData& group, Area area) {
        auto big = Draw(board, group.GroupModifiers(), CoversSeveralCells);
        auto regular = Draw(board, group.GroupModifiers(), std::not_fn(CoversSeveralCells));
        // Entries without a kind take part in the draw and are dropped only afterwards, before
        // anything reads their type.
        std::erase_if(big, LacksKind);
        std::erase_if(regular, LacksKind);

        // Single-cell modifiers go first, on a copy, so that `area` keeps the level's order for
        // the big ones. Undoing a big one leaves them alone.
        Area shuffled = area;
        for (const GroupModifierData* entry : regular) {
            shuffled.Reorder();
            PlaceRegularModifiers(shuffled, *entry);
        }
        BigModifiers modifiers;
        PlaceWithRetries(area, big, kModifierAttempts, modifiers);
    });
}

} // namespace Vesk
