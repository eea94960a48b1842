/*
 * Names the stored fields of the weighted colours, and moves a weight from its older field to the
 * current one after loading.
 */
#include "engine/data/WeightedColors.h"

#include "host/assets/Fields.h"
#include "support/Numbers.h"

namespace Vesk::Data {

void ColorWeighted::Describe(Host::Fields& fields) {
    fields("m_color", m_color);
    fields("m_weight", m_weight);
}

namespace Modifiers {

void StartPieceGenerationData::Describe(Host::Fields& fields) {
    fields("Probability", m_probability);
    fields("m_color", m_color);
    fields("m_weightCached", m_weightCached);
    fields("m_weight", m_weight);
}

void StartPieceGenerationData::OnLoaded() {
    // A positive cached weight wins over `m_weight`: a cached 40 becomes a weight of 40.
    if (m_weightCached > 0) {
        m_weight = Support::Truncate(m_weightCached);
        // Marks the value as moved, so a second call does not overwrite a weight set since.
        m_weightCached = -1;
    }
}

} // namespace Modifiers

} // namespace Vesk::Data
