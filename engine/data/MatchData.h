#pragma once

#include "engine/data/PieceTypeData.h"
#include "engine/data/Shape.h"

// What a match, a tapped group and a pair of specials turn into.
namespace Vesk::Data {

/// A rule of the folder "Shapes": any of its patterns is a match, which may leave a special.
class ShapeData : public Host::Asset {
public:
    [[nodiscard]] const std::string& Description() const { return m_description; }
    /// The special after a mainly horizontal move.
    [[nodiscard]] const Piece::PieceTypeData* HorizontalPieceType() const { return m_horizontalPieceType.get(); }
    void SetHorizontalPieceType(const Piece::PieceTypeData* value) { m_horizontalPieceType = Retain(value); }
    [[nodiscard]] const Piece::PieceTypeData* VerticalPieceType() const { return m_verticalPieceType.get(); }
    void SetVerticalPieceType(const Piece::PieceTypeData* value) { m_verticalPieceType = Retain(value); }
    /// The heaviest rule that fits is taken.
    [[nodiscard]] int Weight() const { return m_weight; }
    void SetWeight(int value) { m_weight = value; }
    [[nodiscard]] const std::vector<Shape>& Shapes() const { return m_shapes; }
    void SetShapes(std::vector<Shape> value) { m_shapes = std::move(value); }

    void Describe(Host::Fields& fields) override;
    /// Patterns may be drawn as text; see docs/content.md.
    void ExpandContent(Host::Json& json) override;

private:
    std::string m_description;
    Host::AssetPtr<Piece::PieceTypeData> m_horizontalPieceType;
    Host::AssetPtr<Piece::PieceTypeData> m_verticalPieceType;
    int m_weight = 0;
    std::vector<Shape> m_shapes{Shape{}};
};

/// A rule of the folder "GroupMatches": what tapping a group of at least some size leaves.
class GroupMatchData : public Host::Asset {
public:
    [[nodiscard]] const std::string& Description() const { return m_description; }
    [[nodiscard]] int GroupLength() const { return m_groupLength; }
    void SetGroupLength(int value) { m_groupLength = value; }

    /// Null for a colour without one.
    [[nodiscard]] const Host::SceneObject* GetHintTemplate(int color) const {
        return TemplateAt(m_hintTemplate, color);
    }
    void SetHintTemplates(std::vector<TemplateRef> value) { m_hintTemplate = std::move(value); }

    /// Null for an index out of range.
    [[nodiscard]] const Piece::PieceTypeData* GetReplacementPiece(int index) const;
    [[nodiscard]] int GetReplacementPiecesLength() const { return static_cast<int>(m_replacementPieces.size()); }
    void SetReplacementPieces(AssetList<Piece::PieceTypeData> value) { m_replacementPieces = std::move(value); }

    void Describe(Host::Fields& fields) override;

private:
    std::string m_description;
    int m_groupLength = 0;
    std::vector<TemplateRef> m_hintTemplate;
    AssetList<Piece::PieceTypeData> m_replacementPieces;
};

/// What two specials become when they are swapped together.
class CombinationData {
public:
    CombinationData() = default;
    CombinationData(const Piece::PieceTypeData* first, const Piece::PieceTypeData* second,
                    const Piece::PieceTypeData* result = nullptr)
        : m_firstType(Retain(first)), m_secondType(Retain(second)), m_resultType(Retain(result)) {}

    [[nodiscard]] const Piece::PieceTypeData* FirstType() const { return m_firstType.get(); }
    void SetFirstType(const Piece::PieceTypeData* value) { m_firstType = Retain(value); }
    [[nodiscard]] const Piece::PieceTypeData* SecondType() const { return m_secondType.get(); }
    void SetSecondType(const Piece::PieceTypeData* value) { m_secondType = Retain(value); }
    [[nodiscard]] const Piece::PieceTypeData* ResultType() const { return m_resultType.get(); }
    void SetResultType(const Piece::PieceTypeData* value) { m_resultType = Retain(value); }

    /// Whether it is about these two, in either order.
    [[nodiscard]] bool IsPair(const Piece::PieceTypeData* first, const Piece::PieceTypeData* second) const {
        return (FirstType() == first && SecondType() == second) || (FirstType() == second && SecondType() == first);
    }
    /// The result plays no part.
    [[nodiscard]] bool Equals(const CombinationData& other) const {
        return IsPair(other.FirstType(), other.SecondType());
    }
    [[nodiscard]] CombinationData Clone() const { return *this; }
    /// Null changes nothing.
    void Set(const CombinationData* other);

    void Describe(Host::Fields& fields);

private:
    Host::AssetPtr<Piece::PieceTypeData> m_firstType;
    Host::AssetPtr<Piece::PieceTypeData> m_secondType;
    Host::AssetPtr<Piece::PieceTypeData> m_resultType;
};

/// All combinations, loaded from "Combinations/Combinations". The first for a pair holds.
class CombinationsData : public Host::Asset {
public:
    [[nodiscard]] const std::vector<CombinationData>& Combinations() const { return m_combinations; }
    void SetCombinations(std::vector<CombinationData> value) { m_combinations = std::move(value); }

    void Describe(Host::Fields& fields) override;

private:
    std::vector<CombinationData> m_combinations;
};

} // namespace Vesk::Data
