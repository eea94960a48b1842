/*
 * Keeps a picture hidden under blockers and lets it go once none of its cells is covered. Each
 * destroyed blocker that may have lifted the cover leads to a check of all cells, which plays the
 * animations, takes the modifier off the board and activates the pieces there. A relocation takes
 * it off its cell, slides the view across and puts it back on arrival; checks that fall due in
 * between wait until then.
 */
#include "engine/modifiers/reveal/Reveal.h"

#include "engine/board/Board.h"
#include "engine/data/SettingsData.h"
#include "engine/events/MatchEvents.h"
#include "engine/modifiers/CellArea.h"
#include "engine/view/ITransform.h"
#include "host/Clock.h"
#include "support/Algorithms.h"

namespace Vesk::Modifiers {

using Host::Vector2;

Reveal::Reveal(const Data::Modifiers::ModifierTypeData& type, const Data::Modifiers::RevealData& data, ISlot& slot,
               Board& board)
    : BaseModifier(type, board), m_data(Data::Retain(&data)), m_cover(data.Blockers(), board) {
    FillSlotsArray(slot);
    // Taken back in RemoveView. RelocateTo uses DetachView instead, so it goes on listening while
    // it slides.
    board.Events().Blocker.Destroyed.Add(this, &Reveal::OnDestroyedBlocker);
}

void Reveal::FillSlotsArray(ISlot& origin) {
    // A size below 1 counts as 1, so that the area has at least the cell of its origin.
    m_slots = CellArea{origin.Coords(), glm::max(m_data->Size(), 1)}.Slots(m_board);
}

bool Reveal::BelongsToModifier(Vector2Int coords) const {
    return Support::Contains(m_slots, m_board.GetSlot(coords));
}

ViewRef Reveal::AddView(ISlot& slot, int, Direction) {
    const ViewRef view = BaseModifier::AddView(slot);
    if (view) {
        ApplyTransformations(*view);
    }
    return view;
}

void Reveal::ApplyTransformations(View::ITransform& view) const {
    const Direction direction = m_data->GetDirection();
    const bool liesOnItsSide = direction == Direction::Left || direction == Direction::Right;
    if (liesOnItsSide || direction == Direction::Down) {
        view.Rotate(0, 0, GetAngle(direction));
    }
    const Vector2 size = Vector2(m_data->Size()) * view.Size();
    // The picture is already turned at this point, so a quarter turn swaps its sides. With a view
    // of 1 by 1, a size of 2 by 3 is set as 3 by 2 and again covers two columns and three rows.
    view.SetSize(liesOnItsSide ? Vector2(size.y, size.x) : size);
    view.FlipSprite(m_data->FlipX(), m_data->FlipY());
    // The view belongs to the first cell and has to be moved to the middle of the whole area.
    view.SetLocalPosition(CellArea{{}, m_data->Size()}.CenterOffset(SlotSize()));
}

bool Reveal::RemoveView(ISlot& slot) {
    m_board.Events().Blocker.Destroyed.Remove(this, &Reveal::OnDestroyedBlocker);
    return BaseModifier::RemoveView(slot);
}

void Reveal::OnDestroyedBlocker(ISlot&, IBlocker& blocker, bool isGrowing) {
    // Activating the pieces at the end can destroy further blockers and lead back here; the flag
    // keeps it from leaving twice.
    if (m_unblocked || !m_cover.MayBeLiftedBy(blocker, isGrowing)) {
        return;
    }
    if (m_isRelocating) {
        // The list of cells still names the old place, so a check now would judge the wrong ones.
        m_checksOnArrival = true;
    } else {
        UncoverIfBare();
    }
}

void Reveal::UncoverIfBare() {
    // One covered cell is enough to keep it. The flag is set before Leave, so whoever reacts to
    // the departure can already read it.
    m_unblocked = std::ranges::none_of(m_slots, [&](const ISlot* slot) { return m_cover.Hides(*slot); });
    if (!m_unblocked) {
        return;
    }
    if (HasViews()) {
        RunAnimations(*m_slots.front(), m_board);
    }
    Leave(*m_slots.front(), true);
    for (const ISlot* slot : m_slots) {
        m_board.ActivatePieceInSlot(slot->Coords());
    }
}

void Reveal::RelocateTo(ISlot& targetSlot, float duration, Callback callback) {
    ISlot& origin = *m_slots.front();
    const ViewRef view = GetView(origin);
    // Read before the parent changes: it is the offset within the cell, and the slide ends at the
    // same offset in the target cell.
    const Vector2 restingPlace = view ? Vector2(view->LocalPosition()) : Vector2();
    m_isRelocating = true;
    origin.DetachModifier(*this);
    DetachView(origin);
    if (view) {
        view->SetParent(targetSlot.View());
    }
    // The shared pointer keeps the modifier alive while no cell holds it.
    const auto arrive = [self = Support::Shared(this), &targetSlot, view, callback = std::move(callback)] {
        self->Arrive(targetSlot, view);
        if (callback) {
            callback();
        }
    };
    m_board.RunVisualRoutine(TranslateAnimation(view, restingPlace, duration, arrive));
}

Support::Coroutine Reveal::TranslateAnimation(ViewRef view, Vector2 targetPos, float duration, Callback callback) {
    const Data::SettingsData& settings = m_board.GetSettingsData();
    const float total = duration > 0 ? duration : settings.SwappingDuration();
    const Vector2 startPos = view ? Vector2(view->LocalPosition()) : Vector2();
    const auto place = [&](Vector2 position) {
        if (view) {
            view->SetLocalPosition({position, 0});
        }
    };
    // When the settings give no duration either, it still yields once before it arrives.
    if (total <= 0) {
        co_yield {};
    }
    for (float elapsed = 0; elapsed < total;) {
        place(Host::LerpUnclamped(startPos, targetPos, View::Ease(settings.SwapEasing(), elapsed / total)));
        elapsed += Host::GetClock().DeltaTime();
        co_yield {};
    }
    // The loop stops short of the end. With a total of 1 and frames of 0.25 it places 0, 0.25, 0.5
    // and 0.75 of the way, and this line does the rest.
    place(targetPos);
    callback();
}

void Reveal::Arrive(ISlot& targetSlot, ViewRef view) {
    m_isRelocating = false;
    FillSlotsArray(targetSlot);
    if (view) {
        SetView(targetSlot, view);
    }
    // The new cells and the view are in place before the slot takes it, so listeners find it
    // complete. The postponed check comes last and judges the new cells.
    targetSlot.AddModifier(Support::Shared(this));
    if (std::exchange(m_checksOnArrival, false)) {
        UncoverIfBare();
    }
}

} // namespace Vesk::Modifiers
