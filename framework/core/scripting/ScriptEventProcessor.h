#pragma once

#include "framework/core/lifecycle/EventProcessor.h"
#include "framework/core/scripting/IScriptEventProcessor.h"

namespace Orvane::ScriptEvents {

/// Joins typed events, on which bridges act, and named ones, which everyone else sees.
class ScriptEventProcessor : public IScriptEventProcessor, public Lifecycle::IEventHandler<Support::Object> {
public:
    using IScriptEventProcessor::Parse;

    ScriptEventProcessor();
    ScriptEventProcessor(const ScriptEventProcessor&) = delete;
    ScriptEventProcessor& operator=(const ScriptEventProcessor&) = delete;

    void RegisterHandler(std::string name, ArgumentsHandler handler) override;
    void RegisterHandler(EventHandler handler) override;
    void RegisterHandler(ConditionPtr condition, EventHandler handler) override;
    bool UnregisterHandler(const ArgumentsHandler& handler) override;
    bool UnregisterHandler(const EventHandler& handler) override;

    void RegisterSerializer(std::shared_ptr<IScriptEventSerializer> serializer) override;
    void RegisterParser(std::shared_ptr<IScriptEventParser> parser) override;
    void RegisterBridge(std::shared_ptr<IScriptEventsBridge> bridge) override;

    void Process(const std::string& name, const Attr& arguments = {}) override;
    [[nodiscard]] TypedEvent Parse(const std::string& name, const Attr& arguments) override;

    /// Raises the named form of a typed event.
    void Handle(const Support::Object& ev) override;
    void Dispose() override;

private:
    void Listen(const Support::ListenerKey& key, std::function<void(const ScriptEvent&)> listener);
    [[nodiscard]] ScriptEvent ToNamed(const Support::Object& ev) const;

    Lifecycle::EventProcessor<> m_processor;
    Lifecycle::EventProcessor<ScriptEvent> m_scriptProcessor;
    std::vector<std::shared_ptr<IScriptEventParser>> m_parsers;
    std::vector<std::shared_ptr<IScriptEventSerializer>> m_serializers;
    std::vector<std::shared_ptr<IScriptEventsBridge>> m_bridges;
    int m_parseDepth = 0;
};

} // namespace Orvane::ScriptEvents
