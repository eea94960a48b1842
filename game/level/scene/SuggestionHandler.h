#pragma once

#include "engine/board/Forward.h"
#include "host/Math.h"
#include "host/scene/Component.h"
#include "support/Event.h"

namespace M3Core {

/// Pulses the pieces of a possible move when the player hesitates.
class SuggestionHandler : public Host::Component {
public:
    void Initialize(Vesk::Level& level);
    void Finish();
    void ActivateSuggestionMatch3(bool activate);

    void Describe(Host::Fields& fields) override;

private:
    struct HintedPiece {
        Host::Ref<Vesk::IPiece> piece;
        Host::Vector3 originalScale;
    };

    void Subscribe();
    void OnAvailableMatch(const Vesk::Matches::AvailableMatch& match);
    void Suggest(const Vesk::ISlot* slot);
    void StopLastSuggestion();
    void RestoreSuggestionPieces();
    void OnStageEnd() { StopLastSuggestion(); }
    Support::Coroutine Pulse(Host::Ref<Vesk::IPiece> piece);

    float m_suggestionsDelay = 5;
    Host::Ref<Vesk::Level> m_level;
    std::vector<HintedPiece> m_lastSuggestionPieces;
    /// Empty while the hint is off.
    std::vector<Support::Subscription> m_subscriptions;
};

} // namespace M3Core
