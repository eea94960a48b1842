/*
 * Routes the player's gestures to the booster that SelectBooster armed last. The constructor makes
 * the instances, selection stores a shared pointer to one of them in m_activeBooster, and both
 * RunActiveBooster overloads go through RunOn, which starts the booster and then raises
 * OnRunBooster. Pre-game kinds skip this path: their instances go straight to the board.
 */
#include "engine/level/boosters/BoostersManager.h"

#include "engine/board/Board.h"
#include "host/assets/Resources.h"

namespace Vesk::Boosters {

using Data::Boosters::BoosterTypeData;

BoostersManager::BoostersManager(Board& board) : m_board(board) {
    for (const auto& type : Host::GetResources().LoadAll<BoosterTypeData>("Boosters")) {
        if (type->InGame()) {
            m_boosters.push_back(type->CreateBoosterInstance(board));
        }
    }
}

void BoostersManager::SelectBooster(const BoosterTypeData& booster, bool activate, BoosterCallback callback,
                                    BoosterCallback finishedRunningCallback) {
    const auto found = std::ranges::find(m_boosters, &booster, [](const auto& each) { return &each->Type(); });
    if (found != m_boosters.end()) {
        (*found)->Activate(activate, std::move(callback), std::move(finishedRunningCallback));
        m_activeBooster = activate ? *found : nullptr;
    }
}

void BoostersManager::SelectBooster(std::string_view boosterName) {
    const auto found =
        std::ranges::find_if(m_boosters, [&](const auto& each) { return each->Type().Name() == boosterName; });
    if (found != m_boosters.end()) {
        SelectBooster((*found)->Type(), true);
    }
}

void BoostersManager::DeactivateActiveBooster() {
    // The field is emptied before Activate runs, so code reached from that call already finds no
    // booster armed, and a second call here does nothing.
    if (const auto booster = std::exchange(m_activeBooster, nullptr)) {
        booster->Activate(false, nullptr, nullptr);
    }
}

template <class... Slots>
bool BoostersManager::RunOn(Slots&... slots) {
    // The run's callbacks may disarm the booster, or rebuild the level.
    const auto booster = m_activeBooster;
    // With two cells, both must be active. False hands the gesture back, and BoardInteractions
    // then treats it as an ordinary tap or swap.
    if (!booster || booster->IsRunning() || !(slots.IsActive() && ...)) {
        return false;
    }
    const auto pin = Pin();
    const auto board = m_board->Pin();
    booster->Run(slots...);
    OnRunBoosterEvent(*booster, true);
    return true;
}

bool BoostersManager::RunActiveBooster(ISlot& slot) {
    return RunOn(slot);
}

bool BoostersManager::RunActiveBooster(ISlot& origin, ISlot& destination) {
    return RunOn(origin, destination);
}

void BoostersManager::InitializeActivatedBoosters(const Data::Boosters::BoosterTypeList& activatedBoosters) {
    for (const auto& type : activatedBoosters) {
        // Null entries are skipped, and after Dispose the whole list is, because m_board is null.
        if (type && m_board) {
            m_board->Own(type->CreateBoosterInstance(*m_board));
        }
    }
}

void BoostersManager::Dispose() {
    m_board = nullptr;
    m_activeBooster = nullptr;
    OnRunBooster.Clear();
    for (const auto& booster : std::exchange(m_boosters, {})) {
        booster->Dispose();
    }
}

} // namespace Vesk::Boosters
