#pragma once

#include "engine/board/Direction.h"
#include "support/Object.h"

#include <functional>
#include <memory>
#include <vector>

// The names that the board's interfaces mention, and who owns what:
//
// - The level owns the board through a `shared_ptr`, and the board owns its cells. Pass `Board&` and `ISlot&`, or
//   `ISlot*` where there may be none. Both stay valid in every routine that runs on that board.
// - Pieces, blockers and modifiers are shared. Calls take `T&` or `T*` and getters answer `T*`, borrowed until the
//   board next changes. Whoever needs one across an activation, an event or a `co_yield` takes
//   `Support::Shared(pointer)`. They may be used after `Dispose`, and they pin themselves during their own calls.
// - Data assets are read-only and outlive the board: pass `const T&` or `const T*`, and compare them by address.
//   What an asset must remember between calls goes into `Board::StateOf`.
// - Views belong to the scene, and are held as `ViewRef`, which is null when there is none.
// - Routines take their parameters by value, except for the board, cells and assets.
namespace Vesk {

class Board;
class BoardModel;
class Gravity;
class IBigPiece;
class IBlocker;
class IBoardInitializer;
class IPiece;
class ISlot;
class Level;
class RandomGenerator;

namespace Data {
class GoalData;
class LevelData;
class SettingsData;
class SlotData;
class StageData;
} // namespace Data

namespace Data::Blocker {
class BlockerData;
class BlockerTypeData;
} // namespace Data::Blocker

namespace Data::Modifiers {
class ModifierTypeData;
} // namespace Data::Modifiers

namespace Data::Piece {
class PieceTypeData;
} // namespace Data::Piece

namespace Events {
struct MatchEvents;
} // namespace Events

namespace Goals {
class IGoal;
} // namespace Goals

namespace Matches {
struct AvailableMatch;
class IAvailableMatchFinder;
class IColorGroupDatabase;
class IColorValidator;
class IMatchResolver;
} // namespace Matches

namespace Modifiers {
class ConveyorController;
class GoalAreaController;
class IModifier;
class MovingPanelController;
} // namespace Modifiers

namespace Utils {
class IRoutine;
} // namespace Utils

namespace View {
class IBoardView;
class ITransform;
} // namespace View

/// The colour of what has none.
inline constexpr int kNoColor = -1;

using SlotList = std::vector<ISlot*>;
/// Layers, heaviest first. Walk a copy when the walk can remove one.
using BlockerList = std::vector<std::shared_ptr<IBlocker>>;
using ModifierList = std::vector<std::shared_ptr<Modifiers::IModifier>>;
using ViewRef = Support::Ref<View::ITransform>;
/// A completion callback. It may be empty.
using Callback = std::function<void()>;

} // namespace Vesk
