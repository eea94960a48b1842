#include "framework/core/scripting/ScriptEventProcessor.h"

namespace Orvane::ScriptEvents {
namespace {

template <class T>
void AddOnce(std::vector<std::shared_ptr<T>>& list, std::shared_ptr<T> item) {
    if (item && !Support::Contains(list, item)) {
        list.push_back(std::move(item));
    }
}

} // namespace

TypedEvent IScriptEventProcessor::Parse(const Attr& data) {
    if (data.IsDic()) {
        return Parse(data[AttrKeyActionName].ToValue<std::string>(), data[AttrKeyActionArguments]);
    }
    return data.IsList() ? Parse(data[0].ToValue<std::string>(), data[1]) : Parse(data.ToString(), Attr());
}

void IScriptEventProcessor::RegisterConverter(const std::shared_ptr<IScriptEventConverter>& converter) {
    RegisterSerializer(converter);
    RegisterParser(converter);
}

ScriptEventProcessor::ScriptEventProcessor() {
    // Being the first handler, it raises the named form of an event before any bridge acts on it.
    m_processor.DerivedEventSupport = true;
    m_processor.RegisterSuccessHandler<Support::Object>(this, &ScriptEventProcessor::Handle);
}

void ScriptEventProcessor::RegisterHandler(std::string name, ArgumentsHandler handler) {
    Listen(handler.Key(), [name = std::move(name), handler](const ScriptEvent& ev) {
        if (ev.Name == name && !name.empty()) {
            handler(ev.Arguments);
        }
    });
}

void ScriptEventProcessor::RegisterHandler(EventHandler handler) {
    Listen(handler.Key(), [handler](const ScriptEvent& ev) { handler(ev.Name, ev.Arguments); });
}

void ScriptEventProcessor::RegisterHandler(ConditionPtr condition, EventHandler handler) {
    Listen(handler.Key(), [condition = std::move(condition), handler](const ScriptEvent& ev) {
        if (condition && condition->Matches(ev.Name, ev.Arguments)) {
            handler(ev.Name, ev.Arguments);
        }
    });
}

void ScriptEventProcessor::Listen(const Support::ListenerKey& key, std::function<void(const ScriptEvent&)> listener) {
    m_scriptProcessor.DoRegisterHandler<ScriptEvent>(
        key, [listener = std::move(listener)](auto, const ScriptEvent& ev, bool, const auto&) { listener(ev); });
}

bool ScriptEventProcessor::UnregisterHandler(const ArgumentsHandler& handler) {
    return m_scriptProcessor.DoUnregisterHandler<ScriptEvent>(handler.Key());
}

bool ScriptEventProcessor::UnregisterHandler(const EventHandler& handler) {
    return m_scriptProcessor.DoUnregisterHandler<ScriptEvent>(handler.Key());
}

void ScriptEventProcessor::RegisterSerializer(std::shared_ptr<IScriptEventSerializer> serializer) {
    AddOnce(m_serializers, std::move(serializer));
}

void ScriptEventProcessor::RegisterParser(std::shared_ptr<IScriptEventParser> parser) {
    AddOnce(m_parsers, std::move(parser));
}

void ScriptEventProcessor::RegisterBridge(std::shared_ptr<IScriptEventsBridge> bridge) {
    if (bridge && !Support::Contains(m_bridges, bridge)) {
        bridge->Load(*this, m_processor);
        m_bridges.push_back(std::move(bridge));
    }
}

void ScriptEventProcessor::Process(const std::string& name, const Attr& arguments) {
    if (const TypedEvent ev = Parse(name, arguments)) {
        m_processor.Process(*ev);
    } else {
        m_scriptProcessor.Process(ScriptEvent(name, arguments));
    }
}

TypedEvent ScriptEventProcessor::Parse(const std::string& name, const Attr& arguments) {
    const auto parser =
        std::find_if(m_parsers.rbegin(), m_parsers.rend(), [&](const auto& each) { return each->Name() == name; });
    if (parser == m_parsers.rend()) {
        return std::make_shared<ScriptEvent>(name, arguments);
    }
    const Attributes::NestingGuard nesting(m_parseDepth);
    return (*parser)->Parse(arguments);
}

void ScriptEventProcessor::Handle(const Support::Object& ev) {
    m_scriptProcessor.Process(ToNamed(ev));
}

ScriptEvent ScriptEventProcessor::ToNamed(const Support::Object& ev) const {
    if (const auto* named = dynamic_cast<const ScriptEvent*>(&ev)) {
        return *named;
    }
    for (const auto& serializer : m_serializers) {
        if (const auto arguments = serializer->Serialize(ev)) {
            return {serializer->Name(), *arguments};
        }
    }
    return {{}, {}};
}

void ScriptEventProcessor::Dispose() {
    m_processor.UnregisterHandler<Support::Object>(this, &ScriptEventProcessor::Handle);
    for (const auto& bridge : std::exchange(m_bridges, {})) {
        bridge->Dispose();
    }
    m_scriptProcessor.Dispose();
    m_serializers.clear();
    m_parsers.clear();
}

} // namespace Orvane::ScriptEvents
