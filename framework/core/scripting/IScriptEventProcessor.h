#pragma once

#include "framework/core/attributes/AttrCodec.h"
#include "framework/core/lifecycle/IEventProcessor.h"
#include "support/Delegate.h"

namespace Orvane::ScriptEvents {

using Attributes::Attr;

/// An event as a record of its own class, which is how the typed processor carries it. Null for none.
using TypedEvent = std::shared_ptr<const Support::Object>;

/// An event by name. A typed event that nothing serialises has the empty name and empty arguments.
struct ScriptEvent : Support::Object {
    ScriptEvent(std::string name, const Attr& arguments) : Name(std::move(name)), Arguments(arguments) {}

    std::string Name;
    Attr Arguments;
};

/// Turns the arguments of the events of one name into a typed event.
class IScriptEventParser : public Attributes::IAttrObjParser<TypedEvent> {
public:
    [[nodiscard]] virtual std::string Name() const = 0;
};

/// Gives typed events of one class a name and arguments.
class IScriptEventSerializer : public virtual Support::Object {
public:
    [[nodiscard]] virtual std::string Name() const = 0;
    /// Nothing for an event of another class.
    [[nodiscard]] virtual std::optional<Attr> Serialize(const Support::Object& ev) = 0;
};

class IScriptEventConverter : public virtual IScriptEventParser, public virtual IScriptEventSerializer {
public:
    [[nodiscard]] std::string Name() const override = 0;
};

/// Selects events by name and arguments.
class IScriptCondition : public virtual Support::Object {
public:
    [[nodiscard]] virtual bool Matches(std::string_view name, const Attr& arguments) const = 0;
    [[nodiscard]] virtual std::string ToString() const = 0;
};

using ConditionPtr = std::shared_ptr<const IScriptCondition>;

class IScriptEventProcessor;

/// Connects one module to the script events.
class IScriptEventsBridge : public virtual Support::IDisposable {
public:
    virtual void Load(IScriptEventProcessor& scriptProcessor, Lifecycle::IEventProcessor<>& processor) = 0;
};

/// Lets modules that must not know each other talk by name.
///
/// A handler is `{this, &Class::Method}`, which ends with its receiver, or a lambda. Each can be registered once.
class IScriptEventProcessor : public virtual Support::IDisposable {
public:
    using ArgumentsHandler = Support::Delegate<void(const Attr& arguments)>;
    using EventHandler = Support::Delegate<void(const std::string& name, const Attr& arguments)>;

    static constexpr std::string_view AttrKeyActionName = "name";
    static constexpr std::string_view AttrKeyActionArguments = "args";

    virtual void RegisterHandler(std::string name, ArgumentsHandler handler) = 0;
    /// Hears every event.
    virtual void RegisterHandler(EventHandler handler) = 0;
    virtual void RegisterHandler(ConditionPtr condition, EventHandler handler) = 0;
    /// False when it was not registered.
    virtual bool UnregisterHandler(const ArgumentsHandler& handler) = 0;
    virtual bool UnregisterHandler(const EventHandler& handler) = 0;

    /// The first serializer that fits an event names it, and the last parser of a name parses it.
    virtual void RegisterSerializer(std::shared_ptr<IScriptEventSerializer> serializer) = 0;
    virtual void RegisterParser(std::shared_ptr<IScriptEventParser> parser) = 0;
    /// Loads the bridge, and disposes of it with the processor.
    virtual void RegisterBridge(std::shared_ptr<IScriptEventsBridge> bridge) = 0;

    /// A name that a parser knows goes to the handlers of its typed event, and to those of the name only if a
    /// serializer turns it back. What a parser or a handler throws is passed on.
    virtual void Process(const std::string& name, const Attr& arguments = {}) = 0;
    /// A `ScriptEvent` when no parser knows the name.
    [[nodiscard]] virtual TypedEvent Parse(const std::string& name, const Attr& arguments) = 0;

    /// Parses an event written inside another: {"name": name, "args": arguments}, [name, arguments] or just the name.
    [[nodiscard]] TypedEvent Parse(const Attr& data);
    void RegisterConverter(const std::shared_ptr<IScriptEventConverter>& converter);
};

} // namespace Orvane::ScriptEvents
