/*
 * Reads tutorials from asset fields and turns them into running models. Describe fills the configs
 * with texts, and Complete then parses these through the factories into typed triggers, actions
 * and conditions, from which the models are built. SetConfig on the list model matches tutorial
 * models to configs by id and gives them their steps. A step goes through StartStep and then
 * UpdateStep until its exit condition succeeds, or is cut short by StopStep. The current tutorial
 * and step are remembered by id, so they can be found again after a rebuild.
 */
#include "game/tutorial/TutorialData.h"

#include "framework/core/attributes/AttrCodec.h"
#include "game/core/tracking/TrackManager.h"
#include "host/assets/Fields.h"

#include <algorithm>

namespace Tutorial {

namespace {

/// A text that holds anything but an object with keys reads as nothing, text that is no JSON at all included.
std::optional<AttrDic> ReadObject(Orvane::Attributes::JsonAttrParser& parser, const std::string& text) {
    std::optional<Orvane::Attributes::Attr> parsed;
    try {
        parsed = parser.ParseString(text);
    } catch (const Orvane::Attributes::SerializationException&) {
        return std::nullopt;
    }
    if (!parsed || !parsed->IsDic()) {
        // A list with elements has no "type", so the family refuses it as it refuses any unknown kind.
        if (parsed && parsed->IsList() && parsed->AsList().Count() > 0) {
            return parsed->AsDic();
        }
        return std::nullopt;
    }
    const AttrDic object = parsed->AsDic();
    // An empty object counts as no text at all, so "{}" as an exit condition leaves the step
    // without one.
    if (object.Count() == 0) {
        return std::nullopt;
    }
    return object;
}

// Clears the target first, so that completing a config twice does not double its entries. Texts
// that read as nothing and products that come back null are left out, so positions in the result
// need not match those in the texts.
template <class Family, class Product>
void ReadAll(Orvane::Attributes::JsonAttrParser& parser, const std::vector<std::string>& texts, Family& family,
             std::vector<Product>& into) {
    into.clear();
    for (const std::string& text : texts) {
        if (const auto object = ReadObject(parser, text)) {
            if (auto product = family.Create(*object)) {
                into.push_back(std::move(product));
            }
        }
    }
}

} // namespace

void TriggerConfig::Complete(TriggerConditionsConfigFactory& conditions) {
    m_parser = std::make_shared<Orvane::Attributes::JsonAttrParser>();
    ReadAll(*m_parser, ConditionTexts, conditions, m_typed);
}

void TriggerConfig::Describe(Host::Fields& fields) {
    fields("_conditionId", m_conditionId);
    fields("_canTriggerWhenTutorialCompleted", m_canTriggerWhenTutorialCompleted);
    fields("_conditions", ConditionTexts);
}

void StepConfig::Complete(StepActionsConfigFactory& actions, StepConditionsConfigFactory& conditions) {
    m_parser = std::make_shared<Orvane::Attributes::JsonAttrParser>();
    ReadAll(*m_parser, ActionTexts, actions, m_actions);
    const auto exit = ReadObject(*m_parser, ExitConditionText);
    // Null stands for no exit condition; such a step ends in its first update.
    m_exitCondition = exit ? conditions.Create(*exit) : nullptr;
}

void StepConfig::Describe(Host::Fields& fields) {
    fields("_stepId", m_stepId);
    fields("_canBeSaved", m_canBeSaved);
    fields("_trackId", m_trackId);
    fields("_actions", ActionTexts);
    fields("_exitCondition", ExitConditionText);
}

// Has to run before models are made from this config, because they read the typed lists and not
// the texts.
void TutorialConfig::Complete(TriggerConditionsConfigFactory& triggers, StepActionsConfigFactory& actions,
                              StepConditionsConfigFactory& conditions) {
    for (TriggerConfig& trigger : m_triggers) {
        trigger.Complete(triggers);
    }
    for (StepConfig& step : m_steps) {
        step.Complete(actions, conditions);
    }
}

void TutorialConfig::Describe(Host::Fields& fields) {
    fields("_id", m_id);
    fields("_enabled", m_enabled);
    fields("_triggers", m_triggers);
    fields("_steps", m_steps);
}

// Gives null for an unknown id. The pointer leads into this list and is good only while the list
// lives.
const TutorialConfig* TutorialsDataList::GetTutorialConfig(std::string_view id) const {
    return m_tutorials.Find([id](const TutorialConfig& tutorial) { return tutorial.Id() == id; });
}

void TutorialsDataList::Complete(TriggerConditionsConfigFactory& triggers, StepActionsConfigFactory& actions,
                                 StepConditionsConfigFactory& conditions) {
    for (TutorialConfig& tutorial : m_tutorials) {
        tutorial.Complete(triggers, actions, conditions);
    }
}

void TutorialsDataList::Describe(Host::Fields& fields) {
    fields("_enabled", m_enabled);
    fields("_tutorials", m_tutorials);
}

void TutorialsContainer::Describe(Host::Fields& fields) {
    fields("_idConfig", IdConfig);
    fields("_tutorials", Tutorials);
}

void TutorialListConfig::Describe(Host::Fields& fields) {
    BaseConfig::Describe(fields);
    fields("_tutorialsContainer", m_containers);
}

StepModel::StepModel(const StepConfig& config, StepActionsModelFactory& actions, StepConditionsModelFactory& conditions,
                     std::shared_ptr<M3Core::TrackManager> trackManager)
    : m_config(&config), m_trackManager(std::move(trackManager)) {
    for (const auto& action : config.Actions()) {
        if (auto model = actions.Create(*action)) {
            m_actions.push_back(std::move(model));
        }
    }
    if (config.ExitCondition()) {
        m_exitCondition = conditions.Create(*config.ExitCondition());
    }
}

void StepModel::StartStep() {
    // The actions start before the condition is set up, so that its Init can find what they have
    // brought up, such as a dialog under the tutorial root.
    for (const auto& action : m_actions) {
        action->Start();
    }
    if (m_exitCondition) {
        m_exitCondition->Init();
    }
}

void StepModel::UpdateStep(float dt) {
    if (Finished) {
        return;
    }
    for (const auto& action : m_actions) {
        action->Update(dt);
    }
    // A condition that has succeeded is not updated again. Its success is read once more below, so
    // the step can finish in the same call in which the condition comes true.
    if (m_exitCondition && !m_exitCondition->Success()) {
        m_exitCondition->Update(dt);
    }
    if (!m_exitCondition || m_exitCondition->Success()) {
        FinishStep();
    }
}

void StepModel::FinishStep() {
    // Set before the actions end, so that an UpdateStep or StopStep from here on does nothing and
    // End is not called twice.
    Finished = true;
    for (const auto& action : m_actions) {
        action->End();
    }
    // Only finished steps that have a track id are reported; StopStep reports nothing.
    if (!m_config->TrackId().empty() && m_trackManager) {
        m_trackManager->TrackFunnel(m_config->TrackId(), "");
    }
}

// For a step that is cut short: its actions end and its condition stops listening, but Finished
// stays false. After a normal finish this does nothing.
void StepModel::StopStep() {
    if (Finished) {
        return;
    }
    for (const auto& action : m_actions) {
        action->End();
    }
    if (m_exitCondition) {
        m_exitCondition->Dispose();
    }
}

// Makes the step ready to run again without starting it; the actions are not touched.
void StepModel::Rearm() {
    Finished = false;
    if (m_exitCondition) {
        m_exitCondition->Rearm();
    }
}

bool StepModel::HandsOut() const {
    return std::ranges::any_of(m_actions, [](const auto& action) { return action->HandsOut(); });
}

// Stops the condition from listening but, unlike StopStep, does not end the actions.
void StepModel::Dispose() {
    if (m_exitCondition) {
        m_exitCondition->Dispose();
    }
}

TriggerModel::TriggerModel(const TriggerConfig& config, TriggerConditionsModelFactory& conditions) : m_config(&config) {
    for (const auto& condition : config.Conditions()) {
        if (auto model = conditions.Create(*condition)) {
            m_conditions.push_back(std::move(model));
        }
    }
}

// All conditions must hold, so a trigger without conditions is always true.
bool TriggerModel::Evaluate() const {
    return std::ranges::all_of(m_conditions, [](const auto& condition) { return condition->Evaluate(); });
}

StepModel* TutorialModel::CurrentStep() const {
    const int index = CurrentStepIndex();
    return index >= 0 ? m_steps[index].get() : nullptr;
}

// The id decides and the index is a shortcut, used only while the step at that place still has the
// id. If a rebuild puts a new step in front, index 2 no longer matches and the search finds 3. The
// shortcut also keeps steps with equal ids apart, where the search would give the first. The
// result is -1 when no step is current or its id is gone.
int TutorialModel::CurrentStepIndex() const {
    if (m_currentStepIndex >= 0 && m_currentStepIndex < std::ssize(m_steps) &&
        m_steps[m_currentStepIndex]->StepId() == m_currentStepId) {
        return m_currentStepIndex;
    }
    if (m_currentStepId.empty()) {
        return -1;
    }
    const auto found = std::ranges::find(m_steps, m_currentStepId, &StepModel::StepId);
    return found != m_steps.end() ? static_cast<int>(found - m_steps.begin()) : -1;
}

// The index must be that of an existing step; at() throws for any other.
void TutorialModel::SetCurrentStep(int index) {
    m_currentStepIndex = index;
    m_currentStepId = m_steps.at(index)->StepId();
}

void TutorialModel::ClearCurrentStep() {
    m_currentStepIndex = -1;
    m_currentStepId.clear();
}

const TutorialConfig* TutorialModel::Config() const {
    return m_list ? m_list->GetTutorialConfig(m_tutorialId) : nullptr;
}

// The triggers are alternatives: one that holds is enough, and without triggers the answer is
// false. Once the tutorial is completed, a trigger that does not allow a repeat ends the search
// before it is evaluated.
bool TutorialModel::CanBeTriggered() const {
    for (const TriggerModel& trigger : m_triggers) {
        if (m_isCompleted && !trigger.Config().CanTriggerWhenTutorialCompleted()) {
            return false;
        }
        if (trigger.Evaluate()) {
            return true;
        }
    }
    return false;
}

// Forgets the progress but keeps the steps, which are rearmed and not rebuilt.
void TutorialModel::Reset() {
    m_isCompleted = false;
    ClearCurrentStep();
    for (const auto& step : m_steps) {
        step->Rearm();
    }
}

void TutorialModel::SetTutorialListConfig(std::shared_ptr<const TutorialsDataList> list,
                                          const ModelFactories& factories) {
    // Stored before the steps are made, because Config() searches it and each step points into it.
    m_list = std::move(list);
    const TutorialConfig* config = Config();
    if (config == nullptr) {
        return;
    }
    m_enabled = config->Enabled();
    const auto trackManager = factories.Track;
    // The old steps point into the former list, so they are rebuilt at each call. The current
    // step's id is left alone and finds its new step through CurrentStepIndex.
    m_steps.clear();
    for (const StepConfig& step : config->Steps()) {
        m_steps.push_back(std::make_shared<StepModel>(step, *factories.Actions, *factories.Conditions, trackManager));
    }
    if (!std::exchange(m_triggersBuilt, true)) {
        for (const TriggerConfig& trigger : config->Triggers()) {
            m_triggers.emplace_back(trigger, *factories.Triggers);
        }
    }
}

// Each step is disposed before it is let go, since its condition may still be registered with an
// event source that outlives it.
void TutorialModel::DisposeSteps() {
    for (const auto& step : m_steps) {
        step->Dispose();
    }
    m_steps.clear();
}

void TutorialModel::Describe(Host::Fields& fields) {
    fields("_enabled", m_enabled);
    fields(kIdKey, m_tutorialId);
    fields("_isCompleted", m_isCompleted);
    // Only the id is described, not the index, so the place of the step has to be found again from
    // the id.
    fields("_currentStepId", m_currentStepId);
}

// Searches at each call instead of keeping a pointer, so a tutorial that SetConfig has removed
// gives null.
TutorialModel* TutorialListModel::CurrentTutorial() const {
    return m_currentTutorialId.empty() ? nullptr : GetTutorial(m_currentTutorialId);
}

void TutorialListModel::SetCurrentTutorial(const TutorialModel* tutorial) {
    m_currentTutorialId = tutorial != nullptr ? tutorial->TutorialId() : "";
}

TutorialModel* TutorialListModel::GetTutorial(std::string_view id) const {
    const auto found = std::ranges::find(m_tutorials, id, &TutorialModel::TutorialId);
    return found != m_tutorials.end() ? found->get() : nullptr;
}

void TutorialListModel::SetConfig(const TutorialsDataList& config, bool needToDeleteTutorial,
                                  const ModelFactories& factories) {
    // Dropping the models drops their progress too, so every tutorial starts anew.
    if (needToDeleteTutorial) {
        m_currentTutorialId.clear();
        m_enabled = false;
        m_tutorials.clear();
    }
    // Models that exist keep their progress, and only missing ids get a new one. With models A and
    // B and a config of B and C, C is added here and A is erased at the end, which leaves B and C.
    for (const TutorialConfig& tutorial : config.Tutorials()) {
        if (GetTutorial(tutorial.Id()) == nullptr) {
            m_tutorials.push_back(std::make_shared<TutorialModel>(tutorial.Id()));
        }
    }
    m_enabled = config.Enabled();
    // One copy is shared by all models, so what they point to does not depend on how long the
    // caller's config lives.
    const auto list = std::make_shared<const TutorialsDataList>(config);
    for (const auto& tutorial : m_tutorials) {
        tutorial->SetTutorialListConfig(list, factories);
    }
    std::erase_if(m_tutorials,
                  [&](const auto& tutorial) { return list->GetTutorialConfig(tutorial->TutorialId()) == nullptr; });
}

// Only the steps go; the models stay, with their ids and completion.
void TutorialListModel::Dispose() {
    for (const auto& tutorial : m_tutorials) {
        tutorial->DisposeSteps();
    }
}

void TutorialListModel::Describe(Host::Fields& fields) {
    fields("_enabled", m_enabled);
    fields(kListKey, m_tutorials);
    fields("_currentTutorialId", m_currentTutorialId);
}

} // namespace Tutorial
