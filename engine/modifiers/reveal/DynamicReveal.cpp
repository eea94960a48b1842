/*
 * Hides an object several cells long under blockers and reacts as they come and go. When all its
 * cells are bare it is destroyed and activates the pieces there; when just some are, it waits out
 * its turn delay and crawls along a path to new cells. Initialize has to succeed first, since it
 * lays out the body and subscribes to the events. The head is the first entry of m_slots and the
 * cell that holds the modifier, and a slot's index is also that of its sprite.
 */
#include "engine/modifiers/reveal/DynamicReveal.h"

#include "engine/board/Board.h"
#include "engine/events/MatchEvents.h"
#include "engine/modifiers/reveal/DynamicRevealMovement.h"
#include "engine/modifiers/reveal/DynamicRevealRender.h"
#include "engine/modifiers/reveal/SpriteShrinker.h"
#include "engine/view/ITransform.h"
#include "support/Algorithms.h"

namespace Vesk::Modifiers {
namespace {

/// How long it takes from one cell of its path to the next.
constexpr float kRippleInterval = 0.085f;

} // namespace

DynamicReveal::DynamicReveal(const Data::Modifiers::DynamicRevealTypeData& type,
                             const Data::Modifiers::DynamicRevealData& data, ISlot& slot, Board& board)
    : BaseModifier(type, board), m_data(Data::Retain(&data)), m_cover(data.Blockers(), board),
      m_slotWithModifier(&slot), m_slots{&slot},
      m_movementController(std::make_unique<DynamicRevealMovement>(board, *this)),
      m_renderController(std::make_unique<DynamicRevealRender>(*this)),
      m_spriteShrinker(std::make_unique<SpriteShrinker>(*this, type.SpriteShrinkSpeed())) {}

DynamicReveal::~DynamicReveal() = default;

bool DynamicReveal::Initialize() {
    // Without room for the body nothing is subscribed, and AddViews does nothing either.
    m_isInitialized = FillSlotsArray();
    if (m_isInitialized) {
        Events::MatchEvents& events = m_board.Events();
        events.Blocker.Destroyed.Add(this, &DynamicReveal::OnDestroyedBlocker);
        events.Blocker.Created.Add(this, &DynamicReveal::OnCreatedBlocker);
        events.Board.StartedIdling.Add(this, &DynamicReveal::OnBoardStartedIdling);
        m_board.Own(Support::Shared(this));
    }
    return m_isInitialized;
}

void DynamicReveal::Dispose() {
    Events::MatchEvents& events = m_board.Events();
    events.Blocker.Destroyed.Remove(this, &DynamicReveal::OnDestroyedBlocker);
    events.Blocker.Created.Remove(this, &DynamicReveal::OnCreatedBlocker);
    events.Board.StartedIdling.Remove(this, &DynamicReveal::OnBoardStartedIdling);
    m_attemptMove = false;
}

// The body

bool DynamicReveal::FillSlotsArray() {
    Direction direction = m_data->GetDirection();
    if (direction == Direction::None) {
        const std::vector<Direction> usable = CheckValidDirections();
        if (usable.empty()) {
            return false;
        }
        // The draw picks by position, so the order of the list in CheckValidDirections decides
        // which direction a given random number stands for.
        direction = usable[m_board.GetRandomGenerator().Next(Support::Count(usable))];
    }
    SlotList body = BodyTowards(direction);
    // The same test covers a fixed direction from the data that runs off the board. m_slots then
    // keeps the single cell it was constructed with.
    if (body.empty()) {
        return false;
    }
    m_slots = std::move(body);
    return true;
}

std::vector<Direction> DynamicReveal::CheckValidDirections() const {
    std::vector usable{Direction::Up, Direction::Right, Direction::Left, Direction::Down};
    std::erase_if(usable, [&](Direction direction) { return BodyTowards(direction).empty(); });
    return usable;
}

SlotList DynamicReveal::BodyTowards(Direction direction) const {
    SlotList body;
    // A direction that is not straight starts from null and so gives an empty body, like one that
    // meets a missing cell.
    ISlot* next = Support::Contains(kStraightDirections, direction) ? m_slotWithModifier : nullptr;
    // The count is tested before the next cell is looked at. A body of 3 whose last cell lies at
    // the edge therefore passes, although the step beyond it gives null.
    for (; Support::Count(body) < m_data->Length(); next = next->GetSlotInDirection(direction)) {
        if (next == nullptr) {
            return {};
        }
        body.push_back(next);
    }
    return body;
}

bool DynamicReveal::BelongsToModifier(Vector2Int coords) const {
    return Support::Contains(m_slots, m_board.GetSlot(coords));
}

void DynamicReveal::AddViews() {
    if (m_isInitialized) {
        m_renderController->AddViews();
    }
}

int DynamicReveal::ManhattanDistance(Vector2Int start, Vector2Int end) {
    return std::abs(start.x - end.x) + std::abs(start.y - end.y);
}

// Points from the adjacent cell back to the origin: for (1,0) and (2,0) the answer is Left. A
// difference in x takes precedence over one in y, and equal cells give None.
Direction DynamicReveal::SelectDirection(Vector2Int origin, Vector2Int adjacent) {
    if (origin.x != adjacent.x) {
        return origin.x < adjacent.x ? Direction::Left : Direction::Right;
    }
    if (origin.y != adjacent.y) {
        return origin.y < adjacent.y ? Direction::Down : Direction::Up;
    }
    return Direction::None;
}

// Being covered and uncovered

void DynamicReveal::OnDestroyedBlocker(ISlot& slot, IBlocker& blocker, bool isGrowing) {
    // Once the object is unblocked its end is already under way, so further destroyed blockers
    // must not start it again.
    if (!m_unblocked && BelongsToModifier(slot.Coords()) && m_cover.MayBeLiftedBy(blocker, isGrowing)) {
        UpdateStatus();
    }
}

void DynamicReveal::OnCreatedBlocker(ISlot& slot, IBlocker&, bool isGrowing) {
    if (m_unblocked || isGrowing || !BelongsToModifier(slot.Coords())) {
        return;
    }
    int covered = 0;
    for (int index = 0; index < Support::Count(m_slots); ++index) {
        if (m_cover.Hides(*m_slots[index])) {
            ++covered;
            // A cell that is covered again no longer needs its sprite to shrink. While other cells
            // are still bare, the wish to move remains.
            m_spriteShrinker->RemoveSpriteToShrink(index);
        }
    }
    if (covered == Support::Count(m_slots)) {
        m_attemptMove = false;
    }
}

// Recounts from scratch, so it can be called at any time. For a body of three cells, 0 bare means
// stay, 1 or 2 means try to move, and 3 means the object is uncovered. m_unblocked is set before
// DestroyModifier, so that blocker events raised on the way are ignored.
void DynamicReveal::UpdateStatus() {
    m_spriteShrinker->ClearSpritesToShrink();
    int bare = 0;
    for (int index = 0; index < Support::Count(m_slots); ++index) {
        if (!m_cover.Hides(*m_slots[index])) {
            ++bare;
            m_spriteShrinker->AddSpriteToShrink(index);
        }
    }
    m_unblocked = bare == Support::Count(m_slots);
    m_attemptMove = bare > 0 && !m_unblocked;
    if (m_unblocked) {
        DestroyModifier(true);
    }
}

void DynamicReveal::DestroyModifier(bool activateSlots) {
    // Keeps the object alive after it has left its cell, which may have held the last reference.
    const auto pin = Pin();
    // The animations come first, while the views and the cell are still there.
    if (HasViews()) {
        RunAnimations(*m_slotWithModifier, m_board);
    }
    Leave(*m_slotWithModifier, true);
    Dispose();
    // Comes after Leave and Dispose, so the pieces are activated when the object is off the board
    // and no longer listens.
    if (activateSlots) {
        ActivateAllModifierSlots();
    }
}

void DynamicReveal::ActivateAllModifierSlots() {
    for (const ISlot* slot : m_slots) {
        m_board.ActivatePieceInSlot(slot->Coords());
    }
}

// Crawling away

void DynamicReveal::OnBoardStartedIdling(bool) {
    // One that is laid bare on its way sets off again when it has arrived.
    if (!m_attemptMove || m_isMoving) {
        return;
    }
    // With a delay of 2, the first two idle events are counted and the third searches for a path.
    // A search that finds nothing leaves the counter as it is, so the next idle event tries again
    // without a new delay.
    if (m_turnDelayCounter < m_data->TurnDelay()) {
        ++m_turnDelayCounter;
    } else {
        FindNewSlots();
    }
}

void DynamicReveal::FindNewSlots() {
    Path solution = m_movementController->FindPath();
    if (solution.empty()) {
        return;
    }
    // The cell at the end of the path becomes the new head. It takes the modifier over at once,
    // before anything is animated.
    ChangeModifierSlot(solution.back());
    m_attemptMove = false;
    m_turnDelayCounter = 0;
    m_board.RunVisualRoutine(DoRelocation(Support::Shared(this), std::move(solution)));
}

void DynamicReveal::ChangeModifierSlot(Vector2Int coords) {
    ISlot* head = m_board.GetSlot(coords);
    // Added to the new cell before leaving the old one, so that a cell holds it throughout. The
    // member changes last, because Leave still needs the former cell.
    head->AddModifier(Support::Shared(this));
    Leave(*m_slotWithModifier, false);
    m_slotWithModifier = head;
}

void DynamicReveal::UpdateSlots(const Path& solution) {
    // Reads the path backwards from the head: for a path a, b, c, d and a body of two, the slots
    // become d and c. The path must have at least as many cells as the body.
    auto step = solution.rbegin();
    for (ISlot*& segment : m_slots) {
        segment = m_board.GetSlot(*step++);
    }
}

// The unnamed parameter keeps the object alive while the routine is suspended.
Support::Coroutine DynamicReveal::DoRelocation(std::shared_ptr<DynamicReveal>, Path solution) {
    m_isMoving = true;
    m_board.Events().Modifier.OnDestabilized(*this);
    // The sprites still lie on the former cells, so these are kept for the shrinking. The slots
    // change before the first yield, and blocker events during the crawl are already judged by the
    // new cells.
    const SlotList former = m_slots;
    UpdateSlots(solution);
    co_yield m_spriteShrinker->ShrinkSprites(solution, former);
    m_renderController->RemoveAllViews();
    for (const Vector2Int& coords : solution) {
        m_cover.StirFirstLayers(*m_board.GetSlot(coords));
        co_yield Utils::WaitForTime(kRippleInterval);
    }

    m_isMoving = false;
    // If the object was uncovered during the crawl it has already been destroyed and must not get
    // views again. Otherwise the new cells are checked afresh, as they may have changed meanwhile.
    if (!m_unblocked) {
        m_renderController->AddViews();
        UpdateStatus();
    }
    m_board.Events().Modifier.OnStabilized(*this);
    // When the new place is already partly bare, the next crawl starts at once, without waiting
    // for an idle event or the turn delay.
    if (m_attemptMove) {
        FindNewSlots();
    }
}

} // namespace Vesk::Modifiers
