#pragma once

#include "engine/board/Forward.h"
#include "host/assets/Stored.h"
#include "support/Coroutine.h"

namespace Vesk::Data::Piece {

/// The part of an effect that changes the board. Animations time themselves by its delay and interval.
class ActionData : public Host::Asset {
public:
    /// Seconds before it starts.
    [[nodiscard]] float Delay() const { return m_delay; }
    void SetDelay(float value) { m_delay = value; }
    /// Seconds between two groups of cells.
    [[nodiscard]] float Interval() const { return m_interval; }
    void SetInterval(float value) { m_interval = value; }

    /// `piece` may be null. `groups` has a number for each selected cell; cells of one group are hit together.
    [[nodiscard]] virtual Support::Coroutine Run(std::shared_ptr<IPiece> piece, Board& board, SlotList selected,
                                                 std::vector<int> groups) const = 0;

    void Describe(Host::Fields& fields) override;

private:
    float m_delay = 0;
    float m_interval = 0;
};

} // namespace Vesk::Data::Piece
