#include "game/level/scene/SuggestionHandler.h"

#include "engine/board/IPiece.h"
#include "engine/board/ISlot.h"
#include "engine/level/Level.h"
#include "engine/view/ITransform.h"
#include "host/Clock.h"
#include "host/assets/Fields.h"

namespace M3Core {
namespace {

constexpr float kPulseScale = 1.2f;
constexpr float kRiseRate = 3, kFallRate = -4;
constexpr int kPulsesInARow = 2;
constexpr float kPause = 2;

bool HasView(const Host::Ref<Vesk::IPiece>& piece) {
    return piece && piece->View();
}

} // namespace

void SuggestionHandler::Initialize(Vesk::Level& level) {
    Finish();
    m_level = level;
    Subscribe();
}

void SuggestionHandler::Finish() {
    ActivateSuggestionMatch3(false);
    m_level = nullptr;
}

void SuggestionHandler::ActivateSuggestionMatch3(bool activate) {
    if (!activate) {
        m_subscriptions.clear();
        StopLastSuggestion();
    } else if (m_level && m_subscriptions.empty()) {
        Subscribe();
    }
}

void SuggestionHandler::Describe(Host::Fields& fields) {
    fields("suggestionsDelay", m_suggestionsDelay);
}

void SuggestionHandler::Subscribe() {
    Vesk::Events::MatchEvents& events = m_level->Events();
    m_subscriptions.push_back(
        events.Board.AvailableMatch.Subscribe([this](const auto& match) { OnAvailableMatch(match); }));
    m_subscriptions.push_back(events.Stage.Completed.Subscribe([this] { OnStageEnd(); }));
    m_subscriptions.push_back(events.Board.Destabilized.Subscribe([this](bool, bool) { StopLastSuggestion(); }));
}

void SuggestionHandler::OnAvailableMatch(const Vesk::Matches::AvailableMatch& match) {
    StopLastSuggestion();
    for (const Vesk::ISlot* slot : match.Slots) {
        Suggest(slot);
    }
    Suggest(match.Origin);
}

void SuggestionHandler::Suggest(const Vesk::ISlot* slot) {
    const Host::Ref<Vesk::IPiece> piece = slot != nullptr ? slot->GetPiece() : nullptr;
    if (HasView(piece)) {
        m_lastSuggestionPieces.push_back({piece, piece->View()->Scale()});
        StartCoroutine(Pulse(piece));
    }
}

void SuggestionHandler::StopLastSuggestion() {
    StopAllCoroutines();
    RestoreSuggestionPieces();
}

void SuggestionHandler::RestoreSuggestionPieces() {
    for (const auto& [piece, originalScale] : std::exchange(m_lastSuggestionPieces, {})) {
        if (HasView(piece)) {
            piece->View()->SetScale(originalScale);
        }
    }
}

Support::Coroutine SuggestionHandler::Pulse(Host::Ref<Vesk::IPiece> piece) {
    co_yield Support::WaitForSeconds{m_suggestionsDelay};
    if (!HasView(piece)) {
        co_return;
    }
    const Host::Vector3 start = piece->View()->Scale();
    while (HasView(piece)) {
        float t = 0;
        bool rising = true;
        for (int pulses = 0; pulses < kPulsesInARow && HasView(piece);) {
            piece->View()->SetScale(start + (Host::Vector3(kPulseScale) - start) * t);
            rising = rising && t <= 1;
            t += Host::GetClock().DeltaTime() * (rising ? kRiseRate : kFallRate);
            if (t <= 0 && !rising) {
                rising = true;
                ++pulses;
            }
            co_yield Support::NextFrame{};
        }
        co_yield Support::WaitForSeconds{kPause};
    }
}

} // namespace M3Core
