#pragma once

#include "engine/board/Forward.h"
#include "host/animation/Tween.h"
#include "host/assets/Curve.h"
#include "host/assets/Stored.h"
#include "host/scene/Component.h"

namespace M3Core {

/// How one of position, rotation and scale shakes.
struct ShakeData {
    /// The host's eases under their own numbers, and one more for which `EaseCurve` gives the easing.
    enum class Ease { Unset, AnimationCurve = 37 };
    friend std::string_view EnumNames(Ease);

    bool Enabled = false;
    Ease EaseType = Ease::Unset;
    /// Used only with the ease `AnimationCurve`.
    Host::Curve EaseCurve;
    Host::Shake Jolts;

    void Describe(Host::Fields& fields);
};

class ShakeType : public Host::Asset {
public:
    float ShakeDuration = 0, ShakeDelay = 0;
    ShakeData PositionShake, RotationShake, ScaleShake;

    void Describe(Host::Fields& fields) override;
};

/// Which kinds of piece shake the board, and how.
class ShakeConfig : public Host::Asset {
public:
    /// Of the first entry that lists a kind of that name; null without one.
    [[nodiscard]] const ShakeType* GetShakeType(const Vesk::Data::Piece::PieceTypeData& kind) const;

    void Describe(Host::Fields& fields) override;

private:
    struct ShakeByPieces {
        Host::AssetPtr<ShakeType> Type;
        std::vector<Host::AssetPtr<Vesk::Data::Piece::PieceTypeData>> PiecesThatActiveThisShake;

        void Describe(Host::Fields& fields);
    };

    std::vector<ShakeByPieces> m_shakeByPieces;
};

/// Shakes its object when a strong piece goes off. A new shake starts from rest, so that shakes never add up to a
/// drift.
class Shaker : public Host::Component {
public:
    void DoShake(const Vesk::Data::Piece::PieceTypeData& kind);

    void Describe(Host::Fields& fields) override;

private:
    Host::AssetPtr<ShakeConfig> m_config;
    Host::Tween m_shakePosition, m_shakeRotation, m_shakeScale;
};

} // namespace M3Core
