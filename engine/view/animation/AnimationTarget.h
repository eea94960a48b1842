#pragma once

#include "host/Math.h"
#include "host/scene/Component.h"

#include <string_view>

namespace Vesk::Data::Piece::Animation {

class TargetParticleAnimation;

/// Marks a place that particles fly to, such as a goal in the HUD. It can be found from its start on.
class AnimationTarget final : public Host::Component {
public:
    static constexpr std::string_view kTargetTag = "Vesk.AnimationTarget";

    /// The first active one with that id, or null.
    [[nodiscard]] static AnimationTarget* Find(std::string_view id);

    [[nodiscard]] const std::string& TargetID() const { return m_id; }
    void SetTargetID(std::string value) { m_id = std::move(value); }
    /// From its object to where particles land.
    [[nodiscard]] Host::Vector3 Offset() const { return m_offset; }
    void SetOffset(Host::Vector3 value) { m_offset = value; }

    /// The animation that last noted where it is, or null.
    [[nodiscard]] const TargetParticleAnimation* AnimationTargeting() const;
    /// Every animation that was ever set forgets its targets when this one is destroyed.
    void SetAnimationTargeting(const TargetParticleAnimation& animation);

    void Start() override;
    void OnDestroy() override;
    void Describe(Host::Fields& fields) override;

private:
    std::string m_id;
    Host::Vector3 m_offset;
    std::vector<Host::Ref<const TargetParticleAnimation>> m_animationsTargeting;
};

} // namespace Vesk::Data::Piece::Animation
