/*
 * Holds the values that tune a game, from its mode and the end of a level to falling, easing,
 * input and drawing, as one asset. Values arrive through the setters or through `Describe`, which
 * exposes the private fields directly and so relies on `OnLoaded` to check and clamp what was
 * read. Apart from the falling speeds and the sorting groups, the setters store what they are
 * given without changing or checking it. Getters for lists, strings and curves return references
 * to the fields, so a later setter call changes what a held reference shows.
 */
#pragma once

#include "engine/data/PieceTypeData.h"
#include "engine/view/animation/AnimationData.h"
#include "host/Math.h"
#include "support/OrderedMap.h"

namespace Vesk {

/// `Match3` swaps pieces, and `Match2` taps groups.
enum class GameType { Match3, Match2 };

// The names are set apart by spaces and follow the order of the enumerators, so a new game type
// needs its name at the same position here. The parameter has no name because only its type
// matters, to select the overload.
constexpr std::string_view EnumNames(GameType) {
    return "Match3 Match2";
}

} // namespace Vesk

namespace Vesk::Data {

/// The engine's tuning, loaded from "SettingsData". Times are seconds.
class SettingsData : public Host::Asset {
public:
    /// Where the trails of the level's end start.
    enum class Origin { WorldPosition, SlotLocalPosition, Target };
    // As a friend defined inside the class, this is found only through an argument of type
    // `Origin`, not by a qualified call. Its names must keep the order of the enumerators.
    friend constexpr std::string_view EnumNames(Origin) { return "WorldPosition SlotLocalPosition Target"; }

    /// Logic steps in a second.
    [[nodiscard]] static constexpr int StepRate() { return 20; }
    // The float literal keeps this from being an integer division: 1.0f / 20 gives 0.05 seconds a
    // step, where 1 / 20 would give 0.
    [[nodiscard]] static constexpr float StepTime() { return 1.0f / StepRate(); }

    [[nodiscard]] GameType GetGameType() const { return m_gameType; }
    void SetGameType(GameType value) { m_gameType = value; }
    [[nodiscard]] Direction DefaultGravity() const { return m_defaultGravity; }
    void SetDefaultGravity(Direction value) { m_defaultGravity = value; }
    // The pointer is borrowed from `m_defaultPiece`, so callers must not delete it, and
    // `SetDefaultPiece` replaces what stands behind it.
    [[nodiscard]] const Piece::PieceTypeData* DefaultPiece() const { return m_defaultPiece.get(); }
    // Callers pass a plain pointer, and `Retain` supplies the `AssetPtr` that the field holds.
    void SetDefaultPiece(const Piece::PieceTypeData* value) { m_defaultPiece = Retain(value); }
    /// A piece's colour is an index into these.
    [[nodiscard]] const std::vector<Host::Color>& PieceColors() const { return m_pieceColors; }
    // Colour indices held elsewhere are not remapped: after a list of six is replaced by one of
    // four, the indices 4 and 5 name no entry.
    void SetPieceColors(std::vector<Host::Color> value) { m_pieceColors = std::move(value); }

    // The end of a level

    [[nodiscard]] const std::string& OriginTargetID() const { return m_originTargetId; }
    // Setting an ID does not switch `m_trailParticlesOrigin` to `Target`; the two are set
    // independently.
    void SetOriginTargetID(std::string value) { m_originTargetId = std::move(value); }
    /// What the remaining moves become.
    [[nodiscard]] const Piece::PieceTypeDataWeightedList& SpecialPieces() const { return m_levelEndSpecialPieces; }
    void SetSpecialPieces(Piece::PieceTypeDataWeightedList value) { m_levelEndSpecialPieces = std::move(value); }
    [[nodiscard]] float ActivateRemainingSpecialsDelay() const { return m_activateRemainingSpecialsDelay; }
    // This and the other delays and intervals are stored as given, negative values included; the
    // clamp at 0 belongs to the falling speeds.
    void SetActivateRemainingSpecialsDelay(float value) { m_activateRemainingSpecialsDelay = value; }
    [[nodiscard]] float CreateSpecialsDelay() const { return m_createSpecialsDelay; }
    void SetCreateSpecialsDelay(float value) { m_createSpecialsDelay = value; }
    [[nodiscard]] float CreateSpecialsInterval() const { return m_createSpecialsInterval; }
    void SetCreateSpecialsInterval(float value) { m_createSpecialsInterval = value; }
    [[nodiscard]] float ActivateSpecialsDelay() const { return m_activateSpecialsDelay; }
    void SetActivateSpecialsDelay(float value) { m_activateSpecialsDelay = value; }
    [[nodiscard]] float ActivateSpecialsInterval() const { return m_activateSpecialsInterval; }
    void SetActivateSpecialsInterval(float value) { m_activateSpecialsInterval = value; }
    [[nodiscard]] float EndLevelDelay() const { return m_endLevelDelay; }
    void SetEndLevelDelay(float value) { m_endLevelDelay = value; }
    [[nodiscard]] Origin TrailParticlesOrigin() const { return m_trailParticlesOrigin; }
    void SetTrailParticlesOrigin(Origin value) { m_trailParticlesOrigin = value; }
    [[nodiscard]] Host::Vector3 SpawnCoords() const { return m_spawnCoords; }
    void SetSpawnCoords(Host::Vector3 value) { m_spawnCoords = value; }
    [[nodiscard]] const Piece::Animation::AnimationDataList& EndLevelAnimations() const { return m_animations; }
    void SetEndLevelAnimations(Piece::Animation::AnimationDataList value) { m_animations = std::move(value); }

    // How many cells the camera shows at most

    [[nodiscard]] int DefaultWidth() const { return m_defaultWidth; }
    void SetDefaultWidth(int value) { m_defaultWidth = value; }
    [[nodiscard]] int DefaultHeight() const { return m_defaultHeight; }
    void SetDefaultHeight(int value) { m_defaultHeight = value; }

    // Falling, in cells a second. The setters store nothing below 0.

    [[nodiscard]] bool DiagonalFalling() const { return m_diagonalFalling; }
    void SetDiagonalFalling(bool value) { m_diagonalFalling = value; }
    [[nodiscard]] float InitialSpeed() const { return m_initialSpeed; }
    // `OnLoaded` passes the field's own value back through this setter, so repeating the call must
    // change nothing: clamping 0 or 3 again gives 0 or 3.
    void SetInitialSpeed(float value) { m_initialSpeed = std::max(value, 0.0f); }
    /// Gained with each cell fallen.
    [[nodiscard]] float Acceleration() const { return m_acceleration; }
    void SetAcceleration(float value) { m_acceleration = std::max(value, 0.0f); }
    [[nodiscard]] float MaxSpeed() const { return m_maxSpeed; }
    // The speeds are clamped one by one and not against each other, so a maximum below the initial
    // speed is stored as it is.
    void SetMaxSpeed(float value) { m_maxSpeed = std::max(value, 0.0f); }

    // Movement

    [[nodiscard]] const Host::Curve& BounceEasing() const { return m_bounceEasing; }
    void SetBounceEasing(Host::Curve value) { m_bounceEasing = std::move(value); }
    [[nodiscard]] float BounceDuration() const { return m_bounceDuration; }
    void SetBounceDuration(float value) { m_bounceDuration = value; }
    [[nodiscard]] const Host::Curve& SwapEasing() const { return m_swapEasing; }
    void SetSwapEasing(Host::Curve value) { m_swapEasing = std::move(value); }
    [[nodiscard]] float SwappingDuration() const { return m_swapDuration; }
    void SetSwappingDuration(float value) { m_swapDuration = value; }
    [[nodiscard]] const Host::Curve& CameraEasing() const { return m_cameraEasing; }
    void SetCameraEasing(Host::Curve value) { m_cameraEasing = std::move(value); }
    [[nodiscard]] float CameraEasingDuration() const { return m_cameraEasingDuration; }
    void SetCameraEasingDuration(float value) { m_cameraEasingDuration = value; }
    [[nodiscard]] float FollowCameraStageDuration() const { return m_followCameraStageDuration; }
    void SetFollowCameraStageDuration(float value) { m_followCameraStageDuration = value; }

    // Input

    [[nodiscard]] bool SwapOnEmptySlots() const { return m_swapOnEmptySlots; }
    void SetSwapOnEmptySlots(bool value) { m_swapOnEmptySlots = value; }
    /// The player may move while the board is busy.
    [[nodiscard]] bool SimultaneousMatches() const { return m_simultaneousMatches; }
    void SetSimultaneousMatches(bool value) { m_simultaneousMatches = value; }

    // Drawing

    [[nodiscard]] const Host::SceneObject* DefaultBackground() const { return m_defaultBackground.Get(); }
    void SetDefaultBackground(TemplateRef value) { m_defaultBackground = value; }
    // Builds a new map from the two lists on each call, so changing the result leaves the settings
    // as they were; pass it to `SetSortingGroups` to store it. Callers that look up many groups do
    // better to keep the result than to ask again.
    [[nodiscard]] Support::OrderedMap<std::string, std::string> SortingGroups() const;
    // Replaces all the groups. Apart from `Describe`, this is the only way to change the two
    // lists, which keeps their lengths equal.
    void SetSortingGroups(const Support::OrderedMap<std::string, std::string>& groups);
    /// Cells that lie further in these directions are drawn later.
    [[nodiscard]] Direction RenderOrder() const { return m_renderOrder; }
    void SetRenderOrder(Direction value) { m_renderOrder = value; }

    void Describe(Host::Fields& fields) override;
    // Throws `ContentError` when the sorting group lists differ in length, before any speed is
    // clamped.
    void OnLoaded() override;

private:
    // The initial values below are those of a default-built object. Lists and strings without one
    // start empty.
    GameType m_gameType = GameType::Match3;
    Direction m_defaultGravity = Direction::Down;
    Host::AssetPtr<Piece::PieceTypeData> m_defaultPiece;
    std::vector<Host::Color> m_pieceColors;
    std::string m_originTargetId;
    Piece::PieceTypeDataWeightedList m_levelEndSpecialPieces;
    float m_activateRemainingSpecialsDelay = 0.5f;
    float m_createSpecialsDelay = 1.5f;
    float m_createSpecialsInterval = 0.55f;
    float m_activateSpecialsDelay = 1.5f;
    float m_activateSpecialsInterval = 0.4f;
    float m_endLevelDelay = 0.5f;
    Origin m_trailParticlesOrigin = Origin::WorldPosition;
    Host::Vector3 m_spawnCoords;
    Piece::Animation::AnimationDataList m_animations;
    int m_defaultWidth = 11;
    int m_defaultHeight = 9;
    bool m_diagonalFalling = false;
    // With these defaults a fall starts at 1 cell a second, gains 1 with each cell, and would
    // reach the limit of 20 after 19 cells.
    float m_initialSpeed = 1;
    float m_acceleration = 1;
    float m_maxSpeed = 20;
    Host::Curve m_bounceEasing;
    float m_bounceDuration = 0.5f;
    Host::Curve m_swapEasing;
    float m_swapDuration = 0.28f;
    Host::Curve m_cameraEasing;
    float m_cameraEasingDuration = 2;
    float m_followCameraStageDuration = 3;
    bool m_swapOnEmptySlots = false;
    bool m_simultaneousMatches = false;
    TemplateRef m_defaultBackground;
    // Parallel to `m_sortingGroupsValues`: entry i here is the key of entry i there. Code that
    // adds, removes or reorders entries must do the same to both lists.
    std::vector<std::string> m_sortingGroupsKeys;
    std::vector<std::string> m_sortingGroupsValues;
    // `Plus` joins two directions into one value, so by default cells further right and cells
    // further down are both drawn later.
    Direction m_renderOrder = Plus(Direction::Right, Direction::Down);
};

} // namespace Vesk::Data
