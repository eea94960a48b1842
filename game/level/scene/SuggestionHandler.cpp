/*
 * Shows a possible move by swelling its pieces in a loop until the board moves or the stage ends.
 * A match announced by the board fills the list of hinted pieces and starts a delay; once that has
 * passed, Update advances the pulses frame by frame. Every way of stopping goes through
 * StopLastSuggestion, which ends the delay, the pulses and the list together and gives the pieces
 * their scales back.
 */
#include "game/level/scene/SuggestionHandler.h"

#include "engine/board/IPiece.h"
#include "engine/board/ISlot.h"
#include "engine/level/Level.h"
#include "engine/view/ITransform.h"
#include "host/Clock.h"
#include "host/assets/Fields.h"

#include <algorithm>

namespace M3Core {
namespace {

constexpr float kPulseScale = 1.2f;
// In units of t per second: the rise from 0 to 1 takes about a third of a second, the fall a
// quarter.
constexpr float kRiseRate = 3, kFallRate = -4;
constexpr int kPulsesInARow = 2;
constexpr float kPause = 2;

bool HasView(const Host::Ref<Vesk::IPiece>& piece) {
    return piece && piece->View();
}

} // namespace

void SuggestionHandler::Initialize(Vesk::Level& level) {
    // Drops the former level's subscriptions and hint first; without this, Subscribe would add a
    // second set beside the old one.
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
        // Reached only with an empty list, so activating twice does not subscribe twice. No hint
        // appears until the board next announces a match.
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
    // Must come before the scales are read below, or a piece caught in mid-pulse would have its
    // swollen scale recorded as the original.
    StopLastSuggestion();
    for (const Vesk::ISlot* slot : match.Slots) {
        Suggest(slot);
    }
    Suggest(match.Origin);
    if (!m_lastSuggestionPieces.empty()) {
        StartCoroutine(PulseAfterTheDelay());
    }
}

void SuggestionHandler::Suggest(const Vesk::ISlot* slot) {
    const Host::Ref<Vesk::IPiece> piece = slot != nullptr ? slot->GetPiece() : nullptr;
    if (HasView(piece)) {
        const Host::Vector3 scale = piece->View()->Scale();
        m_lastSuggestionPieces.push_back({piece, scale, scale});
    }
}

void SuggestionHandler::StopLastSuggestion() {
    // Also ends a delay still running, which would otherwise start pulses for a hint already
    // withdrawn.
    StopAllCoroutines();
    m_pulses.reset();
    RestoreSuggestionPieces();
}

void SuggestionHandler::RestoreSuggestionPieces() {
    for (const auto& [piece, originalScale, start] : std::exchange(m_lastSuggestionPieces, {})) {
        if (HasView(piece)) {
            piece->View()->SetScale(originalScale);
        }
    }
}

Support::Coroutine SuggestionHandler::PulseAfterTheDelay() {
    co_yield Support::WaitForSeconds{m_suggestionsDelay};
    StartPulses();
}

void SuggestionHandler::StartPulses() {
    for (HintedPiece& hinted : m_lastSuggestionPieces) {
        if (HasView(hinted.piece)) {
            // Read again because the scale may have changed during the delay; originalScale keeps
            // the earlier value for the restore.
            hinted.start = hinted.piece->View()->Scale();
        }
    }
    m_pulses = Pulses{};
}

// The pulses loop while the board waits for a move, as a looping clip on the map does, so they ask for no frame: a
// game at rest shows them at the pace of what loops. Only the end of a pause asks for the frame that begins the next
// pulses, so that they come in their time.
void SuggestionHandler::Update() {
    if (m_pulses) {
        Pulse(Host::GetClock().DeltaTime());
    }
}

void SuggestionHandler::Pulse(float seconds) {
    Pulses& pulses = *m_pulses;
    if (pulses.pauseLeft > 0) {
        pulses.pauseLeft -= seconds;
        if (pulses.pauseLeft > 0) {
            Host::GetClock().AskForFrameWithinGameTime(pulses.pauseLeft);
            return;
        }
        // Resets the count of pulses as well, and the first step of the new run follows in this
        // same frame.
        pulses = Pulses{};
    }
    if (std::ranges::none_of(m_lastSuggestionPieces, [](const HintedPiece& hinted) { return HasView(hinted.piece); })) {
        m_pulses.reset();
        return;
    }
    ScaleHintedPieces(pulses.t);
    pulses.rising = pulses.rising && pulses.t <= 1;
    // The turn comes once t has passed 1, and t is not clamped. With frames of 0.25 s it goes 0,
    // 0.75, 1.5, then 0.5 and -0.5, where the pulse counts as done.
    pulses.t += seconds * (pulses.rising ? kRiseRate : kFallRate);
    if (pulses.t <= 0 && !pulses.rising) {
        pulses.rising = true;
        if (++pulses.inARow == kPulsesInARow) {
            pulses.pauseLeft = kPause;
        }
    }
}

void SuggestionHandler::ScaleHintedPieces(float t) {
    for (const HintedPiece& hinted : m_lastSuggestionPieces) {
        if (HasView(hinted.piece)) {
            // The target is an absolute scale, not a factor: a start of 1 gives 1.1 at t = 0.5,
            // and a start of 0.8 gives 1.0.
            hinted.piece->View()->SetScale(hinted.start + (Host::Vector3(kPulseScale) - hinted.start) * t);
        }
    }
}

} // namespace M3Core
