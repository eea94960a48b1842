/*
 * Describes hidden objects that lie under blockers, one covering a resizable rectangle and one a
 * line that can move. Each placement class is paired with a kind class, which creates placements
 * with defaults and builds the running modifier from them. A placement holds settings only, and
 * Clone and CopyFromData carry these from one placement to another.
 */
#pragma once

#include "engine/data/BlockerTypeData.h"
#include "engine/data/modifiers/ModifierData.h"

namespace Vesk::Data::Modifiers {

/// An object that lies hidden under blockers.
class RevealData final : public ModifierData, public IResizableModifier {
public:
    [[nodiscard]] Direction GetDirection() const { return m_direction; }
    void SetDirection(Direction value) { m_direction = value; }
    [[nodiscard]] Vector2Int Size() const override { return m_size; }
    void SetSize(Vector2Int value) override { m_size = value; }
    [[nodiscard]] bool FlipX() const { return m_flipX; }
    void SetFlipX(bool value) { m_flipX = value; }
    [[nodiscard]] bool FlipY() const { return m_flipY; }
    void SetFlipY(bool value) { m_flipY = value; }
    /// The kinds that cover it.
    [[nodiscard]] const Blocker::BlockerTypeDataList& Blockers() const { return m_blockers; }
    // Replaces the whole list; to add one kind, copy Blockers(), extend the copy and set it.
    void SetBlockers(Blocker::BlockerTypeDataList value) { m_blockers = std::move(value); }

    [[nodiscard]] std::string_view Initials() const override { return "R"; }
    void Initialize(const ModifierTypeData& type, const SettingsData& settings) override;
    // CloneSettings relies on CopyFromData, so a new member must be added there too, or clones
    // will lose it.
    [[nodiscard]] std::shared_ptr<ModifierData> Clone() const override { return CloneSettings<RevealData>(); }
    /// Takes the kind and the name too.
    void CopyFromData(const ModifierData* data) override;
    void Describe(Host::Fields& fields) override;

private:
    // Initialize changes this to Up, so None remains only on a placement that was constructed
    // directly and not set since.
    Direction m_direction = Direction::None;
    Vector2Int m_size;
    bool m_flipX = false;
    bool m_flipY = false;
    Blocker::BlockerTypeDataList m_blockers;
};

/// A kind of hidden object.
class RevealTypeData final : public KeyedModifierFamily<RevealData> {
    // CreateInstance calls this after casting the placement, so the data is already known to be of
    // this family. The keyed base also records the first kind that builds, for later lookups.
    ModifierPtr Build(const RevealData& data, const LevelData* level, ISlot& slot, Board& board) const override;
};

/// A long object that moves about under blockers.
class DynamicRevealData final : public ModifierData, public IStretchableModifier {
public:
    // The family's NewPlacement and CloneSettings both create the object without arguments, so
    // this constructor has to stay.
    DynamicRevealData() = default;
    // Sets no kind; call SetType before using the placement where its kind matters.
    DynamicRevealData(Direction direction, Blocker::BlockerTypeDataList blockers, int length, int turnDelay)
        : m_direction(direction), m_length(length), m_turnDelay(turnDelay), m_blockers(std::move(blockers)) {}

    /// `None` leaves it to chance.
    [[nodiscard]] Direction GetDirection() const override { return m_direction; }
    void SetDirection(Direction value) override { m_direction = value; }
    [[nodiscard]] int Length() const override { return m_length; }
    void SetLength(int value) override { m_length = value; }
    /// Moves for which it rests.
    [[nodiscard]] int TurnDelay() const { return m_turnDelay; }
    void SetTurnDelay(int value) { m_turnDelay = value; }
    /// The kinds that cover it.
    [[nodiscard]] const Blocker::BlockerTypeDataList& Blockers() const { return m_blockers; }
    void SetBlockers(Blocker::BlockerTypeDataList value) { m_blockers = std::move(value); }

    [[nodiscard]] std::string_view Initials() const override { return "D"; }
    void Initialize(const ModifierTypeData& type, const SettingsData& settings) override;
    // The copy includes the name as well as the settings, because CopyFromData takes both.
    [[nodiscard]] std::shared_ptr<ModifierData> Clone() const override { return CloneSettings<DynamicRevealData>(); }
    /// Takes the kind and the name too.
    void CopyFromData(const ModifierData* data) override;
    // A new setting has to be listed there as well, or it will not be among the stored fields.
    void Describe(Host::Fields& fields) override;

private:
    Direction m_direction = Direction::None;
    // Zero only until Initialize, which makes it 2.
    int m_length = 0;
    // Zero means that it does not rest between moves.
    int m_turnDelay = 0;
    Blocker::BlockerTypeDataList m_blockers;
};

/// A kind of moving hidden object.
class DynamicRevealTypeData final : public KeyedModifierFamily<DynamicRevealData> {
    ModifierPtr Build(const DynamicRevealData& data, const LevelData* level, ISlot& slot, Board& board) const override;

public:
    [[nodiscard]] float SpriteShrinkSpeed() const { return m_spriteShrinkSpeed; }
    void SetSpriteShrinkSpeed(float value) { m_spriteShrinkSpeed = value; }

    void Describe(Host::Fields& fields) override;

private:
    // Held by the kind, so one value serves all placements of that kind.
    float m_spriteShrinkSpeed = 0;
};

} // namespace Vesk::Data::Modifiers
