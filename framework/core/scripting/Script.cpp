#include "framework/core/scripting/Script.h"

#include "support/Text.h"

namespace Orvane::ScriptEvents {
namespace {

/// Runs a step that waits for nothing. False when its own event has reset it.
bool RunThrough(ScriptStep& step) {
    const auto finished = std::make_shared<bool>(false);
    step.Run([finished](const auto&...) { *finished = true; });
    return *finished;
}

} // namespace

void ScriptStep::Run(Callback callback) {
    if (IsRunning()) {
        throw Support::InvalidOperationException("Step already running.");
    }
    m_callback = std::move(callback);
    if (m_model.Forward) {
        m_processor->RegisterHandler(IScriptEventProcessor::EventHandler(this, &ScriptStep::OnEvent));
    }
    const auto pin = Pin();
    const int resets = m_resets;
    m_processor->Process(m_model.Name, m_model.Arguments);
    // Its own event may have ended this run, and even begun another.
    if (resets == m_resets) {
        m_eventRaised = true;
        if (!m_model.Forward) {
            Finish(Decision::Forward, {}, {});
        }
    }
}

void ScriptStep::Reset() {
    if (m_processor) {
        m_processor->UnregisterHandler(IScriptEventProcessor::EventHandler(this, &ScriptStep::OnEvent));
    }
    m_callback = nullptr;
    m_eventRaised = false;
    ++m_resets;
}

void ScriptStep::OnEvent(const std::string& name, const Attr& arguments) {
    // A listener that was removed still hears the rest of the dispatch that it was removed in.
    if (!IsRunning()) {
        return;
    }
    if (m_model.Forward->Matches(name, arguments)) {
        Finish(Decision::Forward, name, arguments);
    } else if (m_eventRaised && m_model.Backward && m_model.Backward->Matches(name, arguments)) {
        Finish(Decision::Backward, name, arguments);
    }
}

void ScriptStep::Finish(Decision decision, const std::string& name, const Attr& arguments) {
    const Callback callback = std::move(m_callback);
    Reset();
    if (callback) {
        callback(decision, name, arguments);
    }
}

Script::Script(IScriptEventProcessor& dispatcher, const std::vector<ScriptStepModel>& steps) {
    for (const ScriptStepModel& step : steps) {
        m_steps.push_back(std::make_shared<ScriptStep>(dispatcher, step));
    }
}

void Script::Run(std::function<void()> finished) {
    if (IsRunning()) {
        throw Support::InvalidOperationException("Already running.");
    }
    m_finished = std::move(finished);
    ++m_currentStepNum;
    RunCurrentStep();
}

void Script::Reset() {
    if (ScriptStep* step = CurrentStep()) {
        step->Reset();
    }
    m_currentStepNum = -1;
}

void Script::RunCurrentStep() {
    // Steps that wait for nothing follow one another in this loop, so that a long script cannot exhaust the stack.
    const Support::LifeWatch life = Watch();
    while (IsRunning()) {
        StepStarted.Raise();
        ScriptStep* step = CurrentStep();
        if (step == nullptr) {
            return;
        }
        if (step->WaitsForAnEvent()) {
            step->Run(Support::Weakly(this, std::bind_front(&Script::OnDecision, this)));
            return;
        }
        if (!RunThrough(*step) || !life.IsAlive()) {
            return;
        }
        Advance(ScriptStep::Decision::Forward, {}, {});
    }
    if (const auto finished = m_finished) {
        finished();
    }
}

void Script::OnDecision(ScriptStep::Decision decision, const std::string& name, const Attr& arguments) {
    Advance(decision, name, arguments);
    RunCurrentStep();
}

void Script::Advance(ScriptStep::Decision decision, const std::string& name, const Attr& arguments) {
    StepFinished.Raise(decision, name, arguments);
    m_currentStepNum = std::max(0, m_currentStepNum + (decision == ScriptStep::Decision::Forward ? 1 : -1));
}

std::string Script::ToString() const {
    std::vector<std::string> steps;
    for (const auto& step : m_steps) {
        steps.push_back(step->ToString());
    }
    return "[Script:" + Support::Join(steps, ", ") + "]";
}

} // namespace Orvane::ScriptEvents
