#pragma once

#include "engine/effects/PieceBehaviour.h"

#include <string>
#include <vector>

namespace Vesk::Data::Piece::Behaviour {

struct CustomSounds {
    std::string EventType;
    std::string SoundId;

    void Describe(Host::Fields& fields);
};

/// The sounds of a kind of piece. It plays none itself: the game asks it.
class SoundMappingsBehaviour : public PieceBehaviour {
public:
    /// Of the first entry for exactly that event; empty when there is none.
    [[nodiscard]] std::string FindIdForEvent(std::string_view eventType) const;

    void Describe(Host::Fields& fields) override;

private:
    std::vector<CustomSounds> m_sounds;
};

} // namespace Vesk::Data::Piece::Behaviour
