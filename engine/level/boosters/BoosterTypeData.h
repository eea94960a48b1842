#pragma once

#include "engine/data/Assets.h"

namespace Host {
class Sprite;
} // namespace Host

namespace Vesk::Boosters {
class IBooster;
} // namespace Vesk::Boosters

namespace Vesk::Data::Boosters {

/// A kind of booster. All lie in the resource folder "Boosters", and the asset's name is the kind's name.
class BoosterTypeData : public Host::Asset {
public:
    [[nodiscard]] const Host::AssetPtr<Host::Sprite>& SpriteUI() const { return m_spriteUI; }
    void SetSpriteUI(Host::AssetPtr<Host::Sprite> value) { m_spriteUI = std::move(value); }

    /// The player arms and fires it during play. Any other kind acts by itself when an instance is made.
    [[nodiscard]] virtual bool InGame() const { return true; }
    [[nodiscard]] virtual std::shared_ptr<Vesk::Boosters::IBooster> CreateBoosterInstance(Board& board) const = 0;

    void Describe(Host::Fields& fields) override;

private:
    Host::AssetPtr<Host::Sprite> m_spriteUI;
};

using BoosterTypeList = AssetList<BoosterTypeData>;

/// One booster, as its kind.
class BoosterData {
public:
    explicit BoosterData(const BoosterTypeData* type = nullptr) : m_type(Retain(type)) {}

    [[nodiscard]] const BoosterTypeData* Type() const { return m_type.get(); }
    void SetType(const BoosterTypeData* value) { m_type = Retain(value); }

    [[nodiscard]] BoosterData Clone() const { return *this; }
    /// 0 for the same kind, and 1 otherwise.
    [[nodiscard]] int CompareTo(const BoosterData& other) const { return m_type == other.m_type ? 0 : 1; }
    void Describe(Host::Fields& fields);

private:
    Host::AssetPtr<BoosterTypeData> m_type;
};

} // namespace Vesk::Data::Boosters
