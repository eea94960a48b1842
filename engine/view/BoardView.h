/*
 * Declares the scene component that presents a board and answers as its `IBoardView`. `Initialize`
 * gives the size of the grid, `Instantiate` builds the views for a board, and `Destroy` is its
 * counterpart. In between, callers look up cells by coordinates or by a point in board, world or
 * screen space, and run the coroutines that move the board. The root, the cell views and the slot
 * size are the state kept between those calls.
 */
#pragma once

#include "engine/view/IBoardView.h"

namespace Vesk::View {

// A forward declaration is enough for the `Host::Ref` below, so that users of this header do not
// depend on the mask's own.
class MaskController;

/// Builds a board's scene objects under its own object, with the look that "BoardData" gives.
class BoardView final : public Host::Component, public IBoardView {
public:
    /// Comes before every `Instantiate`.
    void Initialize(int width, int height);

    [[nodiscard]] Host::Vector2 SlotSize() const override { return m_slotSize; }
    /// Unless it is set, the first board takes it from the cell template.
    void SetSlotSize(Host::Vector2 size) { m_slotSize = size; }
    [[nodiscard]] ViewRef GetBoard() const override { return m_root; }
    [[nodiscard]] ViewRef SlotSelection() const override { return m_slotSelection; }
    [[nodiscard]] const Data::BoardData& GetBoardData() const override;

    void Instantiate(Board& board, const Data::LevelData& levelData, const Host::SceneObject* backgroundTemplate,
                     Host::Camera* camera) override;
    void Destroy() override;

    [[nodiscard]] ViewRef GetSlot(Vector2Int coords) const override;
    [[nodiscard]] const Host::SceneObject* GetTargetedHighlightTemplate(Data::Difficulty difficulty) const override;

    [[nodiscard]] ISlot* GetSlotInBoardPosition(Host::Vector2 position) const override;
    [[nodiscard]] ISlot* GetSlotInScreenPosition(Host::Vector2 screenSpaceCoords) const override;
    [[nodiscard]] ISlot* GetSlotInWorldPosition(Host::Vector3 position) const override;
    [[nodiscard]] Host::Vector3 WorldToBoardSpace(Host::Vector3 worldSpaceCoords) const override;
    [[nodiscard]] Host::Vector3 ScreenToBoardSpace(Host::Vector2 screenSpaceCoords) const override;

    void AddAsChild(Host::SceneObject& object) override;
    [[nodiscard]] Support::Coroutine AnimateSlot(ViewRef view, int index) override;

    [[nodiscard]] Support::Coroutine UpdatePosition(int minX, int maxX, int minY, int maxY, float duration,
                                                    bool useEasing) override;
    [[nodiscard]] Support::Coroutine UpdatePosition(Host::Vector3 target, float duration) override;
    void UpdateCameraMasks(std::vector<Direction> edges, int minX, int maxX, int minY, int maxY,
                           float duration) override;

private:
    void CreateRoot();
    [[nodiscard]] Host::Vector2 MeasureSlot() const;
    void CreateSlotView(Vector2Int coords);
    void CreateEdges();
    [[nodiscard]] int SortingOrderAt(Vector2Int coords) const;
    /// From the centre of cell (0, 0) to the centre of the grid.
    [[nodiscard]] Host::Vector2 HalfSpan() const;
    // In a 9 by 9 grid with slots of size (1, 1), the half span is (4, 4). Cell (0, 0) then has
    // its centre at (-4, -4) in board space, and cell (4, 4) lies at the origin.
    [[nodiscard]] Host::Vector3 CellCenter(Vector2Int coords) const;
    Support::Coroutine MoveBoard(Host::Vector3 target, float duration, bool useEasing);

    int m_width = 0;
    int m_height = 0;
    Host::Vector2 m_slotSize;
    Data::Difficulty m_difficulty = Data::Difficulty::Normal;
    Host::Ref<Board> m_board;
    // `Instantiate` accepts a null camera and a null background, so test these references before
    // use.
    Host::Ref<Host::Camera> m_camera;
    Host::Ref<Host::SceneObject> m_background;
    Host::Ref<MaskController> m_mask;
    ViewRef m_root;
    ViewRef m_slotSelection;
    /// Row by row, from the bottom.
    std::vector<ViewRef> m_slotViews;
    // Mutable, so that a const method such as `GetBoardData` may assign it.
    mutable Host::AssetPtr<Data::BoardData> m_boardData;
};

} // namespace Vesk::View
