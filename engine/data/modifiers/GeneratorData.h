#pragma once

#include "engine/data/BlockerTypeData.h"
#include "engine/data/PieceTypeData.h"
#include "engine/data/modifiers/ModifierData.h"

namespace Vesk::Data {

/// What a sequence generator may produce at one step: a piece, a blocker or both.
class SequenceElement {
public:
    SequenceElement() = default;
    SequenceElement(const Piece::PieceTypeData* piece, const Blocker::BlockerTypeData* blocker, int color, int weight,
                    int maxCount, int fixedCount, Vector2Int size)
        : m_piece(Retain(piece)), m_color(color), m_blocker(Retain(blocker)), m_weight(weight), m_maxCount(maxCount),
          m_fixedCount(fixedCount), m_size(size) {}

    [[nodiscard]] const Piece::PieceTypeData* GetPiece() const { return m_piece.get(); }
    void SetPiece(const Piece::PieceTypeData* value) { m_piece = Retain(value); }
    [[nodiscard]] int Color() const { return m_color; }
    void SetColor(int value) { m_color = value; }
    [[nodiscard]] const Blocker::BlockerTypeData* GetBlocker() const { return m_blocker.get(); }
    void SetBlocker(const Blocker::BlockerTypeData* value) { m_blocker = Retain(value); }
    [[nodiscard]] int Weight() const { return m_weight; }
    void SetWeight(int value) { m_weight = value; }
    /// The most on the board at once; -1 for no limit.
    [[nodiscard]] int MaxCount() const { return m_maxCount; }
    void SetMaxCount(int value) { m_maxCount = value; }
    /// The most in all; -1 for no limit.
    [[nodiscard]] int FixedCount() const { return m_fixedCount; }
    void SetFixedCount(int value) { m_fixedCount = value; }
    [[nodiscard]] Vector2Int Size() const { return m_size; }
    void SetSize(Vector2Int value) { m_size = value; }

    [[nodiscard]] std::string GetName() const;
    void Describe(Host::Fields& fields);

private:
    Host::AssetPtr<Piece::PieceTypeData> m_piece;
    int m_color = kNoColor;
    Host::AssetPtr<Blocker::BlockerTypeData> m_blocker;
    int m_weight = -100;
    int m_maxCount = -1;
    int m_fixedCount = -1;
    Vector2Int m_size;
};

} // namespace Vesk::Data

namespace Vesk::Data::Modifiers {

/// A piece that a generator may draw.
class PieceGenerationData {
public:
    PieceGenerationData() = default;
    PieceGenerationData(const Piece::PieceTypeData* type, int color, int weight, int fixedCount, int concurrentAmount,
                        bool checkGoal, Vector2Int size)
        : m_type(Retain(type)), m_color(color), m_weight(weight), m_fixedCount(fixedCount),
          m_concurrentAmount(concurrentAmount), m_checkGoal(checkGoal), m_size(size) {}

    [[nodiscard]] const Piece::PieceTypeData* Type() const { return m_type.get(); }
    /// `kNoColor` draws one of the level's colours.
    [[nodiscard]] int Color() const { return m_color; }
    [[nodiscard]] int Weight() const { return m_weight; }
    /// How many to produce in all; -1 for no limit.
    [[nodiscard]] int FixedCount() const { return m_fixedCount; }
    void SetFixedCount(int value) { m_fixedCount = value; }
    /// The most on the board at once; 0 or less for no limit.
    [[nodiscard]] int MaxCount() const { return m_concurrentAmount; }
    /// Only while the goals need more than the board holds.
    [[nodiscard]] bool CheckGoal() const { return m_checkGoal; }
    [[nodiscard]] Vector2Int Size() const { return m_size; }

    void Describe(Host::Fields& fields);

private:
    Host::AssetPtr<Piece::PieceTypeData> m_type;
    int m_color = 0;
    int m_weight = 0;
    int m_fixedCount = 0;
    int m_concurrentAmount = 0;
    bool m_checkGoal = false;
    Vector2Int m_size;
};

/// A blocker that a generator may draw. The limits are those of a piece, counted over the kind's set of layers.
class BlockerGenerationData {
public:
    BlockerGenerationData() = default;
    BlockerGenerationData(const Blocker::BlockerTypeData* type, int weight, int fixedCount, int concurrentAmount,
                          bool checkGoal)
        : m_type(Retain(type)), m_weight(weight), m_fixedCount(fixedCount), m_concurrentAmount(concurrentAmount),
          m_checkGoal(checkGoal) {}

    [[nodiscard]] const Blocker::BlockerTypeData* Type() const { return m_type.get(); }
    [[nodiscard]] int Weight() const { return m_weight; }
    [[nodiscard]] int FixedCount() const { return m_fixedCount; }
    void SetFixedCount(int value) { m_fixedCount = value; }
    [[nodiscard]] int MaxCount() const { return m_concurrentAmount; }
    [[nodiscard]] bool CheckGoal() const { return m_checkGoal; }

    void Describe(Host::Fields& fields);

private:
    Host::AssetPtr<Blocker::BlockerTypeData> m_type;
    int m_weight = 1;
    int m_fixedCount = -1;
    int m_concurrentAmount = -1;
    bool m_checkGoal = false;
};

using PieceGenerationDataList = ListHolder<PieceGenerationData>;
using BlockerGenerationDataList = ListHolder<BlockerGenerationData>;

/// A cell that refills itself with entries drawn by weight.
class GeneratorData final : public ModifierData {
public:
    [[nodiscard]] const PieceGenerationDataList& GenerationInfoList() const { return m_pieces; }
    void SetGenerationInfoList(PieceGenerationDataList value) { m_pieces = std::move(value); }
    [[nodiscard]] const BlockerGenerationDataList& BlockerInfoList() const { return m_blockers; }
    void SetBlockerInfoList(BlockerGenerationDataList value) { m_blockers = std::move(value); }
    /// Once the level is won, it gives plain pieces of every colour.
    [[nodiscard]] bool RandomizeOnLevelComplete() const { return m_randomizeOnLevelComplete; }
    void SetRandomizeOnLevelComplete(bool value) { m_randomizeOnLevelComplete = value; }

    [[nodiscard]] std::vector<PieceGenerationData> GetGenerationListCopy() const { return m_pieces.List(); }
    [[nodiscard]] std::vector<BlockerGenerationData> GetBlockerListCopy() const { return m_blockers.List(); }
    /// What share of the entries' total that weight is.
    [[nodiscard]] float GetPiecePercentage(int weight) const;
    [[nodiscard]] float GetBlockerPercentage(int weight) const;

    /// Adds an entry for the default piece in any colour.
    void Initialize(const ModifierTypeData& type, const SettingsData& settings) override;
    /// The clone always randomises on completion.
    [[nodiscard]] std::shared_ptr<ModifierData> Clone() const override;
    void CopyFromData(const ModifierData* data) override;
    void Describe(Host::Fields& fields) override;
    void ExpandContent(Host::Json& json) override;

private:
    PieceGenerationDataList m_pieces;
    BlockerGenerationDataList m_blockers;
    bool m_randomizeOnLevelComplete = true;
};

/// A kind of generator.
class GeneratorTypeData final : public KeyedModifierFamily<GeneratorData> {
    ModifierPtr Build(const GeneratorData& data, const LevelData* level, ISlot& slot, Board& board) const override;

public:
    /// Each new piece starts as fast as the one before it falls by now.
    [[nodiscard]] bool GroupFalling() const { return m_groupFalling; }
    void SetGroupFalling(bool value) { m_groupFalling = value; }

    void Describe(Host::Fields& fields) override;

private:
    bool m_groupFalling = false;
};

using SequenceElementList = ListHolder<SequenceElement>;

/// One step of a sequence, at which one element is drawn by weight.
class SequenceGroup {
public:
    SequenceGroup() = default;
    explicit SequenceGroup(std::string name, SequenceElementList elements = {})
        : m_name(std::move(name)), m_elements(std::move(elements)) {}

    [[nodiscard]] const std::string& Name() const { return m_name; }
    void SetName(std::string value) { m_name = std::move(value); }
    [[nodiscard]] const SequenceElementList& Elements() const { return m_elements; }
    void SetElements(SequenceElementList value) { m_elements = std::move(value); }

    [[nodiscard]] float GetRelativePercentage(int weight) const;
    [[nodiscard]] SequenceGroup Clone() const { return *this; }
    void Describe(Host::Fields& fields);

private:
    std::string m_name;
    SequenceElementList m_elements;
};

using SequenceGroupList = ListHolder<SequenceGroup>;

/// A cell that refills itself from its groups in turn.
class SequenceGeneratorData final : public ModifierData {
public:
    [[nodiscard]] const SequenceGroupList& SequenceInfoList() const { return m_sequence; }
    void SetSequenceInfoList(SequenceGroupList value) { m_sequence = std::move(value); }
    [[nodiscard]] std::vector<SequenceGroup> GetGenerationListCopy() const { return m_sequence.List(); }

    [[nodiscard]] std::string_view Initials() const override { return "S"; }
    [[nodiscard]] std::shared_ptr<ModifierData> Clone() const override {
        return CloneSettings<SequenceGeneratorData>();
    }
    void CopyFromData(const ModifierData* data) override;
    void Describe(Host::Fields& fields) override;

private:
    SequenceGroupList m_sequence;
};

/// A kind of sequence generator.
class SequenceGeneratorTypeData final : public KeyedModifierFamily<SequenceGeneratorData> {
    ModifierPtr Build(const SequenceGeneratorData& data, const LevelData* level, ISlot& slot,
                      Board& board) const override;

public:
    [[nodiscard]] bool GroupFalling() const { return m_groupFalling; }
    void SetGroupFalling(bool value) { m_groupFalling = value; }

    void Describe(Host::Fields& fields) override;

private:
    bool m_groupFalling = false;
};

} // namespace Vesk::Data::Modifiers
