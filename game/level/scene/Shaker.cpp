/*
 * Finds the shake for a kind of piece and plays it on the object's transform as up to three
 * tweens: position, rotation and scale. The config supplies the first entry that lists the kind,
 * and the enabled parts of that entry run with one common duration and delay. Each tween stays in
 * a member, so that the next shake can rewind it before putting another in its place.
 */
#include "game/level/scene/Shaker.h"

#include "engine/data/PieceTypeData.h"
#include "host/assets/Fields.h"
#include "host/scene/SceneObject.h"

namespace M3Core {

using Vesk::Data::Piece::PieceTypeData;

std::string_view EnumNames(ShakeData::Ease) {
    // Built once and kept static, because the returned view points into it. The appended number
    // must stay equal to that of the enumerator.
    static const std::string names = std::string(Host::EnumNames(Host::Ease{})) + " AnimationCurve=37";
    return names;
}

void ShakeData::Describe(Host::Fields& fields) {
    fields("enabled", Enabled);
    fields("easeType", EaseType);
    fields("easeCurve", EaseCurve);
    fields("shakeTo", Jolts.strength);
    fields("vibrato", Jolts.vibrato);
    fields("randomness", Jolts.randomness);
}

void ShakeType::Describe(Host::Fields& fields) {
    fields("shakeDuration", ShakeDuration);
    fields("shakeDelay", ShakeDelay);
    fields("positionShake", PositionShake);
    fields("rotationShake", RotationShake);
    fields("scaleShake", ScaleShake);
}

void ShakeConfig::ShakeByPieces::Describe(Host::Fields& fields) {
    fields("shakeType", Type);
    fields("pieces", PiecesThatActiveThisShake);
}

const ShakeType* ShakeConfig::GetShakeType(const PieceTypeData& kind) const {
    // Kinds match by name, so two assets that share a name count as one kind; empty references in
    // the list are skipped.
    const auto isKind = [&](const auto& listed) { return listed && listed->Name() == kind.Name(); };
    for (const ShakeByPieces& entry : m_shakeByPieces) {
        if (std::ranges::any_of(entry.PiecesThatActiveThisShake, isKind)) {
            // The search ends at the first listing even if its shake is unset; DoShake then plays
            // nothing.
            return entry.Type.get();
        }
    }
    return nullptr;
}

void ShakeConfig::Describe(Host::Fields& fields) {
    fields("shakeByPieces", m_shakeByPieces);
}

void Shaker::DoShake(const PieceTypeData& kind) {
    const ShakeType* type = m_config ? m_config->GetShakeType(kind) : nullptr;
    if (type == nullptr) {
        return;
    }
    const auto play = [&](Host::Tween& tween, const ShakeData& data, auto start) {
        if (data.Enabled) {
            tween.Rewind();
            tween = start(GetTransform(), data.Jolts, type->ShakeDuration);
            tween.SetDelay(type->ShakeDelay).SetUnscaledTime();
            if (data.EaseType == ShakeData::Ease::AnimationCurve) {
                tween.SetEase(data.EaseCurve);
            } else {
                // The cast holds because the other values carry the host's own numbers.
                tween.SetEase(static_cast<Host::Ease>(data.EaseType));
            }
        }
    };
    play(m_shakePosition, type->PositionShake, Host::TweenShakePosition);
    play(m_shakeRotation, type->RotationShake, Host::TweenShakeRotation);
    play(m_shakeScale, type->ScaleShake, Host::TweenShakeScale);
}

void Shaker::Describe(Host::Fields& fields) {
    fields("config", m_config);
}

} // namespace M3Core
