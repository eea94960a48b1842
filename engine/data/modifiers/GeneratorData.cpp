/*
 * Prepares the data of weighted and sequence generators: it names elements, lists stored fields,
 * copies settings and works out what share of a draw a weight has. A new generator gets its first
 * entry in Initialize, while hand-written entries get their missing values in ExpandContent. The
 * three percentage methods share one helper, which sums the weights of the list it is given.
 */
#include "engine/data/modifiers/GeneratorData.h"

#include "engine/data/SettingsData.h"
#include "host/assets/Fields.h"
#include "support/Numbers.h"

#include <cmath>

namespace Vesk::Data {

// Joins the names that are there: a piece "A" with a blocker "B" gives "A + B", and the blocker
// alone gives "B". An element with neither gives "Empty".
std::string SequenceElement::GetName() const {
    std::string name = m_piece ? m_piece->Name() : "";
    if (m_blocker) {
        name += (m_piece ? " + " : "") + m_blocker->Name();
    }
    return name.empty() ? "Empty" : name;
}

void SequenceElement::Describe(Host::Fields& fields) {
    fields("m_piece", m_piece);
    fields("m_color", m_color);
    fields("m_blocker", m_blocker);
    fields("m_weight", m_weight);
    fields("m_maxCount", m_maxCount);
    fields("m_fixedCount", m_fixedCount);
    fields("m_size", m_size);
}

} // namespace Vesk::Data

namespace Vesk::Data::Modifiers {
namespace {

// The weight is set against the sum but not added to it, so the caller's entry must already be in
// the list. With weights 1 and 3, a weight of 1 gives 1 / 4 * 100 = 25.
template <IWeightable Entry>
float PercentageOf(int weight, const ListHolder<Entry>& entries) {
    int sum = 0;
    for (const Entry& entry : entries) {
        sum = Support::WrappingAdd(sum, entry.Weight());
    }
    const float percentage = static_cast<float>(weight) / static_cast<float>(sum) * 100;
    // A weight of 0 over an empty list is 0 / 0, which is NaN, and is reported as 0.
    return std::isnan(percentage) ? 0 : percentage;
}

} // namespace

void PieceGenerationData::Describe(Host::Fields& fields) {
    fields("m_type", m_type);
    fields("m_color", m_color);
    fields("m_weight", m_weight);
    fields("m_fixedCount", m_fixedCount);
    // MaxCount() returns this field; the stored key keeps the member's name.
    fields("m_concurrentAmount", m_concurrentAmount);
    fields("m_checkGoal", m_checkGoal);
    fields("m_size", m_size);
}

void BlockerGenerationData::Describe(Host::Fields& fields) {
    fields("m_type", m_type);
    fields("m_weight", m_weight);
    fields("m_fixedCount", m_fixedCount);
    fields("m_concurrentAmount", m_concurrentAmount);
    fields("m_checkGoal", m_checkGoal);
}

float GeneratorData::GetPiecePercentage(int weight) const {
    return PercentageOf(weight, m_pieces);
}

float GeneratorData::GetBlockerPercentage(int weight) const {
    return PercentageOf(weight, m_blockers);
}

void GeneratorData::Initialize(const ModifierTypeData& type, const SettingsData& settings) {
    ModifierData::Initialize(type, settings);
    const Piece::PieceTypeData* piece = settings.DefaultPiece();
    // Weight 1 lets the entry be drawn, and each -1 lifts a limit. Settings without a default
    // piece still give an entry, with a null kind and a default size.
    m_pieces.List().emplace_back(piece, kNoColor, 1, -1, -1, false, piece != nullptr ? piece->Size() : Vector2Int());
}

std::shared_ptr<ModifierData> GeneratorData::Clone() const {
    const auto clone = CloneSettings<GeneratorData>();
    // CloneSettings has just copied the source's flag, so this has to come after it.
    clone->m_randomizeOnLevelComplete = true;
    return clone;
}

void GeneratorData::CopyFromData(const ModifierData* data) {
    // The cast gives null for a null pointer or another family, and then nothing changes. The kind
    // is not copied here; CloneSettings sets it.
    if (const auto* source = dynamic_cast<const GeneratorData*>(data)) {
        m_pieces = source->m_pieces;
        m_blockers = source->m_blockers;
        m_randomizeOnLevelComplete = source->m_randomizeOnLevelComplete;
    }
}

void GeneratorData::Describe(Host::Fields& fields) {
    ModifierData::Describe(fields);
    fields("m_pieces", m_pieces);
    fields("m_blockers", m_blockers);
    fields("m_randomizeOnLevelComplete", m_randomizeOnLevelComplete);
}

void GeneratorData::ExpandContent(Host::Json& json) {
    Host::Json* pieces = json.Find("pieces");
    if (pieces == nullptr || pieces->As<Host::Json::Array>() == nullptr) {
        return;
    }
    // A bare entry is all zeros and would never be drawn, so one that is written by hand starts from these.
    for (Host::Json& entry : *pieces->As<Host::Json::Array>()) {
        Host::Json complete =
            Host::Json::Object{{"color", kNoColor}, {"weight", 1}, {"fixedCount", -1}, {"concurrentAmount", -1}};
        // The written values go over the defaults: an entry with only a weight of 5 keeps 5 and
        // gets -1 for both limits.
        complete.Merge(entry);
        entry = std::move(complete);
    }
}

// The share is within this group alone; other steps of the sequence do not count.
float SequenceGroup::GetRelativePercentage(int weight) const {
    return PercentageOf(weight, m_elements);
}

void SequenceGroup::Describe(Host::Fields& fields) {
    fields("m_name", m_name);
    fields("m_elements", m_elements);
}

void SequenceGeneratorData::CopyFromData(const ModifierData* data) {
    if (const auto* source = dynamic_cast<const SequenceGeneratorData*>(data)) {
        m_sequence = source->m_sequence;
    }
}

void SequenceGeneratorData::Describe(Host::Fields& fields) {
    ModifierData::Describe(fields);
    fields("m_sequence", m_sequence);
}

} // namespace Vesk::Data::Modifiers
