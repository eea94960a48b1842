/*
 * Gathers how the board looks at each difficulty: templates for cells, borders and highlights, and
 * the settings of the gravity hint. `BoardLabelingData` is one such look, with plain setters and
 * getters over its own members. `BoardData` holds a list of looks and offers much the same getters
 * with a difficulty in front, so callers need not handle a look themselves. Both take part in
 * loading through `Describe`, and their templates are handed out as pointers to const scene
 * objects.
 */
#pragma once

#include "engine/data/Difficulty.h"
#include "engine/view/animation/AnimationData.h"

namespace Vesk::GravityHints {
// A declaration is enough here, since the header only names the type inside `AssetList`.
class FollowPathAnimationExtension;
} // namespace Vesk::GravityHints

namespace Vesk::Data {

/// The straight pieces and inner corners of a border, named after the side on which the cells lie.
enum class InnerEdges {
    // The values run from 0 to 7 in reading order, with no number for the middle: `InnerRight` is
    // 4 and `InnerDownLeft` is 5. An enumerator put in between would renumber all that follow it.
    InnerUpLeft,
    InnerUp,
    InnerUpRight,
    InnerLeft,
    InnerRight,
    InnerDownLeft,
    InnerDown,
    InnerDownRight
};
/// The outer corners of a border, named after the corner of the cell at which they sit.
enum class OuterEdges { OuterUpLeft, OuterUpRight, OuterDownLeft, OuterDownRight };

// Kept by hand: nothing ties the two counts to the enums, so a new enumerator has to be counted
// here as well. The last inner edge has the value 7, hence 8.
inline constexpr int kInnerEdgeCount = 8;
inline constexpr int kOuterEdgeCount = 4;

/// The look of the board at one difficulty.
class BoardLabelingData : public Host::Asset {
public:
    using Extensions = AssetList<GravityHints::FollowPathAnimationExtension>;

    [[nodiscard]] Difficulty GetDifficulty() const { return m_difficulty; }
    void SetDifficulty(Difficulty value) { m_difficulty = value; }

    /// A checkerboard has its second template, if any, on the odd cells.
    [[nodiscard]] const Host::SceneObject* GetSlotTemplate(bool odd) const;
    // Sets the flag alone; the two slot templates are set apart from it, in any order.
    void SetCheckerboardPattern(bool value) { m_checkerboardPattern = value; }
    void SetPrimarySlotTemplate(TemplateRef value) { m_primarySlotTemplate = value; }
    void SetSecondarySlotTemplate(TemplateRef value) { m_secondarySlotTemplate = value; }
    [[nodiscard]] const Host::SceneObject* SelectionTemplate() const { return m_selectionTemplate.Get(); }
    void SetSelectionTemplate(TemplateRef value) { m_selectionTemplate = value; }
    [[nodiscard]] const Host::SceneObject* TargetedHighlightTemplate() const {
        return m_targetedHighlightTemplate.Get();
    }
    void SetTargetedHighlightTemplate(TemplateRef value) { m_targetedHighlightTemplate = value; }

    // This is the member itself and not a copy, so references to its elements do not outlive a
    // call of `SetInnerEdges`. The same goes for the outer edges.
    [[nodiscard]] const std::vector<TemplateRef>& GetInnerEdges() const { return m_innerSlotTemplate; }
    // Replaces the whole list, so a caller that changes one edge has to pass the other edges too.
    void SetInnerEdges(std::vector<TemplateRef> value) { m_innerSlotTemplate = std::move(value); }
    [[nodiscard]] const std::vector<TemplateRef>& GetOuterEdges() const { return m_outerSlotTemplate; }
    void SetOuterEdges(std::vector<TemplateRef> value) { m_outerSlotTemplate = std::move(value); }
    [[nodiscard]] const Host::SceneObject* GetInnerEdgeTemplate(InnerEdges edge) const;
    [[nodiscard]] const Host::SceneObject* GetOuterEdgeTemplate(OuterEdges edge) const;
    /// Leaves an empty place for each edge.
    void Init();
    [[nodiscard]] const Piece::Animation::AnimationDataList& GetSlotHighlightAnimations() const {
        return m_slotHighlightAnimations;
    }
    void SetSlotHighlightAnimations(Piece::Animation::AnimationDataList value) {
        m_slotHighlightAnimations = std::move(value);
    }

    [[nodiscard]] const Host::SceneObject* GravityHintAnimation() const { return m_gravityHintAnimation.Get(); }
    void SetGravityHintAnimation(TemplateRef value) { m_gravityHintAnimation = value; }
    /// Cells a second.
    [[nodiscard]] float GravityHintSpeed() const { return m_movementSpeed; }
    void SetGravityHintSpeed(float value) { m_movementSpeed = value; }
    // A whole number, unlike the speed and the linger: 2.5 passed to the setter would be cut to 2.
    [[nodiscard]] int GravityHintFrequency() const { return m_frequencyInSeconds; }
    void SetGravityHintFrequency(int value) { m_frequencyInSeconds = value; }
    /// Seconds for which a hint stays at the end of its path.
    [[nodiscard]] float GravityHintAnimationLinger() const { return m_animationLinger; }
    void SetGravityHintAnimationLinger(float value) { m_animationLinger = value; }
    [[nodiscard]] const Extensions& GravityHintExtensions() const { return m_gravityHintExtensions; }
    void SetGravityHintExtensions(Extensions value) { m_gravityHintExtensions = std::move(value); }

    void Describe(Host::Fields& fields) override;

private:
    // A look whose difficulty is not given counts as one for `Normal`.
    Difficulty m_difficulty = Difficulty::Normal;
    bool m_checkerboardPattern = false;
    TemplateRef m_primarySlotTemplate;
    TemplateRef m_secondarySlotTemplate;
    TemplateRef m_selectionTemplate;
    TemplateRef m_targetedHighlightTemplate;
    // Both edge lists start without elements; the places for the edges come from `Init` or from a
    // list that is set.
    std::vector<TemplateRef> m_innerSlotTemplate;
    std::vector<TemplateRef> m_outerSlotTemplate;
    Piece::Animation::AnimationDataList m_slotHighlightAnimations;
    TemplateRef m_gravityHintAnimation;
    // At a speed of 3, a path of 6 cells takes 2 seconds. The initial 0 covers no distance, so a
    // look that shows hints needs a value of its own.
    float m_movementSpeed = 0;
    int m_frequencyInSeconds = 0;
    float m_animationLinger = 0;
    Extensions m_gravityHintExtensions;
};

/// The looks of the board, loaded from "BoardData". Asking about a difficulty without one throws `ContentError`.
class BoardData : public Host::Asset {
public:
    using InnerEdges = Data::InnerEdges;
    using OuterEdges = Data::OuterEdges;

    [[nodiscard]] const AssetList<BoardLabelingData>& LabelingData() const { return m_labelingData; }
    // The order counts: of two looks for `Hard`, the lookup by difficulty finds the earlier one,
    // and the later one stays hidden behind it.
    void SetLabelingData(AssetList<BoardLabelingData> value) { m_labelingData = std::move(value); }
    /// The first for that difficulty, or null.
    [[nodiscard]] const BoardLabelingData* GetLabelingData(Difficulty difficulty) const;
    // Returns a reference, so callers have no null to test. Use `GetLabelingData` where a missing
    // look is an expected case.
    [[nodiscard]] const BoardLabelingData& Look(Difficulty difficulty) const;

    [[nodiscard]] const Host::SceneObject* GetSlotTemplate(Difficulty difficulty, bool odd) const;
    [[nodiscard]] const Host::SceneObject* GetSelectionTemplate(Difficulty difficulty) const;
    [[nodiscard]] const Host::SceneObject* GetTargetedHighlightTemplate(Difficulty difficulty) const;
    [[nodiscard]] const Piece::Animation::AnimationDataList& GetHighlightAnimations(Difficulty difficulty) const;

    [[nodiscard]] const std::vector<TemplateRef>& GetInnerEdges(Difficulty difficulty) const;
    [[nodiscard]] const std::vector<TemplateRef>& GetOuterEdges(Difficulty difficulty) const;
    [[nodiscard]] const Host::SceneObject* GetInnerEdgeTemplate(Difficulty difficulty, InnerEdges edge) const;
    [[nodiscard]] const Host::SceneObject* GetOuterEdgeTemplate(Difficulty difficulty, OuterEdges edge) const;

    // One template despite the plural, as in `BoardLabelingData::GravityHintAnimation`.
    [[nodiscard]] const Host::SceneObject* GetGravityHintAnimations(Difficulty difficulty) const;
    [[nodiscard]] float GetGravityHintSpeed(Difficulty difficulty) const;
    [[nodiscard]] int GetGravityHintFrequency(Difficulty difficulty) const;
    [[nodiscard]] float GetGravityHintAnimationLinger(Difficulty difficulty) const;
    [[nodiscard]] const BoardLabelingData::Extensions& GetGravityHintExtensions(Difficulty difficulty) const;

    void Describe(Host::Fields& fields) override;

private:
    // The list type does not keep difficulties apart, so entries may share one.
    AssetList<BoardLabelingData> m_labelingData;
};

} // namespace Vesk::Data
