#pragma once

#include "engine/data/Assets.h"
#include "host/assets/Curve.h"

namespace Vesk::Data::Piece {

class AEffect;

namespace Behaviour {
class PieceBehaviour;
} // namespace Behaviour

/// A kind of piece. Its name, size, templates and weight are always its own; everything else is answered by the last
/// kind in its chain of overrides.
class PieceTypeData : public Entity {
public:
    void SetName(std::string value) { m_displayName = std::move(value); }
    /// For diagnostics. The asset's name when the kind has none.
    [[nodiscard]] const std::string& Name() const { return m_displayName.empty() ? Asset::Name() : m_displayName; }

    /// Takes a colour and matches by it. A big piece never does.
    [[nodiscard]] bool Colored() const { return Resolved().m_colored && !Resolved().m_bigPiece; }
    void SetColored(bool value) { m_colored = value; }
    [[nodiscard]] bool BigPiece() const { return m_bigPiece; }
    void SetBigPiece(bool value) { m_bigPiece = value; }
    [[nodiscard]] Vector2Int Size() const { return m_defaultSize; }
    void SetSize(Vector2Int value) { m_defaultSize = value; }
    /// A big piece's view is scaled to its size.
    [[nodiscard]] bool ResizeAsset() const { return m_resizeAsset; }
    void SetResizeAsset(bool value) { m_resizeAsset = value; }
    /// Decides whose colour a combination of two specials takes.
    [[nodiscard]] int ColorWeight() const { return Resolved().m_colorWeight; }
    void SetColorWeight(int value) { m_colorWeight = value; }
    [[nodiscard]] float DestroyDuration() const { return Resolved().m_destroyDuration; }
    void SetDestroyDuration(float value) { m_destroyDuration = value; }
    /// What takes its place after its activation.
    [[nodiscard]] const PieceTypeData* ReplacementPiece() const { return Resolved().m_replacementPiece.get(); }
    void SetReplacementPiece(const PieceTypeData* value) { m_replacementPiece = Retain(value); }

    [[nodiscard]] bool ActivateOnSwap() const { return Resolved().m_activateOnSwap; }
    void SetActivateOnSwap(bool value) { m_activateOnSwap = value; }
    /// The same, and the other piece's colour becomes its target colour.
    [[nodiscard]] bool ActivateOnSwapWithColor() const { return Resolved().m_activateOnSwapWithColor; }
    void SetActivateOnSwapWithColor(bool value) { m_activateOnSwapWithColor = value; }
    [[nodiscard]] bool ActivateOnDoubleTap() const { return Resolved().m_activateOnDoubleTap; }
    void SetActivateOnDoubleTap(bool value) { m_activateOnDoubleTap = value; }

    /// The first template stands in for a colour without one.
    [[nodiscard]] const Host::SceneObject* GetTemplate(int color) const {
        return TemplateAtOrFirst(m_pieceTemplate, color);
    }
    void SetTemplates(std::vector<TemplateRef> value) { m_pieceTemplate = std::move(value); }

    [[nodiscard]] const AssetList<AEffect>& Effects() const { return Resolved().m_effects; }
    void SetEffects(AssetList<AEffect> value) { m_effects = std::move(value); }
    [[nodiscard]] const AssetList<Behaviour::PieceBehaviour>& Behaviours() const { return Resolved().m_behaviours; }
    void SetBehaviours(AssetList<Behaviour::PieceBehaviour> value) { m_behaviours = std::move(value); }
    [[nodiscard]] float HidePieceDelay() const { return Resolved().m_hidePieceAfterEffect; }
    void SetHidePieceDelay(float value) { m_hidePieceAfterEffect = value; }
    [[nodiscard]] float ClearSlotDelay() const { return Resolved().m_clearSlotAfterEffect; }
    void SetClearSlotDelay(float value) { m_clearSlotAfterEffect = value; }
    /// For how many frames a new piece cannot be activated: the protection time in logic steps, rounded up.
    [[nodiscard]] int ProtectionFrames() const;
    void SetProtectionTime(float value) { m_protectionTime = value; }
    [[nodiscard]] bool Indestructible() const { return Resolved().m_indestructible; }
    void SetIndestructible(bool value) { m_indestructible = value; }
    [[nodiscard]] bool MoveOnReshuffle() const { return Resolved().m_moveOnReshuffle; }
    void SetMoveOnReshuffle(bool value) { m_moveOnReshuffle = value; }

    [[nodiscard]] const PieceTypeData* Override() const { return m_override.get(); }
    /// The one thing that changes in play: a booster sets it for the life of a board.
    void SetOverride(const PieceTypeData* type) const { m_override = Retain(type); }

    // How the two pieces move when they combine into this kind

    [[nodiscard]] const Host::Curve& OriginEasing() const { return Resolved().m_originEasing; }
    void SetOriginEasing(Host::Curve value) { m_originEasing = std::move(value); }
    [[nodiscard]] float OriginDuration() const { return Resolved().m_originDuration; }
    void SetOriginDuration(float value) { m_originDuration = value; }
    [[nodiscard]] const Host::Curve& TargetEasing() const { return Resolved().m_targetEasing; }
    void SetTargetEasing(Host::Curve value) { m_targetEasing = std::move(value); }
    [[nodiscard]] float TargetDuration() const { return Resolved().m_targetDuration; }
    void SetTargetDuration(float value) { m_targetDuration = value; }
    [[nodiscard]] const Host::Curve& OriginScale() const { return Resolved().m_originScale; }
    void SetOriginScale(Host::Curve value) { m_originScale = std::move(value); }
    [[nodiscard]] const Host::Curve& TargetScale() const { return Resolved().m_targetScale; }
    void SetTargetScale(Host::Curve value) { m_targetScale = std::move(value); }

    void Describe(Host::Fields& fields) override;

private:
    [[nodiscard]] const PieceTypeData& Resolved() const { return m_override ? LastOverride() : *this; }
    [[nodiscard]] const PieceTypeData& LastOverride() const;

    std::string m_displayName;
    bool m_colored = false;
    bool m_bigPiece = false;
    Vector2Int m_defaultSize;
    bool m_resizeAsset = false;
    int m_colorWeight = 0;
    float m_destroyDuration = 0;
    Host::AssetPtr<PieceTypeData> m_replacementPiece;
    bool m_activateOnSwap = false;
    bool m_activateOnSwapWithColor = false;
    bool m_activateOnDoubleTap = false;
    std::vector<TemplateRef> m_pieceTemplate;
    AssetList<AEffect> m_effects;
    AssetList<Behaviour::PieceBehaviour> m_behaviours;
    float m_hidePieceAfterEffect = 0;
    float m_clearSlotAfterEffect = 0;
    float m_protectionTime = 0;
    bool m_indestructible = false;
    bool m_moveOnReshuffle = false;
    mutable Host::AssetPtr<PieceTypeData> m_override;
    Host::Curve m_originEasing;
    float m_originDuration = 0.25f;
    Host::Curve m_targetEasing;
    float m_targetDuration = 0.25f;
    Host::Curve m_originScale;
    Host::Curve m_targetScale;
};

/// A piece as a level places it in a cell. It has a colour or a colour set, never both.
class PieceData {
public:
    PieceData() = default;
    explicit PieceData(const PieceTypeData* type, int color = kNoColor) : m_color(color), m_type(Retain(type)) {}

    /// `kNoColor` leaves the colour to the fill.
    [[nodiscard]] int Color() const { return m_color; }
    void SetColor(int color);
    /// Cells of one set get the same random colour; -1 for none.
    [[nodiscard]] int ColorSet() const { return m_colorSet; }
    void SetColorSet(int colorSet);
    /// Of a big piece.
    [[nodiscard]] Vector2Int Size() const { return m_pieceSize; }
    void SetSize(Vector2Int size);
    [[nodiscard]] const PieceTypeData* Type() const { return m_type.get(); }
    void SetType(const PieceTypeData* value) { m_type = Retain(value); }

    [[nodiscard]] PieceData Clone() const;
    void Describe(Host::Fields& fields);

private:
    int m_color = kNoColor;
    int m_colorSet = -1;
    Vector2Int m_pieceSize;
    Host::AssetPtr<PieceTypeData> m_type;
};

/// A kind and colour in a weighted pick.
class PieceTypeDataWeighted {
public:
    PieceTypeDataWeighted() = default;
    explicit PieceTypeDataWeighted(const PieceTypeData* type, int color = 0, int weight = 1)
        : m_type(Retain(type)), m_color(color), m_weight(weight) {}

    [[nodiscard]] const PieceTypeData* Type() const { return m_type.get(); }
    /// `kNoColor` asks for a random one.
    [[nodiscard]] int Color() const { return m_color; }
    [[nodiscard]] int Weight() const { return m_weight; }

    void Describe(Host::Fields& fields);

private:
    Host::AssetPtr<PieceTypeData> m_type;
    int m_color = 0;
    int m_weight = 1;
};

using PieceTypeDataWeightedList = ListHolder<PieceTypeDataWeighted>;

} // namespace Vesk::Data::Piece
