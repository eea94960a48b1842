#pragma once

#include "host/assets/Fields.h"

#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace Host {

using MessageArgument = std::variant<std::monostate, bool, int, float, std::string, Support::Object*>;

/// The table in which a component lists the member functions that can be called by name:
///
///     void Popup::DescribeMessages(Host::Messages& messages) {
///         Base::DescribeMessages(messages);
///         messages("OnClose", this, &Popup::OnClose);
///     }
///
/// A function takes nothing, or one bool, int, float, string or pointer to an object.
class Messages {
public:
    Messages(std::string_view name, const MessageArgument& argument) : m_name(name), m_argument(argument) {}

    template <class Receiver, class Result, class Class>
    void operator()(std::string_view name, Receiver* receiver, Result (Class::*method)()) {
        if (Takes(name)) {
            (receiver->*method)();
        }
    }

    template <class Receiver, class Result, class Class, class Parameter>
    void operator()(std::string_view name, Receiver* receiver, Result (Class::*method)(Parameter)) {
        if (Takes(name)) {
            (receiver->*method)(ArgumentAs<std::remove_cvref_t<Parameter>>());
        }
    }

    [[nodiscard]] bool WasTaken() const { return m_taken; }

private:
    bool Takes(std::string_view name);
    [[noreturn]] void ThrowWrongArgument() const;

    template <class T>
    T ArgumentAs() const {
        return std::visit(
            [this]<class Given>(const Given& given) -> T {
                if constexpr (std::is_pointer_v<T> && std::is_pointer_v<Given>) {
                    return dynamic_cast<T>(given);
                } else if constexpr (std::is_pointer_v<T> == std::is_pointer_v<Given> &&
                                     std::is_convertible_v<const Given&, T>) {
                    return static_cast<T>(given);
                } else {
                    ThrowWrongArgument();
                }
            },
            m_argument);
    }

    std::string_view m_name;
    const MessageArgument& m_argument;
    bool m_taken = false;
};

// These reach disabled components too. False when nobody listed the message.

/// To every component of the object.
bool SendMessage(SceneObject& object, std::string_view name, const MessageArgument& argument = {});
/// To the object and each of its ancestors.
bool SendMessageUpwards(SceneObject& object, std::string_view name, const MessageArgument& argument = {});
/// To the object and its active descendants.
bool BroadcastMessage(SceneObject& object, std::string_view name, const MessageArgument& argument = {});

/// Calls that content binds to a happening, such as a button's "onClick": a message name, an object
/// {"target": "#Name", "message": "OnBuy", "argument": 2}, or a list of those.
struct MessageBindings {
    struct Call {
        /// Without one, the message goes to the nearest object that lists it, from the sender upwards.
        Ref<SceneObject> target;
        std::string message;
        Json argument;

        void Describe(Fields& fields);
    };

    std::vector<Call> calls;

    /// `value` serves for calls without an argument of their own. A message that nobody takes is logged as an error.
    void Invoke(SceneObject& sender, const MessageArgument& value = {}) const;
};

template <>
struct FieldTraits<MessageBindings> {
    static void Read(MessageBindings& bindings, const Json& json, FieldReader& reader);
    static Json Write(const MessageBindings& bindings);
    static void Copy(MessageBindings& to, const MessageBindings& from, FieldCopier& copier);
};

} // namespace Host
