/*
 * Holds what boosters share: their own copy of the data, the board, and the callbacks of the last
 * Activate, which subclasses trigger through OnRun and OnFinishedRunning.
 */
#include "engine/level/boosters/Booster.h"

#include "engine/board/Board.h"
#include "host/assets/Fields.h"
#include "host/render/Sprite.h"

namespace Vesk::Data::Boosters {

void BoosterTypeData::Describe(Host::Fields& fields) {
    fields("m_spriteUI", m_spriteUI);
}

void BoosterData::Describe(Host::Fields& fields) {
    fields("m_type", m_type);
}

} // namespace Vesk::Data::Boosters

namespace Vesk::Boosters {

Booster::Booster(const Data::Boosters::BoosterData& booster, Board& board) : m_board(board), m_data(booster) {
    // Type() dereferences the kind unchecked, so data without one is refused here.
    if (booster.Type() == nullptr) {
        throw Support::ArgumentNullException("A booster needs a kind.");
    }
}

void Booster::Activate(bool activate, BoosterCallback callback, BoosterCallback finishedRunningCallback) {
    m_isActive = activate;
    m_onRun = std::move(callback);
    m_onFinishedRunning = std::move(finishedRunningCallback);
}

void Booster::Dispose() {
    m_board = nullptr;
    m_onRun = m_onFinishedRunning = nullptr;
}

void Booster::OnRun() {
    // A copy is called, because the callback may arm or dispose the booster and so replace m_onRun
    // while it runs.
    if (const BoosterCallback callback = m_onRun) {
        callback(*this);
    }
}

void Booster::OnFinishedRunning() {
    if (const BoosterCallback callback = m_onFinishedRunning) {
        callback(*this);
    }
}

} // namespace Vesk::Boosters
