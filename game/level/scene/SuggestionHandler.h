#pragma once

#include "engine/board/Forward.h"
#include "host/Math.h"
#include "host/scene/Component.h"
#include "support/Event.h"

#include <optional>

namespace M3Core {

/// Pulses the pieces of a possible move when the player hesitates.
class SuggestionHandler : public Host::Component {
public:
    void Initialize(Vesk::Level& level);
    void Finish();
    void ActivateSuggestionMatch3(bool activate);

    void Describe(Host::Fields& fields) override;
    void Update() override;

private:
    struct HintedPiece {
        Host::Ref<Vesk::IPiece> piece;
        Host::Vector3 originalScale;
        /// Its scale as the pulses began.
        Host::Vector3 start;
    };

    /// Where the pulses of the shown move stand.
    struct Pulses {
        /// From 0 at the piece's own scale to 1 at the largest.
        float t = 0;
        bool rising = true;
        int inARow = 0;
        float pauseLeft = 0;
    };

    void Subscribe();
    void OnAvailableMatch(const Vesk::Matches::AvailableMatch& match);
    void Suggest(const Vesk::ISlot* slot);
    void StopLastSuggestion();
    void RestoreSuggestionPieces();
    void OnStageEnd() { StopLastSuggestion(); }
    Support::Coroutine PulseAfterTheDelay();
    void StartPulses();
    void Pulse(float seconds);
    void ScaleHintedPieces(float t);

    float m_suggestionsDelay = 5;
    Host::Ref<Vesk::Level> m_level;
    std::vector<HintedPiece> m_lastSuggestionPieces;
    /// None before the delay has passed, or once no hinted piece is left to show them.
    std::optional<Pulses> m_pulses;
    /// Empty while the hint is off.
    std::vector<Support::Subscription> m_subscriptions;
};

} // namespace M3Core
