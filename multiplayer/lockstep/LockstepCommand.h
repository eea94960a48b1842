#pragma once

#include "framework/core/serialization/INetworkShareable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace Orvane::Lockstep {

/// A small order of one player that every peer applies in the same turn. Each game declares its own.
class ILockstepCommand : public IO::INetworkShareable {
public:
    [[nodiscard]] virtual std::shared_ptr<ILockstepCommand> Clone() const = 0;
};

/// A kind of command, which tells whether a command is of that kind or of one derived from it.
class CommandKind {
public:
    template <class T>
        requires std::derived_from<T, ILockstepCommand>
    [[nodiscard]] static CommandKind Of() {
        return CommandKind(typeid(T),
                           [](const ILockstepCommand& command) { return dynamic_cast<const T*>(&command) != nullptr; });
    }
    /// The exact type of the command and nothing derived from it.
    [[nodiscard]] static CommandKind Exactly(const ILockstepCommand& command);

    [[nodiscard]] bool Matches(const ILockstepCommand* command) const { return command != nullptr && m_test(*command); }
    [[nodiscard]] std::string Name() const;

    bool operator==(const CommandKind& other) const { return m_type == other.m_type; }

private:
    using Test = std::function<bool(const ILockstepCommand&)>;

    CommandKind(std::type_index type, Test test) : m_type(type), m_test(std::move(test)) {}

    std::type_index m_type;
    Test m_test;
};

/// Codes commands to bytes and back under the one-byte codes that the game registers. Every peer of a match must
/// register the same codes for the same kinds.
class LockstepCommandFactory : public Support::Object {
public:
    /// Replaces an earlier prototype of the code, which keeps its place.
    void Register(const CommandKind& kind, std::uint8_t code, std::shared_ptr<ILockstepCommand> prototype);
    /// For exactly the prototype's own type.
    void Register(std::uint8_t code, std::shared_ptr<ILockstepCommand> prototype);
    template <class T>
    void Register(std::uint8_t code, std::shared_ptr<T> prototype) {
        Register(CommandKind::Of<T>(), code, std::move(prototype));
    }
    template <class T>
    void Register(std::uint8_t code) {
        Register<T>(code, std::make_shared<T>());
    }

    /// A fresh copy of the prototype, or null for a code that nobody registered.
    [[nodiscard]] std::shared_ptr<ILockstepCommand> Create(std::uint8_t code) const;
    /// Throws for an unknown code, which it has consumed.
    [[nodiscard]] std::shared_ptr<ILockstepCommand> Read(IO::IReader& reader) const;
    /// Under the first registration that the command is of. Throws, having written nothing, when there is none.
    void Write(IO::IWriter& writer, const ILockstepCommand& command) const;

private:
    struct Registration {
        std::uint8_t code;
        CommandKind kind;
        std::shared_ptr<ILockstepCommand> prototype;
    };

    std::vector<Registration> m_prototypes;
};

/// Applies the commands of one kind to the game.
template <class T>
class ILockstepCommandLogicOf : public virtual Support::Object {
public:
    virtual void Apply(const T& command, std::uint8_t playerNumber) = 0;
};

using ILockstepCommandLogic = ILockstepCommandLogicOf<ILockstepCommand>;

/// A logic made of one callback.
template <class T>
class ActionLockstepCommandLogic : public ILockstepCommandLogicOf<T> {
public:
    explicit ActionLockstepCommandLogic(std::function<void()> action) : m_action1(std::move(action)) {}
    explicit ActionLockstepCommandLogic(std::function<void(const T&)> action) : m_action2(std::move(action)) {}
    explicit ActionLockstepCommandLogic(std::function<void(const T&, std::uint8_t)> action)
        : m_action3(std::move(action)) {}

    void Apply(const T& command, std::uint8_t playerNumber) override {
        if (m_action1) {
            m_action1();
        }
        if (m_action2) {
            m_action2(command);
        }
        if (m_action3) {
            m_action3(command, playerNumber);
        }
    }

private:
    std::function<void()> m_action1;
    std::function<void(const T&)> m_action2;
    std::function<void(const T&, std::uint8_t)> m_action3;
};

/// Lets a logic of one kind stand where any command may come: others pass it by.
template <class T>
class LockstepCommandLogic : public ILockstepCommandLogic {
public:
    explicit LockstepCommandLogic(std::shared_ptr<ILockstepCommandLogicOf<T>> inner) : m_inner(std::move(inner)) {}
    explicit LockstepCommandLogic(std::function<void()> action)
        : m_inner(std::make_shared<ActionLockstepCommandLogic<T>>(std::move(action))) {}
    explicit LockstepCommandLogic(std::function<void(const T&)> action)
        : m_inner(std::make_shared<ActionLockstepCommandLogic<T>>(std::move(action))) {}
    explicit LockstepCommandLogic(std::function<void(const T&, std::uint8_t)> action)
        : m_inner(std::make_shared<ActionLockstepCommandLogic<T>>(std::move(action))) {}

    void Apply(const ILockstepCommand& command, std::uint8_t playerNumber) override {
        if (const auto* typed = dynamic_cast<const T*>(&command); typed != nullptr && m_inner) {
            m_inner->Apply(*typed, playerNumber);
        }
    }

private:
    std::shared_ptr<ILockstepCommandLogicOf<T>> m_inner;
};

} // namespace Orvane::Lockstep
