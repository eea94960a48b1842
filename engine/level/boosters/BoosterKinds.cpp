/*
 * Implements three kinds of booster and the data types that create them. EffectBooster waits to be
 * armed and tapped, then runs its effects as routines on the board. The other two ignore gestures:
 * SpawnBooster places pieces once a stage has started, and OverrideBooster changes piece types
 * from construction until disposal. Spawn boosters on one board share a count of unfinished
 * spawns, which decides when the board is unlocked.
 */
#include "engine/level/boosters/BoosterKinds.h"

#include "engine/board/Board.h"
#include "engine/board/Extensions.h"
#include "engine/data/SettingsData.h"
#include "engine/events/MatchEvents.h"
#include "engine/level/boosters/Booster.h"
#include "engine/view/IBoardView.h"
#include "host/assets/Fields.h"

namespace Vesk::Boosters {

namespace {

using namespace Data::Boosters;
using Support::Coroutine;

class EffectBooster final : public Booster {
public:
    EffectBooster(const EffectBoosterTypeData& type, Board& board) : Booster(BoosterData(&type), board), m_type(type) {
        // The object is made once, hidden, and reused by each run. Without a template or a board
        // view there is none, and the effects run alone.
        if (type.Template() != nullptr && board.View() != nullptr) {
            m_boosterObject = Host::Instantiate(*type.Template());
            m_boosterObject->SetActive(false);
            board.View()->AddAsChild(*m_boosterObject);
        }
    }

    void Run(ISlot& slot) override {
        // A cell with neither piece nor blocker is refused, as is a tap during a run.
        if (!IsActive() || IsRunning() || (slot.GetPiece() == nullptr && slot.Blockers().empty())) {
            return;
        }
        // Set before the callback, so that the callback already finds the booster running.
        SetIsRunning(true);
        OnRun();
        // The callback may have disposed the booster, which clears m_board; no effects are then
        // started. The shared pointer keeps the board alive across both calls.
        if (const auto board = Support::Shared(m_board.Get())) {
            board->RunLogicRoutine(RunEffects(*board, slot));
            board->RunLogicRoutine(ShowAndHideAnimatedObject(slot));
        }
    }

    void Run(ISlot&, ISlot&) override {}

    void Dispose() override {
        Booster::Dispose();
        Host::DestroyImmediate(m_boosterObject.Get());
    }

private:
    Coroutine RunEffects(Board& board, ISlot& slot) {
        for (const auto& effect : m_type.Effects()) {
            if (effect) {
                // Each effect is yielded to in turn, so they run in list order and the end is
                // reported after the last.
                co_yield effect->Run(nullptr, slot.View(), {slot.Coords()}, board);
            }
        }
        OnFinishedRunning();
        SetIsRunning(false);
    }

    Coroutine ShowAndHideAnimatedObject(ISlot& slot) {
        if (!m_boosterObject) {
            co_return;
        }
        m_boosterObject->SetActive(true);
        m_boosterObject->GetTransform().SetPosition(m_board->GetSlotPosition(slot.Coords()));
        co_yield Utils::WaitForTime(m_type.AnimationObjectTime());
        // The object may have been destroyed by Dispose during the wait.
        if (m_boosterObject) {
            m_boosterObject->SetActive(false);
        }
    }

    // Held by reference, so the type data must outlive the booster. SetType changes what Type()
    // reports, not the effects taken from here.
    const EffectBoosterTypeData& m_type;
    Host::Ref<Host::SceneObject> m_boosterObject;
};

/// A booster that acts by itself and takes no gestures.
class PreGameBooster : public Booster {
public:
    void Run(ISlot&) final {}
    void Run(ISlot&, ISlot&) final {}

protected:
    using Booster::Booster;
};

class SpawnBooster final : public PreGameBooster {
public:
    SpawnBooster(const SpawnBoosterTypeData& type, Board& board)
        : PreGameBooster(BoosterData(&type), board), m_type(type) {
        // A booster made after the stage has started would miss the event, so it acts at once.
        if (board.IsStageStarted()) {
            ActivateBooster();
        } else {
            m_stageStart = board.Events().Stage.Started.Subscribe([this] { ActivateBooster(); });
        }
    }

    void Dispose() override {
        m_stageStart.Reset();
        Booster::Dispose();
    }

private:
    /// The unfinished spawns of all the spawn boosters on a board.
    struct Deployment {
        int amount = 0;
    };

    static int& DeployAmount(Board& board) { return board.StateOf<Deployment>(board).amount; }

    static SlotList AvailableSlots(const Board& board) {
        SlotList slots = board.GetActiveSlots();
        std::erase_if(slots, [&](const ISlot* slot) {
            // Only empty cells and default pieces may be overwritten, which protects specials and
            // other pieces already there.
            const bool isPlain =
                slot->GetPiece() == nullptr || slot->PieceType() == board.GetSettingsData().DefaultPiece();
            return slot->IsSelected() || slot->DisablePreGameBoosters() || !isPlain || !slot->CanHavePiece(nullptr) ||
                   !slot->CanBeSwapped();
        });
        return slots;
    }

    void ActivateBooster() {
        Board& board = *m_board;
        SlotList slots = AvailableSlots(board);
        // Shuffling with the board's own generator makes the choice of cells follow its seed.
        Utils::Extensions::Shuffle(slots, board.GetRandomGenerator());
        // The shorter list sets the number of spawns: 3 types on 10 free cells give 3, and 8 types
        // on 2 cells give 2.
        for (std::size_t index = 0; index < std::min(slots.size(), m_type.Types().size()); ++index) {
            // Each spawn locks the board for itself, so that with nothing to spawn it is never locked.
            board.SetIsInteractable(false);
            ++DeployAmount(board);
            board.RunLogicRoutine(Replace(board, *slots[index], m_type.Types()[index]));
        }
        // Stage.Started is raised for later stages too; dropping the subscription keeps the
        // booster to a single use.
        m_stageStart.Reset();
    }

    Coroutine Replace(Board& board, ISlot& slot, const Data::Piece::PieceTypeDataWeightedList& choices) {
        const int drawn = Utils::Extensions::Next(choices, board.GetRandomGenerator());
        if (const auto* type = drawn >= 0 ? choices[drawn].Type() : nullptr) {
            // The mark makes AvailableSlots pass over this cell, so that another spawn booster
            // does not pick it during the waits.
            slot.SetIsSelected(true);
            // The wait grows with the number of unfinished spawns when this line is reached. At an
            // interval of 0.2, a count of 1 waits 0 and a count of 3 waits 0.4.
            co_yield Utils::WaitForLogicTime(m_type.Interval() * static_cast<float>(DeployAmount(board) - 1));
            board.RunVisualRoutine(m_type.Animations().Run(slot.View(), 0, board, {&slot}));
            co_yield Utils::WaitForLogicTime(m_type.Delay());
            board.ReplacePieceWithType(slot, *type, kNoColor, true);
            slot.SetIsSelected(false);
        }
        // Every spawn gives back its count, even one that drew no type. The board is unlocked by
        // the last to finish: with 2 spawns from one booster and 3 from another still pending,
        // that is the fifth.
        if (--DeployAmount(board) == 0) {
            board.SetIsInteractable(true);
        }
    }

    const SpawnBoosterTypeData& m_type;
    Support::Subscription m_stageStart;
};

class OverrideBooster final : public PreGameBooster {
public:
    OverrideBooster(const OverrideBoosterTypeData& type, Board& board)
        : PreGameBooster(BoosterData(&type), board), m_type(type) {
        // The override is set on the piece type itself and so lasts until Dispose clears it.
        // Entries without a piece are skipped.
        for (const OverrideData& entry : type.Overrides()) {
            if (entry.GetPiece() != nullptr) {
                entry.GetPiece()->SetOverride(entry.Override());
            }
        }
        if (board.View() != nullptr) {
            board.RunVisualRoutine(type.Animations().Run(board.View()->GetBoard(), 0, board));
        }
    }

    void Dispose() override {
        for (const OverrideData& entry : m_type.Overrides()) {
            // Booster::Dispose clears m_board, so it must come after this loop. A second Dispose
            // then leaves alone an override that another booster has set since.
            if (m_board && entry.GetPiece() != nullptr) {
                entry.GetPiece()->SetOverride(nullptr);
            }
        }
        Booster::Dispose();
    }

private:
    const OverrideBoosterTypeData& m_type;
};

} // namespace

} // namespace Vesk::Boosters

namespace Vesk::Data::Boosters {

using namespace Vesk::Boosters;

std::shared_ptr<IBooster> EffectBoosterTypeData::CreateBoosterInstance(Board& board) const {
    return std::make_shared<EffectBooster>(*this, board);
}

void EffectBoosterTypeData::Describe(Host::Fields& fields) {
    // The base call contributes the sprite field, which would otherwise be left out.
    BoosterTypeData::Describe(fields);
    fields("m_boosterTemplate", m_boosterTemplate);
    fields("m_effects", m_effects);
    fields("m_animationObjectTime", m_animationObjectTime);
}

std::shared_ptr<IBooster> SpawnBoosterTypeData::CreateBoosterInstance(Board& board) const {
    return std::make_shared<SpawnBooster>(*this, board);
}

void SpawnBoosterTypeData::Describe(Host::Fields& fields) {
    BoosterTypeData::Describe(fields);
    fields("m_pieceTypes", m_pieceTypes);
    fields("m_delay", m_delay);
    fields("m_interval", m_interval);
    fields("m_animations", m_animations);
}

void OverrideData::Describe(Host::Fields& fields) {
    fields("m_override", m_override);
    fields("m_piece", m_piece);
}

// The overrides are already in force when this returns; no call to Activate is needed.
std::shared_ptr<IBooster> OverrideBoosterTypeData::CreateBoosterInstance(Board& board) const {
    return std::make_shared<OverrideBooster>(*this, board);
}

void OverrideBoosterTypeData::Describe(Host::Fields& fields) {
    BoosterTypeData::Describe(fields);
    fields("m_overrideData", m_overrideData);
    fields("m_animations", m_animations);
}

} // namespace Vesk::Data::Boosters
