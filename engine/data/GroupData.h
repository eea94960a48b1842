/*
 * Models what is scattered at random over a group of cells. Pieces, blockers and modifiers derive
 * from one base that carries the count, so a group can hold them mixed in a single list.
 * `GroupData` owns that list and picks out one class at a time when asked.
 */
#pragma once

#include "engine/data/SlotData.h"

namespace Vesk::Data {

/// Something that the fill places `Count` times on random cells of a group.
class GroupTypeData : public Host::Asset {
public:
    [[nodiscard]] int Count() const { return m_count; }
    void SetCount(int value) { m_count = value; }

    void Describe(Host::Fields& fields) override;

private:
    // An entry that names no count is placed once.
    int m_count = 1;
};

/// Pieces for a group.
class GroupPieceData final : public GroupTypeData {
public:
    [[nodiscard]] const Piece::PieceTypeData* Type() const { return m_type.get(); }
    // `Retain` turns the plain pointer into the owning kind that the entry stores.
    void SetType(const Piece::PieceTypeData* value) { m_type = Retain(value); }
    [[nodiscard]] int Color() const { return m_color; }
    void SetColor(int value) { m_color = value; }
    // Not taken from the type: unlike a blocker, this class has no loading step that fills in a
    // size left out.
    [[nodiscard]] Vector2Int Size() const { return m_size; }
    void SetSize(Vector2Int value) { m_size = value; }

    void Describe(Host::Fields& fields) override;

private:
    Host::AssetPtr<Piece::PieceTypeData> m_type;
    int m_color = 0;
    Vector2Int m_size;
};

/// Blockers for a group.
class GroupBlockerData final : public GroupTypeData {
public:
    [[nodiscard]] const Blocker::BlockerTypeData* Type() const { return m_type.get(); }
    void SetType(const Blocker::BlockerTypeData* value) { m_type = Retain(value); }
    [[nodiscard]] Vector2Int Size() const { return m_size; }
    void SetSize(Vector2Int value) { m_size = value; }

    void Describe(Host::Fields& fields) override;
    // Runs as a step of its own because it needs both the type and the size to have been read.
    // Calling `SetType` later does not repeat it.
    void OnLoaded() override;

private:
    Host::AssetPtr<Blocker::BlockerTypeData> m_type;
    Vector2Int m_size;
};

/// Modifiers for a group.
class GroupModifierData final : public GroupTypeData {
public:
    [[nodiscard]] const Modifiers::ModifierData* GetModifierData() const { return m_modifierData.get(); }
    void SetModifierData(const Modifiers::ModifierData* value) { m_modifierData = Retain(value); }

    void Describe(Host::Fields& fields) override;

private:
    Host::AssetPtr<Modifiers::ModifierData> m_modifierData;
};

using GroupTypeDataList = ListHolder<Host::AssetPtr<GroupTypeData>>;

/// What is scattered over the cells that name one group.
class GroupData {
public:
    GroupData() = default;
    explicit GroupData(GroupTypeDataList types) : m_types(std::move(types)) {}

    [[nodiscard]] const GroupTypeDataList& Types() const { return m_types; }
    // Builds a new vector on each call, so keep the result when looping. Its pointers are good
    // only while the group's entries live.
    [[nodiscard]] std::vector<const GroupPieceData*> GroupPieces() const;
    [[nodiscard]] std::vector<const GroupBlockerData*> GroupBlockers() const;
    [[nodiscard]] std::vector<const GroupModifierData*> GroupModifiers() const;

    void Describe(Host::Fields& fields);

private:
    GroupTypeDataList m_types;
};

} // namespace Vesk::Data
