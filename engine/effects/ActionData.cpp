/*
 * Passes the delay and interval on by name; derived actions call this first.
 */
#include "engine/effects/ActionData.h"

#include "host/assets/Fields.h"

namespace Vesk::Data::Piece {

void ActionData::Describe(Host::Fields& fields) {
    fields("m_delay", m_delay);
    fields("m_interval", m_interval);
}

} // namespace Vesk::Data::Piece
