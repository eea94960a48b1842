/*
 * Stands in for real modifiers where a test only needs to know that one was placed, on which cell
 * and with which data. Place() makes a placement of the wanted data type and ties it to a new
 * kind. Asked for an instance, that kind builds an idle modifier that holds the kind, the
 * placement and the answer to give when it is initialised.
 */
#pragma once

#include "engine/board/ISlot.h"
#include "engine/data/modifiers/ModifierData.h"
#include "engine/modifiers/IModifier.h"

namespace Testing {

/// A modifier that does nothing, but remembers how it was built.
class IdleModifier final : public Vesk::Modifiers::IModifier, public Vesk::Data::Modifiers::IInitializeModifier {
public:
    using Kind = Vesk::Data::Modifiers::ModifierTypeData;
    using Placement = Vesk::Data::Modifiers::ModifierData;

    IdleModifier(const Kind& kind, const Placement* data, bool fits) : placement(data), m_kind(kind), m_fits(fits) {}

    const Kind& Type() const override { return m_kind; }
    Vesk::ViewRef AddView(Vesk::ISlot&, int, Vesk::Direction) override { return nullptr; }
    bool RemoveView(Vesk::ISlot&) override { return false; }
    Vesk::ViewRef GetView(const Vesk::ISlot&) const override { return nullptr; }
    void UpdateNeighborModifierEdges(Vesk::ISlot&, Vesk::Board&) override {}
    void RunAnimations(Vesk::ISlot&, Vesk::Board&, const Vesk::Data::Piece::Animation::AnimationDataList*) override {}
    // Leaves a mark that it was called and gives the answer chosen in Place(); on false the board
    // keeps the modifier off the cell.
    bool Initialize() override {
        isInitialized = true;
        return m_fits;
    }

    const Placement* placement;
    bool isInitialized = false;

private:
    // Held by reference, so the kind has to outlive the modifiers built from it.
    const Kind& m_kind;
    bool m_fits;
};

/// Passes for a kind of that placement's family, and builds idle modifiers.
template <class Placement>
class IdleKind final : public Vesk::Data::Modifiers::ModifierTypeData {
public:
    [[nodiscard]] static std::shared_ptr<Placement> Place(bool fits = true) {
        const auto kind = std::make_shared<IdleKind>();
        kind->m_fits = fits;
        const auto placement = std::make_shared<Placement>();
        placement->SetType(kind.get());
        return placement;
    }

    // Naming the placement's type lets one template pass for generators, reveal lines and plain
    // modifiers alike.
    std::type_index DataType() const override { return typeid(Placement); }
    Vesk::Data::Modifiers::ModifierPtr CreateInstance(const IdleModifier::Placement* data, const Vesk::Data::LevelData*,
                                                      Vesk::ISlot&, Vesk::Board&) const override {
        return std::make_shared<IdleModifier>(*this, data, m_fits);
    }

private:
    std::shared_ptr<IdleModifier::Placement> NewPlacement() const override { return nullptr; }

    bool m_fits = true;
};

} // namespace Testing
