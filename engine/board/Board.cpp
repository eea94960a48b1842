/*
 * Builds and tears down the playing board, and moves content between its cells together with
 * events and views. The constructor makes the cells, controllers and blocker sets, then
 * initialises the strategies and subscribes; filling the grid, initialising behaviours and
 * attaching a view are separate later calls. Routines go to a logic or a visual runner, and none
 * starts once the board is destroyed. Several events lead to a search for available matches, whose
 * result is raised as an event. Methods that may run foreign handlers pin the board, since a
 * handler can drop its last owner.
 */
#include "engine/board/Board.h"

#include "engine/board/BigPiece.h"
#include "engine/board/Blocker.h"
#include "engine/board/Piece.h"
#include "engine/board/Slot.h"
#include "engine/data/BlockerTypeData.h"
#include "engine/data/LevelData.h"
#include "engine/data/PieceTypeData.h"
#include "engine/data/SettingsData.h"
#include "engine/effects/ABlockerBehaviour.h"
#include "engine/events/MatchEvents.h"
#include "engine/matching/Gravity.h"
#include "engine/modifiers/ConveyorController.h"
#include "engine/modifiers/GoalAreaController.h"
#include "engine/modifiers/IModifier.h"
#include "engine/modifiers/panels/MovingPanelController.h"
#include "engine/view/IBoardView.h"
#include "engine/view/ITransform.h"
#include "engine/view/ObjectPool.h"
#include "host/Clock.h"
#include "host/assets/Resources.h"
#include "support/Algorithms.h"

#include <algorithm>
#include <chrono>

namespace Vesk {

namespace {

/// Records the seed with the level, so that a played board can be built again.
int ChooseSeed(const Data::LevelData& levelData) {
    using namespace std::chrono;
    const auto now = Host::GetClock().WallTime();
    // Subtracting the whole seconds leaves 0 to 999: a time of 12.345 s gives 345.
    const auto millisecond = static_cast<int>(duration_cast<milliseconds>(now - floor<seconds>(now)).count());
    // A negative level seed asks for a varying one, while 0 counts as a fixed seed. Level seed 7
    // gives 7; -1 gives the millisecond.
    const int seed = levelData.Seed() >= 0 ? levelData.Seed() : millisecond;
    levelData.SetSeedUsed(seed);
    return seed;
}

template <class T>
std::shared_ptr<T> Required(std::shared_ptr<T> data) {
    if (!data) {
        throw Support::ArgumentNullException("A board needs level data and settings.");
    }
    return data;
}

} // namespace

// Members are initialised in the order the class declares them. The seed and the grid size are
// read from m_levelData, so it must stay declared before m_randomGenerator and m_slots, and
// Required must reject null there rather than in the body.
Board::Board(BoardStrategies strategies, Events::MatchEvents& events, std::shared_ptr<const Data::LevelData> levelData,
             std::shared_ptr<const Data::SettingsData> settingsData, Level* level)
    : m_strategies(std::move(strategies)), m_events(events), m_levelData(Required(std::move(levelData))),
      m_settingsData(Required(std::move(settingsData))), m_level(level), m_randomGenerator(ChooseSeed(*m_levelData)),
      m_slots(m_levelData->Width(), m_levelData->Height()) {
    SetSize();
    CreateControllers();
    SetupBlockerSets();
    // This subscription stands apart from Subscribe and Unsubscribe, so DestroyBoard has to remove
    // it on its own.
    m_events.Blocker.Destroyed.Add(this, &Board::CheckMatchesDestroyedBlocker);
    AvailableMatchFinder().Initialize(*this);
    ColorValidator().Initialize(*this, m_randomGenerator);
    MatchResolver().Initialize(*this, m_events);
    // After the resolver's handlers, so that a suggestion sees the colour groups as they are now.
    Subscribe();
}

Board::~Board() {
    Expire();
}

void Board::SetSize() {
    for (int y = 0; y < m_slots.Height(); ++y) {
        for (int x = 0; x < m_slots.Width(); ++x) {
            const Data::SlotData* data = m_levelData->GetSlot(x, y);
            // A missing or disabled cell gets no slot at all, so GetSlot answers null there and
            // callers must test for it.
            if (data == nullptr || !data->IsEnabled()) {
                continue;
            }
            ISlot& slot = m_slots.Add(std::make_unique<Slot>(*this, Vector2Int(x, y)));
            slot.SetIsActive(true);
            slot.AddGravity(data->Gravities());
            // The default is a fallback, not an addition: a cell whose level data names any
            // direction keeps just that.
            if (slot.Gravities() == Direction::None) {
                slot.AddGravity(m_settingsData->DefaultGravity());
            }
        }
    }
}

void Board::CreateControllers() {
    m_gravity = std::make_shared<Gravity>(*this, m_slots, m_randomGenerator);
    m_conveyors = std::make_shared<Modifiers::ConveyorController>();
    m_goalAreaController = std::make_shared<Modifiers::GoalAreaController>(*this);
    m_movingPanels = std::make_shared<Modifiers::MovingPanelController>(*this);
}

void Board::DisposeControllers() {
    m_conveyors->Dispose();
    m_movingPanels->Dispose();
}

void Board::SetupBlockerSets() {
    const auto types = Host::GetResources().LoadAll<BlockerType>("Blockers");
    m_blockerTypeCount = Support::Count(types);
    for (const auto& type : types) {
        // A kind may already be in a set because an earlier kind led to it through its
        // replacements.
        if (GetBlockerSetForType(*type) == nullptr) {
            AddBlockerSet(*type);
        }
    }
}

// Walks down the replacements from one kind until they end, repeat, or reach a known set. With A
// replaced by B and B by C, starting at B stores [B, C]; a later A collects [A], meets B in that
// set and makes it [B, C, A]. Membership is therefore reliable, but the order in a set is not the
// order of layers. A cycle A, B, A stops as [A, B].
void Board::AddBlockerSet(const BlockerType& type) {
    BlockerSet chain;
    for (const BlockerType* layer = &type; layer != nullptr && !Support::Contains(chain, layer);
         layer = layer->ReplacementBlocker()) {
        for (BlockerSet& known : m_blockerSets) {
            if (Support::Contains(known, layer)) {
                known.insert(known.end(), chain.begin(), chain.end());
                return;
            }
        }
        chain.push_back(layer);
    }
    m_blockerSets.push_back(std::move(chain));
}

void Board::Subscribe() {
    m_events.Stage.Started.Add(this, &Board::StageStarted);
    m_events.Stage.VisibleAreaUpdated.Add(this, &Board::SuggestAvailableMatch);
    m_events.Level.Reshuffled.Add(this, &Board::SuggestAvailableMatch);
    m_events.Board.StartedIdling.Add(this, &Board::OnStartedIdling);
    m_events.Blocker.Created.Add(this, &Board::OnBlockerCreated);
}

// Has to mirror Subscribe line for line, or a handler would stay registered after the board is
// destroyed.
void Board::Unsubscribe() {
    m_events.Stage.Started.Remove(this, &Board::StageStarted);
    m_events.Stage.VisibleAreaUpdated.Remove(this, &Board::SuggestAvailableMatch);
    m_events.Level.Reshuffled.Remove(this, &Board::SuggestAvailableMatch);
    m_events.Board.StartedIdling.Remove(this, &Board::OnStartedIdling);
    m_events.Blocker.Created.Remove(this, &Board::OnBlockerCreated);
}

void Board::FillBoard() {
    BoardInitializer().FillBoard(*this, m_slots, *m_levelData, ColorValidator());
}

void Board::BoardInitializationEvents() {
    const auto initialize = [this](BlockerList layers) {
        for (const auto& layer : layers) {
            for (const auto& behaviour : layer->Type().Behaviours()) {
                behaviour->Initialize(*this, *layer, ColorValidator());
            }
        }
    };
    for (const ISlot* slot : m_slots.Slots()) {
        initialize(slot->Blockers());
        initialize(slot->PieceBlockers());
    }
}

void Board::InitializeView(View::IBoardView& view, Host::Camera* camera) {
    // Stored before Instantiate, so View() already answers while the view is being built.
    m_view = view;
    const auto* background = m_levelData->BackgroundTemplate();
    view.Instantiate(*this, *m_levelData, background != nullptr ? background : m_settingsData->DefaultBackground(),
                     camera);
}

void Board::EmptyBoard() {
    for (ISlot* slot : m_slots.SlotsInRowOrder()) {
        slot->SetIsFixed(false);
        slot->DestroyPiece();
        slot->RemoveAllModifiers();
        slot->RemoveAllBlockers();
    }
}

void Board::DestroyBoard() {
    // Set before anything else, so a handler that calls back in during the teardown returns here,
    // and routines it tries to start are refused.
    if (std::exchange(m_isDestroyed, true)) {
        return;
    }
    const auto pin = Pin();
    m_logicRoutineRunner.StopAll();
    m_visualRoutineRunner.StopAll();
    // The board's handlers come off before EmptyBoard, so that removing the blockers does not set
    // off match checks on a half-empty grid.
    m_events.Blocker.Destroyed.Remove(this, &Board::CheckMatchesDestroyedBlocker);
    MatchResolver().UnsuscribeEvents();
    Unsubscribe();
    DisposeControllers();
    EmptyBoard();
    m_boardMods.clear();
    // Walks a copy, because a Dispose that calls Own would grow m_owned and invalidate the loop's
    // iterators.
    for (const auto& object : std::vector(m_owned)) {
        object->Dispose();
    }
    if (m_view) {
        m_view->Destroy();
    }
    m_view = nullptr;
    Pooling::ObjectPool::OnBoardDestroyed();
    // Raised last, when the cells are empty and the view is released; the pin still holds the
    // board for these handlers.
    m_events.Board.OnDestroyed();
}

Level& Board::GetLevel() const {
    if (m_level == nullptr) {
        throw Support::InvalidOperationException("This board is not played by a level.");
    }
    return *m_level;
}

// What the board keeps for others

void Board::Own(std::shared_ptr<Support::IDisposable> object) {
    m_owned.push_back(std::move(object));
}

void Board::StartUpdatingModifier(Modifiers::IModifier& modifier) {
    // A modifier is held once however often it is started, so a single StopUpdatingModifier
    // releases it.
    if (auto shared = Support::Shared(&modifier); !Support::Contains(m_boardMods, shared)) {
        m_boardMods.push_back(std::move(shared));
    }
}

void Board::StopUpdatingModifier(Modifiers::IModifier& modifier) {
    Support::RemoveFirst(m_boardMods, Support::Shared(&modifier));
}

int Board::TypeCount(const BlockerType& type) const {
    const auto found = m_typeCounts.find(&type);
    return found != m_typeCounts.end() ? found->second : 0;
}

void Board::ChangeTypeCount(const BlockerType& type, int difference) {
    // An unknown kind starts from 0, so a first difference of 1 makes its count 1.
    m_typeCounts[&type] += difference;
}

// Routines

std::shared_ptr<Utils::IRoutine> Board::RunLogicRoutine(Support::Coroutine coroutine) {
    return RunRoutine(m_logicRoutineRunner, std::move(coroutine));
}

std::shared_ptr<Utils::IRoutine> Board::RunVisualRoutine(Support::Coroutine coroutine) {
    return RunRoutine(m_visualRoutineRunner, std::move(coroutine));
}

// The result is never left null: on a destroyed board the given coroutine is dropped unrun and the
// caller gets an empty routine that is already stopped. The pin matters because the first stretch
// runs inside this call and may end the board.
std::shared_ptr<Utils::IRoutine> Board::RunRoutine(Utils::RoutineRunner& runner, Support::Coroutine coroutine) {
    const auto pin = Pin();
    auto routine = Utils::MakeRoutine(m_isDestroyed ? Support::Coroutine() : std::move(coroutine));
    if (m_isDestroyed) {
        routine->Stop();
    } else {
        runner.RunRoutine(routine);
    }
    return routine;
}

void Board::UpdateLogicRoutines() {
    const auto pin = Pin();
    m_logicRoutineRunner.Update();
}

void Board::UpdateVisualRoutines() {
    const auto pin = Pin();
    m_visualRoutineRunner.Update();
}

// Move suggestion

void Board::SuggestAvailableMatch() {
    // The finder is the level's, and may serve the next board by now.
    if (m_isDestroyed) {
        return;
    }
    const auto pin = Pin();
    const std::vector<Matches::AvailableMatch> matches = AvailableMatchFinder().GetAvailableMatches();
    // The list is raised even when empty, so listeners also learn that no move is left; the single
    // best match is raised only if there is one.
    m_events.Board.OnAvailableMatches(matches);
    if (!matches.empty()) {
        m_events.Board.OnAvailableMatch(matches.front());
    }
}

void Board::StageStarted() {
    m_isStageStarted = true;
    SuggestAvailableMatch();
}

void Board::OnStartedIdling(bool) {
    SuggestAvailableMatch();
}

void Board::OnBlockerCreated(ISlot&, IBlocker& blocker, bool) {
    // Blockers placed before the first stage starts cause no search, since StageStarted makes one
    // anyway. Later, only kinds that hold a piece or block matching do.
    if (m_isStageStarted && (blocker.Type().BlockContainPiece() || blocker.Type().BlockMatch())) {
        SuggestAvailableMatch();
    }
}

// Content

void Board::ReplacePieceWithType(ISlot& slot, const PieceType& type, int color, bool stabilizeSlot) {
    // Colour and size must be read from the old piece before DestroyPiece, after which this plain
    // pointer may dangle. An explicit colour wins; with kNoColor a former colour 3 stays 3.
    const IPiece* former = slot.GetPiece();
    if (color == kNoColor) {
        color = former != nullptr ? former->Color()
                                  : ColorValidator().FindValidColor(slot, Matches::AvailableMatches::Allow, kNoColor);
    }
    // A big piece may have another size than its kind's default. Replacing a 3x3 piece by its own
    // kind keeps 3x3 even where type.Size() says 2x2; another kind takes its own size.
    const bool keepsSize = former != nullptr && former->IsBigPiece() && former->Type() == &type;
    const Vector2Int size = keepsSize ? former->AsBigPiece()->Size() : type.Size();
    slot.DestroyPiece();

    std::shared_ptr<IPiece> piece;
    if (type.BigPiece()) {
        piece = std::make_shared<BigPieceMaster>(*this, &type, size);
    } else {
        piece = std::make_shared<Piece>(*this, &type, color);
    }
    piece->AddToSlot(slot);
    piece->OnReplaced(slot);
    // A piece that already falls after entering the cell is left to it; otherwise the slot is
    // marked unstable on request.
    if (stabilizeSlot && !piece->IsFalling()) {
        slot.SetUnstable();
    }
}

void Board::ReplacePieceWithBlocker(ISlot& slot, const BlockerType& type) {
    Blocker::Create(Data::Blocker::BlockerData(type), *this)->AddToSlot(slot);
}

void Board::ChangePieceColor(ISlot& slot, int color) {
    // An empty cell stays empty. Unlike in ReplacePieceWithType, the old piece is not destroyed
    // first; the new one is added over it.
    if (slot.GetPiece() != nullptr) {
        std::make_shared<Piece>(*this, slot.PieceType(), color)->AddToSlot(slot);
    }
}

void Board::FallSlotContentToSlot(ISlot& origin, ISlot& destiny, Direction fallDirection) {
    // This reference keeps the piece alive while it changes cells, whatever the handlers do with
    // it.
    const auto piece = Support::Shared(origin.GetPiece());
    destiny.SetPiece(piece);
    origin.SetPiece(nullptr);
    m_events.Slot.OnDestabilized(origin);
    // A collector may have taken the piece as it entered.
    if (!piece || destiny.GetPiece() != piece.get()) {
        return;
    }
    // The view changes parent before the animation starts, so the movement is relative to the new
    // cell.
    HangUnder(*piece, destiny);
    if (origin.UseTeleportAnimation(fallDirection)) {
        // The callback owns a reference too, so the piece still exists when the teleport ends.
        piece->UpdateViewTeleport([piece] { piece->SetIsMoving(false); }, true, true);
    } else {
        piece->Fall(0);
    }
}

void Board::ActivatePieceInSlot(Vector2Int coords) {
    if (ISlot* slot = GetSlot(coords); slot != nullptr && slot->GetPiece() != nullptr) {
        slot->ActivateByEffect(0, nullptr, nullptr);
    }
}

void Board::ActivateAdjecentToSlot(Vector2Int coords, int matchColor, int damage, const SlotList* selected,
                                   IPiece* effectSource) {
    ISlot* slot = GetSlot(coords);
    if (slot == nullptr) {
        return;
    }
    // Directions that this cell blocks are left out before any neighbour is looked up.
    for (const Direction direction : AsCollection(Minus(Direction::Straight, slot->BlockedDirections()))) {
        ISlot* neighbor = slot->GetNeighbor(direction);
        // The connection test comes first, as it rules out a cell reached through a teleport. A
        // null selected list excludes nobody.
        if (AreConnected(*slot, direction, neighbor) &&
            (selected == nullptr || !Support::Contains(*selected, neighbor))) {
            neighbor->ActivateByAdjacency(*this, *slot, matchColor, damage, selected, effectSource);
        }
    }
}

void Board::UpdateSlotViews(ISlot& origin, ISlot& target, Callback callback, float duration) {
    const auto first = Support::Shared(origin.GetPiece());
    const auto second = Support::Shared(target.GetPiece());
    // Both views are hung under their new cells before either moves, since the first update may
    // already run the callback.
    if (second) {
        HangUnder(*second, target);
    }
    if (first) {
        HangUnder(*first, origin);
        // Handing over the callback by exchange leaves null behind, so it goes to one piece only:
        // the origin's if there is one, else the target's.
        first->UpdateView(std::exchange(callback, nullptr), duration);
    }
    if (second) {
        second->UpdateView(std::move(callback), duration);
    }
}

void Board::HangUnder(const IPiece& piece, const ISlot& slot) {
    const ViewRef view = piece.View();
    const ViewRef parent = slot.View();
    // Does nothing when either view is absent, so pieces can also move on a board that is not
    // drawn.
    if (view && parent) {
        view->SetParent(parent);
    }
}

} // namespace Vesk
