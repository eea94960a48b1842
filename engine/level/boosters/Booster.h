#pragma once

#include "engine/level/boosters/BoosterTypeData.h"

namespace Vesk::Boosters {

/// May be empty.
using BoosterCallback = std::function<void(IBooster&)>;

/// One kind of booster on one board. Always owned by a `shared_ptr`.
class IBooster : public Support::IDisposable {
public:
    /// Armed.
    [[nodiscard]] virtual bool IsActive() const = 0;
    [[nodiscard]] virtual bool IsRunning() const = 0;
    [[nodiscard]] virtual const Data::Boosters::BoosterTypeData& Type() const = 0;
    virtual void SetType(const Data::Boosters::BoosterTypeData& type) = 0;

    /// Arms or disarms it. The callbacks are told when a run starts and when it ends.
    virtual void Activate(bool activate, BoosterCallback callback, BoosterCallback finishedRunningCallback) = 0;
    /// The player tapped a cell. The booster may refuse.
    virtual void Run(ISlot& slot) = 0;
    /// The player dragged from a cell to its neighbour. The booster may refuse.
    virtual void Run(ISlot& origin, ISlot& destination) = 0;
};

/// What all boosters share.
class Booster : public IBooster {
public:
    [[nodiscard]] bool IsActive() const override { return m_isActive; }
    [[nodiscard]] bool IsRunning() const override { return m_isRunning; }
    [[nodiscard]] const Data::Boosters::BoosterTypeData& Type() const override { return *m_data.Type(); }
    void SetType(const Data::Boosters::BoosterTypeData& type) override { m_data.SetType(&type); }

    void Activate(bool activate, BoosterCallback callback, BoosterCallback finishedRunningCallback) override;
    void Dispose() override;

protected:
    /// Throws for data without a kind.
    Booster(const Data::Boosters::BoosterData& booster, Board& board);

    void SetIsRunning(bool value) { m_isRunning = value; }
    /// These call the callbacks of the last `Activate`, which may disarm or dispose the booster.
    void OnRun();
    void OnFinishedRunning();

    /// Null once disposed.
    Support::Ref<Board> m_board;

private:
    Data::Boosters::BoosterData m_data;
    BoosterCallback m_onRun;
    BoosterCallback m_onFinishedRunning;
    bool m_isActive = false;
    bool m_isRunning = false;
};

} // namespace Vesk::Boosters
