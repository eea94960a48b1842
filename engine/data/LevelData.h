#pragma once

#include "engine/data/Difficulty.h"
#include "engine/data/GroupData.h"
#include "engine/data/StageData.h"
#include "engine/data/WeightedColors.h"

namespace Vesk::Data {

class LevelDrawing;

/// One level. Content draws its grid and stages as text; see docs/content.md.
class LevelData : public Host::Asset {
public:
    /// The most groups that a level should define.
    static constexpr int MAX_GROUPS = 10;

    [[nodiscard]] int Id() const { return m_id; }
    void SetId(int value) { m_id = value; }
    /// Negative for no limit.
    [[nodiscard]] int MaxMoves() const { return m_maxMoves; }
    void SetMaxMoves(int value) { m_maxMoves = value; }
    [[nodiscard]] Difficulty GetDifficulty() const { return m_difficulty; }
    void SetDifficulty(Difficulty value) { m_difficulty = value; }
    /// Null stands for the default background.
    [[nodiscard]] const Host::SceneObject* BackgroundTemplate() const { return m_backgroundTemplate.Get(); }
    void SetBackgroundTemplate(TemplateRef value) { m_backgroundTemplate = value; }
    [[nodiscard]] bool GravityHints() const { return m_gravityHints; }
    void SetGravityHints(bool value) { m_gravityHints = value; }

    [[nodiscard]] int Width() const { return m_width; }
    [[nodiscard]] int Height() const { return m_height; }
    /// Makes a new grid of disabled cells.
    void Resize(int width, int height);
    /// Null outside the grid. A place without a cell has an entry that is not enabled.
    [[nodiscard]] const SlotData* GetSlot(int x, int y) const;
    [[nodiscard]] SlotData* GetSlot(int x, int y);
    /// These list enabled cells in column order.
    [[nodiscard]] std::vector<Vector2Int> GetEnabledCoords() const;
    [[nodiscard]] std::vector<Vector2Int> GetCoordsWithColorSet(int colorSet) const;
    [[nodiscard]] std::vector<Vector2Int> GetCoordsWithGroup(int group) const;

    /// Negative lets each board draw its own.
    [[nodiscard]] int Seed() const { return m_seed; }
    void SetSeed(int value) { m_seed = value; }
    /// The seed of the last board that was built from this level, which writes it.
    [[nodiscard]] int SeedUsed() const { return m_lastSeed; }
    void SetSeedUsed(int seed) const { m_lastSeed = seed; }
    [[nodiscard]] const std::vector<Modifiers::StartPieceGenerationData>& AvailablePieces() const {
        return m_availablePieces;
    }
    void SetAvailablePieces(std::vector<Modifiers::StartPieceGenerationData> value) {
        m_availablePieces = std::move(value);
    }
    [[nodiscard]] const std::vector<GroupData>& Groups() const { return m_groups; }
    void SetGroups(std::vector<GroupData> value) { m_groups = std::move(value); }
    [[nodiscard]] const std::vector<StageData>& Stages() const { return m_stages; }
    void SetStages(std::vector<StageData> value) { m_stages = std::move(value); }

    void Describe(Host::Fields& fields) override;
    void ExpandContent(Host::Json& json) override;
    /// Throws `ContentError` for a level that cannot be played.
    void OnLoaded() override;

private:
    void CheckGrid() const;
    void CheckStages() const;

    int m_id = 0;
    int m_maxMoves = 20;
    Difficulty m_difficulty = Difficulty::Normal;
    TemplateRef m_backgroundTemplate;
    bool m_gravityHints = false;
    int m_width = 0;
    int m_height = 0;
    std::string m_description;
    /// Row by row, from the bottom.
    std::vector<SlotData> m_slots;
    int m_seed = -1;
    mutable int m_lastSeed = -1;
    std::vector<Modifiers::StartPieceGenerationData> m_availablePieces;
    std::vector<GroupData> m_groups;
    std::vector<StageData> m_stages;
    /// Only between reading and `OnLoaded`.
    std::shared_ptr<LevelDrawing> m_drawing;
};

/// A named list of levels.
class LevelDataList {
public:
    [[nodiscard]] const std::string& Id() const { return m_id; }
    [[nodiscard]] const AssetList<LevelData>& List() const { return m_list; }

    void Describe(Host::Fields& fields);

private:
    std::string m_id;
    AssetList<LevelData> m_list;
};

} // namespace Vesk::Data
