#pragma once

#include "framework/core/scripting/ScriptModel.h"
#include "support/Event.h"

namespace Orvane::ScriptEvents {

/// Raises one event, and then waits for an event that decides where the script goes next.
class ScriptStep : public Support::Object {
public:
    enum class Decision { Forward, Backward };
    using Callback = std::function<void(Decision, const std::string& name, const Attr& arguments)>;

    ScriptStep(IScriptEventProcessor& processor, ScriptStepModel model)
        : m_processor(processor), m_model(std::move(model)) {}

    /// Without a forward condition it finishes right after its event. What the event throws leaves it running.
    void Run(Callback callback);
    void Reset();
    [[nodiscard]] bool IsRunning() const { return m_callback != nullptr; }
    [[nodiscard]] bool WaitsForAnEvent() const { return m_model.Forward != nullptr; }
    [[nodiscard]] std::string ToString() const { return m_model.ToString("ScriptStep"); }

private:
    void OnEvent(const std::string& name, const Attr& arguments);
    void Finish(Decision decision, const std::string& name, const Attr& arguments);

    Support::Ref<IScriptEventProcessor> m_processor;
    ScriptStepModel m_model;
    Callback m_callback;
    bool m_eventRaised = false;
    int m_resets = 0;
};

/// Runs steps one after another.
class Script : public Support::Object {
public:
    Script(IScriptEventProcessor& dispatcher, const std::vector<ScriptStepModel>& steps);

    Support::Event<> StepStarted;
    Support::Event<ScriptStep::Decision, const std::string&, const Attr&> StepFinished;

    /// One that has finished finishes again at once, unless it was reset.
    void Run(std::function<void()> finished = {});
    void Reset();

    /// -1 before the start.
    [[nodiscard]] int CurrentStepNum() const { return m_currentStepNum; }
    [[nodiscard]] ScriptStep* CurrentStep() const { return IsRunning() ? m_steps[m_currentStepNum].get() : nullptr; }
    [[nodiscard]] int StepsCount() const { return static_cast<int>(m_steps.size()); }
    [[nodiscard]] bool IsRunning() const { return m_currentStepNum >= 0 && !IsFinished(); }
    [[nodiscard]] bool IsFinished() const { return m_currentStepNum >= StepsCount(); }
    [[nodiscard]] std::string ToString() const;

private:
    void RunCurrentStep();
    void OnDecision(ScriptStep::Decision decision, const std::string& name, const Attr& arguments);
    void Advance(ScriptStep::Decision decision, const std::string& name, const Attr& arguments);

    std::vector<std::shared_ptr<ScriptStep>> m_steps;
    std::function<void()> m_finished;
    int m_currentStepNum = -1;
};

} // namespace Orvane::ScriptEvents
