/*
 * Creates a shadow view for a piece and keeps it in step with the piece's own view. OnViewAdded
 * stores a Shadow in a list in the board's state. The Shadow then works from the view's events:
 * Updated copies the pose and Disposed removes both the shadow view and the list entry.
 */
#include "engine/effects/pieces/ShadowBehaviour.h"

#include "engine/board/Board.h"
#include "engine/board/IPiece.h"
#include "engine/board/ISlot.h"
#include "engine/data/PieceTypeData.h"
#include "engine/view/ITransform.h"
#include "host/assets/Fields.h"
#include "support/Algorithms.h"

#include <cmath>
#include <numbers>

namespace Vesk::Data::Piece::Behaviour {

namespace {

constexpr double DTR = std::numbers::pi / 180;

// 45 degrees give a slope of 1, so the shadow moves as far sideways as the piece is high.
float Slope(float degrees) {
    return static_cast<float>(std::tan(degrees * DTR));
}

} // namespace

/// The shadow of one piece. It takes itself out of the board's list when the piece's view is disposed.
class ShadowBehaviour::Shadow final : public Support::Object {
public:
    using List = std::vector<std::shared_ptr<Shadow>>;

    Shadow(const ShadowBehaviour& light, List& owner, ViewRef caster, ViewRef view)
        : m_light(light), m_owner(owner), m_caster(caster), m_view(view) {
        // Run once by hand, so that the shadow is in place before the first update.
        Synchronize();
        m_caster->Updated.Add(this, &Shadow::Synchronize);
        m_caster->Disposed.Add(this, &Shadow::Release);
    }

private:
    void Synchronize() {
        if (!m_view || !m_caster) {
            return;
        }
        if (m_view->Parent() != m_caster->Parent()) {
            m_view->SetParent(m_caster->Parent());
        }
        if (m_view->IsActive() != m_caster->IsActive()) {
            m_caster->IsActive() ? m_view->Show() : m_view->Hide();
        }
        m_view->SetScale(m_caster->Scale());
        m_view->SetRotation(m_caster->Rotation());
        // With an offset of 2 and a local z of 1 the height is 3. A tilt of (45, 0) then shifts
        // the shadow by 3 along x.
        const float height = m_light.m_heightOffset + m_caster->LocalPosition().z;
        const Host::Vector3 slope(Slope(m_light.m_lightDirection.x), Slope(m_light.m_lightDirection.y), 0.0f);
        m_view->SetPosition(m_caster->Position() + height * slope);
    }

    void Release() {
        if (m_view) {
            m_view->Dispose();
        }
        // This can drop the last lasting reference to the object, so it has to stay the final
        // step.
        Support::RemoveFirst(m_owner, Support::Shared(this));
    }

    const ShadowBehaviour& m_light;
    List& m_owner;
    ViewRef m_caster;
    ViewRef m_view;
};

void ShadowBehaviour::OnViewAdded(Board& board, ISlot& slot, IPiece& piece) const {
    // A kind without colours uses the first template.
    if (const Host::SceneObject* shadow = TemplateAt(m_shadows, piece.Type()->Colored() ? piece.Color() : 0)) {
        auto& shadows = board.StateOf<Shadow::List>(*this);
        shadows.push_back(std::make_shared<Shadow>(*this, shadows, piece.View(), slot.View()->AddChild(shadow)));
    }
}

void ShadowBehaviour::Describe(Host::Fields& fields) {
    fields("m_lightDirection", m_lightDirection);
    fields("m_heightOffset", m_heightOffset);
    fields("m_shadows", m_shadows);
}

} // namespace Vesk::Data::Piece::Behaviour
