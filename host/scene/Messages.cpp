/*
 * Delivers a message by letting each component of an object go through its table, where the entry
 * with the matching name calls its function on the spot. The senders differ in which objects they
 * ask and in whether they stop at the first taker. Bindings read from JSON become a list of calls,
 * and invoking them sends each to its target or, without one, upwards from the sender.
 */
#include "host/scene/Messages.h"

#include "host/Console.h"
#include "host/scene/SceneObject.h"

#include <fmt/format.h>

namespace Host {

namespace {

MessageArgument ToArgument(const Json& json, const MessageArgument& fallback) {
    if (const auto* flag = json.As<bool>()) {
        return *flag;
    }
    if (const auto* integer = json.As<std::int64_t>()) {
        return static_cast<int>(*integer);
    }
    if (const auto* number = json.As<double>()) {
        return static_cast<float>(*number);
    }
    if (const auto* text = json.As<std::string>()) {
        return *text;
    }
    // Null, a list or an object is no argument of its own, so the caller's value stands in.
    return fallback;
}

/// Listed beforehand, because a receiver may move or destroy them.
std::vector<Ref<SceneObject>> SelfAndAncestors(SceneObject& object) {
    std::vector<Ref<SceneObject>> chain;
    for (SceneObject* link = &object; link != nullptr; link = link->Parent()) {
        chain.emplace_back(link);
    }
    return chain;
}

bool SendToEach(const std::vector<Ref<SceneObject>>& objects, std::string_view name, const MessageArgument& argument) {
    bool taken = false;
    for (const Ref<SceneObject>& object : objects) {
        // The object is tested first because an earlier receiver may have destroyed it. Later
        // objects are still asked after one has taken the message.
        taken |= object && SendMessage(*object, name, argument);
    }
    return taken;
}

bool SendToNearest(SceneObject& sender, std::string_view name, const MessageArgument& argument) {
    return std::ranges::any_of(SelfAndAncestors(sender),
                               [&](const Ref<SceneObject>& object) { return SendMessage(*object, name, argument); });
}

} // namespace

bool Messages::Takes(std::string_view name) {
    // The flag is set only on a matching name and before the function runs. So a name listed twice
    // calls the first entry alone, and a function that throws still counts as having taken the
    // message.
    return name == m_name && !std::exchange(m_taken, true);
}

void Messages::ThrowWrongArgument() const {
    throw Support::ArgumentException(fmt::format("The message '{}' takes another kind of argument.", m_name));
}

bool SendMessage(SceneObject& object, std::string_view name, const MessageArgument& argument) {
    bool taken = false;
    for (const auto components = object.Components(); const auto& component : components) {
        if (!component->IsExpired()) {
            // Made anew for each component, so that several components of one object can take the
            // same message.
            Messages messages(name, argument);
            LogExceptions(name, [&] { component->DescribeMessages(messages); });
            taken |= messages.WasTaken();
        }
    }
    return taken;
}

bool SendMessageUpwards(SceneObject& object, std::string_view name, const MessageArgument& argument) {
    return SendToEach(SelfAndAncestors(object), name, argument);
}

bool BroadcastMessage(SceneObject& object, std::string_view name, const MessageArgument& argument) {
    std::vector<Ref<SceneObject>> objects;
    for (const Transform* transform : object.GetComponentsInChildren<Transform>()) {
        objects.emplace_back(transform->Owner());
    }
    return SendToEach(objects, name, argument);
}

void MessageBindings::Call::Describe(Fields& fields) {
    fields("target", target);
    fields("message", message);
    fields("argument", argument);
}

void MessageBindings::Invoke(SceneObject& sender, const MessageArgument& value) const {
    for (const Call& call : calls) {
        // Tells a target that was never given from one that has since been destroyed. The first
        // falls back to the sender's ancestors, while the second skips the call.
        const bool hasTarget = call.target.Life().IsSet();
        if (hasTarget ? !call.target : sender.IsExpired()) {
            continue;
        }
        const MessageArgument argument = ToArgument(call.argument, value);
        if (!(hasTarget ? SendMessage(*call.target, call.message, argument)
                        : SendToNearest(sender, call.message, argument))) {
            LogError(fmt::format("Nothing takes the message '{}' from '{}'.", call.message, sender.Name()));
        }
    }
}

void FieldTraits<MessageBindings>::Read(MessageBindings& bindings, const Json& json, FieldReader& reader) {
    // Reading replaces the earlier calls and does not add to them.
    bindings.calls.clear();
    const auto* list = json.As<Json::Array>();
    // A lone value is read as a list of one: "OnClose" gives a single call with that message, no
    // target and no argument.
    for (const Json& item : list != nullptr ? *list : Json::Array{json}) {
        MessageBindings::Call& call = bindings.calls.emplace_back();
        if (const auto* name = item.As<std::string>()) {
            call.message = *name;
        } else {
            reader.ReadFields(Fields::Of(call), item);
        }
    }
}

Json FieldTraits<MessageBindings>::Write(const MessageBindings& bindings) {
    return FieldTraits<decltype(bindings.calls)>::Write(bindings.calls);
}

void FieldTraits<MessageBindings>::Copy(MessageBindings& to, const MessageBindings& from, FieldCopier& copier) {
    CopyField(to.calls, from.calls, copier);
}

} // namespace Host
