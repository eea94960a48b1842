/*
 * Declares what ties tutorials to moments in the game. Config structs take their values from the
 * data, and condition models built from them and the services answer whether the condition holds
 * now. Event models are the moments themselves: each keeps the tutorials bound to it and raises
 * one signal, which the list model passes on to the trigger manager. The trigger manager then asks
 * the tutorial manager to start one of the bound tutorials.
 */
#pragma once

#include "game/tutorial/TutorialData.h"
#include "support/Event.h"

#include <memory>
#include <vector>

namespace Meta {
class BaseMetaManager;
}

namespace M3Core::Levels {
class LevelManager;
}

namespace Tutorial {

class TutorialManager;

// Goes with InMetaSceneTriggerConditionModel, in spite of the different name. There is nothing to
// read from the data: being listed is the whole condition.
struct InLandingSceneTriggerConditionConfig : ITriggerConditionConfig {
    static constexpr const char* kType = "in_map";
    explicit InLandingSceneTriggerConditionConfig(const AttrDic&) {}
};

struct InMatch3TriggerConditionConfig : ITriggerConditionConfig {
    static constexpr const char* kType = "in_match3";
    explicit InMatch3TriggerConditionConfig(const AttrDic&) {}
};

/// Holds for one level: the one played, or else the next one to play.
struct Match3LevelConditionConfig : ITriggerConditionConfig {
    static constexpr const char* kType = "level_match3";
    // The data key is "level". Whatever the field's name suggests, the model compares it for
    // equality and not as an upper limit.
    explicit Match3LevelConditionConfig(const AttrDic& data) : MaxMatch3Level(data.Get("level").ToInt()) {}
    int MaxMatch3Level;
};

/// Holds while the player has not gone past a level.
struct MaxLevelConditionConfig : ITriggerConditionConfig {
    static constexpr const char* kType = "max_level";
    // The same key as for level_match3, but here the value is an inclusive upper limit.
    explicit MaxLevelConditionConfig(const AttrDic& data) : MaxMatch3Level(data.Get("level").ToInt()) {}
    int MaxMatch3Level;
};

class InMetaSceneTriggerConditionModel : public ITriggerConditionModel {
public:
    InMetaSceneTriggerConditionModel(const InLandingSceneTriggerConditionConfig&, const TutorialServices& services);
    [[nodiscard]] bool Evaluate() override;

private:
    std::shared_ptr<Meta::BaseMetaManager> m_metaManager;
};

class InMatch3TriggerConditionModel : public ITriggerConditionModel {
public:
    InMatch3TriggerConditionModel(const InMatch3TriggerConditionConfig&, const TutorialServices& services);
    [[nodiscard]] bool Evaluate() override;

private:
    std::shared_ptr<M3Core::Levels::LevelManager> m_levelManager;
};

class Match3LevelConditionModel : public ITriggerConditionModel {
public:
    Match3LevelConditionModel(const Match3LevelConditionConfig& config, const TutorialServices& services);
    [[nodiscard]] bool Evaluate() override;

private:
    int m_level;
    std::shared_ptr<M3Core::Levels::LevelManager> m_levelManager;
};

class MaxLevelConditionModel : public ITriggerConditionModel {
public:
    MaxLevelConditionModel(const MaxLevelConditionConfig& config, const TutorialServices& services);
    [[nodiscard]] bool Evaluate() override;

private:
    int m_level;
    std::shared_ptr<M3Core::Levels::LevelManager> m_levelManager;
};

/// A moment at which the tutorials bound to it may start. It listens to its source only while some are bound.
class TriggerEventModel : public virtual Support::Object {
public:
    // Passes the event itself, so that a listener can read the bound tutorials from it.
    Support::Event<TriggerEventModel&> TriggerEventRaised;

    [[nodiscard]] const std::vector<TutorialModel*>& Tutorials() const { return m_tutorials; }
    virtual void Dispose();
    // Tells whether a tutorial with this condition belongs to this moment; the list model asks it
    // for each condition when binding.
    [[nodiscard]] virtual bool SupportsCondition(const ITriggerConditionModel& condition) const = 0;
    void AddTutorial(TutorialModel& tutorial);
    void RemoveTutorial(TutorialModel& tutorial);

protected:
    // Called when the first tutorial is bound, and UnregisterEvents when the last one goes.
    // Binding two tutorials and removing both gives one call of each.
    virtual void RegisterEvents() = 0;
    virtual void UnregisterEvents() = 0;
    void OnTriggerEventRaised() { TriggerEventRaised.Raise(*this); }

private:
    // Not owned, so a tutorial has to stay alive while it is bound. The order is that of binding,
    // and tutorials are tried in it.
    std::vector<TutorialModel*> m_tutorials;
};

/// The level map or the landing screen has loaded.
class InMetaSceneTriggerEventModel : public TriggerEventModel {
public:
    explicit InMetaSceneTriggerEventModel(std::shared_ptr<Meta::BaseMetaManager> metaManager)
        : m_metaManager(std::move(metaManager)) {}

    [[nodiscard]] bool SupportsCondition(const ITriggerConditionModel& condition) const override;

protected:
    void RegisterEvents() override;
    void UnregisterEvents() override;

private:
    std::shared_ptr<Meta::BaseMetaManager> m_metaManager;
};

/// Play of a level has begun.
class InMatch3TriggerEventModel : public TriggerEventModel {
public:
    explicit InMatch3TriggerEventModel(std::shared_ptr<M3Core::Levels::LevelManager> levelManager)
        : m_levelManager(std::move(levelManager)) {}

    [[nodiscard]] bool SupportsCondition(const ITriggerConditionModel& condition) const override;

protected:
    void RegisterEvents() override;
    void UnregisterEvents() override;

private:
    std::shared_ptr<M3Core::Levels::LevelManager> m_levelManager;
};

// Hands each tutorial to the events that fit its conditions and merges the signals of all events
// into one, so that the trigger manager listens in a single place.
class TriggerEventListModel : public virtual Support::Object {
public:
    explicit TriggerEventListModel(std::vector<std::shared_ptr<TriggerEventModel>> events);

    Support::Event<TriggerEventModel&> TriggerEventRaised;

    void AddTutorial(TutorialModel& tutorial);
    void RemoveTutorial(TutorialModel& tutorial);
    void Dispose();

private:
    void Forward(TriggerEventModel& event) { TriggerEventRaised.Raise(event); }

    std::vector<std::shared_ptr<TriggerEventModel>> m_events;
};

struct TutorialTriggerEventHelper {
    static std::vector<std::shared_ptr<TriggerEventModel>>
    InitTriggerEvents(std::shared_ptr<Meta::BaseMetaManager> metaManager,
                      std::shared_ptr<M3Core::Levels::LevelManager> levelManager);
};

/// Starts the first bound tutorial that may start when its moment comes and no other runs.
class TutorialTriggerManager : public virtual Support::Object {
public:
    TutorialTriggerManager(std::shared_ptr<TutorialManager> manager,
                           std::vector<std::shared_ptr<TriggerEventModel>> events);

    // Stops listening before the events are disposed; after that no moment starts a tutorial
    // through this object.
    void Dispose();

private:
    void OnTriggerEventRaised(TriggerEventModel& event);

    // Owning the manager keeps its tutorial models reachable for the raw pointers in the events.
    // It is declared before m_events, so it is set up first and released last.
    std::shared_ptr<TutorialManager> m_manager;
    TriggerEventListModel m_events;
};

} // namespace Tutorial
