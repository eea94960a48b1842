#pragma once

#include "engine/data/Assets.h"
#include "engine/view/animation/AnimationData.h"
#include "host/PerRuntime.h"

#include <typeindex>

namespace Host {
class Sprite;
} // namespace Host

namespace Vesk::Data::Modifiers {

class ModifierData;

using ModifierPtr = std::shared_ptr<Vesk::Modifiers::IModifier>;

/// A kind of modifier: its looks, and the factory of its placements and of its running form.
/// A family is a class of kind with its class of placement. A cell holds one modifier of each family at most.
class ModifierTypeData : public Entity {
public:
    [[nodiscard]] bool HasEdges() const { return m_hasEdges; }
    /// Index 0 is the main view, which also stands in for an index out of range.
    [[nodiscard]] const Host::SceneObject* GetTemplate(int index) const {
        return TemplateAtOrFirst(m_modifierTemplate, index);
    }
    void SetTemplates(std::vector<TemplateRef> value) { m_modifierTemplate = std::move(value); }
    /// Played when the modifier comes into play.
    [[nodiscard]] const Piece::Animation::AnimationDataList& Animations() const { return m_animations; }
    void SetAnimations(Piece::Animation::AnimationDataList value) { m_animations = std::move(value); }

    /// The family's class of placement.
    [[nodiscard]] virtual std::type_index DataType() const = 0;
    /// Whether the other is a kind of the same family.
    [[nodiscard]] bool Equals(const ModifierTypeData* other) const {
        return other == this || (other != nullptr && other->DataType() == DataType());
    }

    /// Builds the modifier of a placement, for the caller to attach to the cell. Null when it does not fit there.
    /// Only the spread does without a placement and a level.
    [[nodiscard]] virtual ModifierPtr CreateInstance(const ModifierData* data, const LevelData* level, ISlot& slot,
                                                     Board& board) const = 0;
    /// A new placement of this kind with the family's defaults.
    [[nodiscard]] std::shared_ptr<ModifierData> CreateDataInstance(const SettingsData& settings) const;

    void Describe(Host::Fields& fields) override;

private:
    [[nodiscard]] virtual std::shared_ptr<ModifierData> NewPlacement() const = 0;

    bool m_hasEdges = false;
    std::vector<TemplateRef> m_modifierTemplate;
    AssetList<Host::Sprite> m_previews;
    Piece::Animation::AnimationDataList m_animations;
};

/// A modifier as a level places it in a cell or in a group.
class ModifierData : public Host::Asset {
public:
    [[nodiscard]] const ModifierTypeData* Type() const { return m_type.get(); }
    void SetType(const ModifierTypeData* value) { m_type = Retain(value); }

    /// A short label of the family; some have none.
    [[nodiscard]] virtual std::string_view Initials() const { return {}; }
    /// Sets the kind and the family's defaults.
    virtual void Initialize(const ModifierTypeData& type, const SettingsData& settings);
    [[nodiscard]] virtual std::shared_ptr<ModifierData> Clone() const;
    /// Takes over the settings of a placement of the same family, and ignores any other.
    virtual void CopyFromData(const ModifierData* /*data*/) {}

    void Describe(Host::Fields& fields) override;

protected:
    /// A placement of the same kind that has taken over this one's settings.
    template <class Placement>
    [[nodiscard]] std::shared_ptr<Placement> CloneSettings() const {
        const auto clone = std::make_shared<Placement>();
        clone->CopyFromData(this);
        clone->SetType(Type());
        return clone;
    }

    template <class Placement>
    [[nodiscard]] std::shared_ptr<Placement> CloneSettingsAndName() const {
        const auto clone = CloneSettings<Placement>();
        clone->SetName(Name());
        return clone;
    }

private:
    Host::AssetPtr<ModifierTypeData> m_type;
};

/// The base of the kinds whose placements are of that class.
template <class Placement>
class ModifierFamily : public ModifierTypeData {
public:
    [[nodiscard]] std::type_index DataType() const final { return typeid(Placement); }

    /// Throws for a placement of another family.
    [[nodiscard]] ModifierPtr CreateInstance(const ModifierData* data, const LevelData* level, ISlot& slot,
                                             Board& board) const override {
        return Build(AsPlacement(data), level, slot, board);
    }

protected:
    [[nodiscard]] static const Placement& AsPlacement(const ModifierData* data) {
        if (const auto* placement = dynamic_cast<const Placement*>(data)) {
            return *placement;
        }
        throw Support::InvalidCastException("A modifier kind needs a placement of its own family.");
    }

private:
    /// Each family defines this in engine/modifiers, beside the modifier that it builds.
    [[nodiscard]] virtual ModifierPtr Build(const Placement& data, const LevelData* level, ISlot& slot,
                                            Board& board) const = 0;
    [[nodiscard]] std::shared_ptr<ModifierData> NewPlacement() const final { return std::make_shared<Placement>(); }
};

/// A family that offers a ready kind for asking cells and the board about any of its modifiers.
template <class Placement>
class KeyedModifierFamily : public ModifierFamily<Placement> {
public:
    /// The first kind that built a modifier. Null means that the family has none on any board.
    [[nodiscard]] static const ModifierTypeData* ModTypeData() { return Host::PerRuntime<Key>().kind.get(); }
    static void SetModTypeData(const ModifierTypeData* kind) { Host::PerRuntime<Key>().kind = Retain(kind); }

    [[nodiscard]] ModifierPtr CreateInstance(const ModifierData* data, const LevelData* level, ISlot& slot,
                                             Board& board) const override {
        if (ModTypeData() == nullptr) {
            SetModTypeData(this);
        }
        return ModifierFamily<Placement>::CreateInstance(data, level, slot, board);
    }

private:
    struct Key {
        Host::AssetPtr<ModifierTypeData> kind;
    };
};

/// A kind that is painted from cell to cell.
class IAllowSpread {
public:
    [[nodiscard]] virtual bool IsSpreadAllowed(const BlockerList& blockers) const = 0;

protected:
    ~IAllowSpread() = default;
};

/// A placement that covers a rectangle whose top left is its own cell.
class IResizableModifier {
public:
    [[nodiscard]] virtual Vector2Int Size() const = 0;
    virtual void SetSize(Vector2Int size) = 0;

protected:
    ~IResizableModifier() = default;
};

/// A placement that covers a line of cells which starts at its own.
class IStretchableModifier {
public:
    [[nodiscard]] virtual Direction GetDirection() const = 0;
    virtual void SetDirection(Direction direction) = 0;
    [[nodiscard]] virtual int Length() const = 0;
    virtual void SetLength(int length) = 0;

protected:
    ~IStretchableModifier() = default;
};

} // namespace Vesk::Data::Modifiers

/// In content the kind decides the class of a placement and its defaults, and the kind's path alone is a placement.
template <>
struct Host::FieldTraits<Host::AssetPtr<Vesk::Data::Modifiers::ModifierData>> {
    using Pointer = AssetPtr<Vesk::Data::Modifiers::ModifierData>;

    static void Read(Pointer& placement, const Json& json, FieldReader& reader);
    static Json Write(const Pointer& placement);
};
