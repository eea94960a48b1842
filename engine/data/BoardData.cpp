/*
 * Finds the look of the board for a difficulty and hands out its templates, animations and hint
 * settings. The getters of BoardData that take a difficulty go through Look, apart from
 * GetLabelingData, which Look itself relies on; the found BoardLabelingData then gives the value.
 * A missing look ends in an exception, while a missing template inside a look comes back as null.
 */
#include "engine/data/BoardData.h"

#include "engine/matching/hints/FollowPathAnimationExtension.h"
#include "host/assets/Fields.h"
#include "host/scene/SceneObject.h"

namespace Vesk::Data {

const Host::SceneObject* BoardLabelingData::GetSlotTemplate(bool odd) const {
    // The secondary template needs all three: an odd cell, the pattern switched on and a template
    // that is set. Otherwise the primary one is used, so a look without a secondary template still
    // draws its odd cells.
    return (odd && m_checkerboardPattern && m_secondarySlotTemplate ? m_secondarySlotTemplate : m_primarySlotTemplate)
        .Get();
}

const Host::SceneObject* BoardLabelingData::GetInnerEdgeTemplate(InnerEdges edge) const {
    // The edge's numeric value is the index, so the stored order must follow the enumerators. A
    // list that is too short gives null.
    return TemplateAt(m_innerSlotTemplate, static_cast<int>(edge));
}

const Host::SceneObject* BoardLabelingData::GetOuterEdgeTemplate(OuterEdges edge) const {
    return TemplateAt(m_outerSlotTemplate, static_cast<int>(edge));
}

void BoardLabelingData::Init() {
    // Replaces the whole list with one empty entry per edge, so templates set earlier are lost.
    m_innerSlotTemplate.assign(kInnerEdgeCount, nullptr);
    m_outerSlotTemplate.assign(kOuterEdgeCount, nullptr);
}

void BoardLabelingData::Describe(Host::Fields& fields) {
    fields("m_difficulty", m_difficulty);
    fields("m_checkerboardPattern", m_checkerboardPattern);
    fields("m_primarySlotTemplate", m_primarySlotTemplate);
    fields("m_secondarySlotTemplate", m_secondarySlotTemplate);
    fields("m_selectionTemplate", m_selectionTemplate);
    fields("m_targetedHighlightTemplate", m_targetedHighlightTemplate);
    fields("m_innerSlotTemplate", m_innerSlotTemplate);
    fields("m_outerSlotTemplate", m_outerSlotTemplate);
    fields("m_slotHighlightAnimations", m_slotHighlightAnimations);
    fields("m_gravityHintAnimation", m_gravityHintAnimation);
    fields("m_movementSpeed", m_movementSpeed);
    fields("m_frequencyInSeconds", m_frequencyInSeconds);
    fields("m_animationLinger", m_animationLinger);
    fields("m_gravityHintExtensions", m_gravityHintExtensions);
}

const BoardLabelingData* BoardData::GetLabelingData(Difficulty difficulty) const {
    for (const auto& look : m_labelingData) {
        // Empty entries are skipped. If two looks share a difficulty, the first in the list wins.
        if (look && look->GetDifficulty() == difficulty) {
            return look.get();
        }
    }
    return nullptr;
}

// Returns a reference, so the getters below need no null check of their own. Use GetLabelingData
// to test whether a look exists without risking the exception.
const BoardLabelingData& BoardData::Look(Difficulty difficulty) const {
    if (const BoardLabelingData* look = GetLabelingData(difficulty)) {
        return *look;
    }
    throw Host::ContentError("labelingData",
                             "there is no look for difficulty " + std::to_string(static_cast<int>(difficulty)),
                             ResourcePath());
}

const Host::SceneObject* BoardData::GetSlotTemplate(Difficulty difficulty, bool odd) const {
    // Null here means that the look has no such template, as a missing look would have thrown.
    return Look(difficulty).GetSlotTemplate(odd);
}

const Host::SceneObject* BoardData::GetSelectionTemplate(Difficulty difficulty) const {
    return Look(difficulty).SelectionTemplate();
}

const Host::SceneObject* BoardData::GetTargetedHighlightTemplate(Difficulty difficulty) const {
    return Look(difficulty).TargetedHighlightTemplate();
}

// Refers to the list inside the look rather than a copy, so it must not outlive that look.
const Piece::Animation::AnimationDataList& BoardData::GetHighlightAnimations(Difficulty difficulty) const {
    return Look(difficulty).GetSlotHighlightAnimations();
}

const std::vector<TemplateRef>& BoardData::GetInnerEdges(Difficulty difficulty) const {
    return Look(difficulty).GetInnerEdges();
}

const std::vector<TemplateRef>& BoardData::GetOuterEdges(Difficulty difficulty) const {
    return Look(difficulty).GetOuterEdges();
}

// Reads one entry with a bounds check, whereas a caller that indexes the list from GetInnerEdges
// must check the range itself.
const Host::SceneObject* BoardData::GetInnerEdgeTemplate(Difficulty difficulty, InnerEdges edge) const {
    return Look(difficulty).GetInnerEdgeTemplate(edge);
}

const Host::SceneObject* BoardData::GetOuterEdgeTemplate(Difficulty difficulty, OuterEdges edge) const {
    return Look(difficulty).GetOuterEdgeTemplate(edge);
}

// Despite the plural name, this gives a single template, or null when none is set.
const Host::SceneObject* BoardData::GetGravityHintAnimations(Difficulty difficulty) const {
    return Look(difficulty).GravityHintAnimation();
}

float BoardData::GetGravityHintSpeed(Difficulty difficulty) const {
    return Look(difficulty).GravityHintSpeed();
}

int BoardData::GetGravityHintFrequency(Difficulty difficulty) const {
    return Look(difficulty).GravityHintFrequency();
}

float BoardData::GetGravityHintAnimationLinger(Difficulty difficulty) const {
    return Look(difficulty).GravityHintAnimationLinger();
}

const BoardLabelingData::Extensions& BoardData::GetGravityHintExtensions(Difficulty difficulty) const {
    return Look(difficulty).GravityHintExtensions();
}

void BoardData::Describe(Host::Fields& fields) {
    // Duplicate difficulties are not rejected here, so the order of this list decides which look
    // is used.
    fields("m_labelingData", m_labelingData);
}

} // namespace Vesk::Data
