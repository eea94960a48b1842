/*
 * Finds the sound id for an event by searching a list of pairs from front to back.
 */
#include "engine/effects/pieces/SoundMappingsBehaviour.h"

#include "host/assets/Fields.h"

#include <algorithm>

namespace Vesk::Data::Piece::Behaviour {

void CustomSounds::Describe(Host::Fields& fields) {
    fields("EventType", EventType);
    fields("SoundId", SoundId);
}

// Upper and lower case count as different. The id is returned as a copy.
std::string SoundMappingsBehaviour::FindIdForEvent(std::string_view eventType) const {
    const auto found = std::ranges::find(m_sounds, eventType, &CustomSounds::EventType);
    return found != m_sounds.end() ? found->SoundId : std::string();
}

void SoundMappingsBehaviour::Describe(Host::Fields& fields) {
    fields("m_sounds", m_sounds);
}

} // namespace Vesk::Data::Piece::Behaviour
