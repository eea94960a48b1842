#pragma once

#include "engine/data/Difficulty.h"
#include "engine/view/ITransform.h"

namespace Host {
class Camera;
} // namespace Host

namespace Vesk::Data {
class BoardData;
} // namespace Vesk::Data

namespace Vesk::View {

/// The presentation of a board. Board space is the root's own: its origin is the centre of the grid.
class IBoardView : public virtual Support::Object {
public:
    /// Of one cell, in board space.
    [[nodiscard]] virtual Host::Vector2 SlotSize() const = 0;
    /// The root of all the board's views.
    [[nodiscard]] virtual ViewRef GetBoard() const = 0;
    /// The frame around the selected cell.
    [[nodiscard]] virtual ViewRef SlotSelection() const = 0;
    [[nodiscard]] virtual const Data::BoardData& GetBoardData() const = 0;

    /// Builds the views of the cells and of all that they hold. The background and the camera may be null.
    virtual void Instantiate(Board& board, const Data::LevelData& levelData,
                             const Host::SceneObject* backgroundTemplate, Host::Camera* camera) = 0;
    virtual void Destroy() = 0;

    /// Null where the board has no cell.
    [[nodiscard]] virtual ViewRef GetSlot(Vector2Int coords) const = 0;
    [[nodiscard]] virtual const Host::SceneObject* GetTargetedHighlightTemplate(Data::Difficulty difficulty) const = 0;

    [[nodiscard]] virtual ISlot* GetSlotInBoardPosition(Host::Vector2 position) const = 0;
    [[nodiscard]] virtual ISlot* GetSlotInScreenPosition(Host::Vector2 screenSpaceCoords) const = 0;
    [[nodiscard]] virtual ISlot* GetSlotInWorldPosition(Host::Vector3 position) const = 0;
    [[nodiscard]] virtual Host::Vector3 WorldToBoardSpace(Host::Vector3 worldSpaceCoords) const = 0;
    /// Zero for a point whose ray misses the board.
    [[nodiscard]] virtual Host::Vector3 ScreenToBoardSpace(Host::Vector2 screenSpaceCoords) const = 0;

    /// Hangs an object beside the root, so that it stays put when the board moves.
    virtual void AddAsChild(Host::SceneObject& object) = 0;
    /// Plays the highlight animations one after the other, in the colour `index`.
    [[nodiscard]] virtual Support::Coroutine AnimateSlot(ViewRef view, int index) = 0;

    /// Centres a range of cells. The board is not interactable while it moves.
    [[nodiscard]] virtual Support::Coroutine UpdatePosition(int minX, int maxX, int minY, int maxY, float duration,
                                                            bool useEasing) = 0;
    [[nodiscard]] virtual Support::Coroutine UpdatePosition(Host::Vector3 target, float duration) = 0;
    /// Fits the mask to a range of cells. `edges` are the sides beyond which the level goes on.
    virtual void UpdateCameraMasks(std::vector<Direction> edges, int minX, int maxX, int minY, int maxY,
                                   float duration) = 0;
};

} // namespace Vesk::View
