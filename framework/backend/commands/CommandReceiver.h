#pragma once

#include "framework/core/attributes/Attr.h"
#include "support/Object.h"

#include <functional>
#include <map>
#include <memory>

namespace Orvane::ServerSync {

/// A command from the server to the client.
class STCCommand {
public:
    static constexpr std::string_view CommandIdKey = "cid";
    static constexpr std::string_view CommandNameKey = "cmd";
    static constexpr std::string_view CommandTimestampKey = "ts";
    static constexpr std::string_view CommandArgsKey = "args";

    /// Throws `ArgumentException` for the data of a command with another name.
    STCCommand(const Attributes::AttrDic& data, std::string_view name);
    virtual ~STCCommand() = default;

    const std::string Id;
    const std::string Name;
    const std::int64_t Timestamp;
    const Attributes::AttrDic Args;

    virtual void Exec() = 0;

    [[nodiscard]] static std::string getId(const Attributes::AttrDic& data);
    [[nodiscard]] static std::string getName(const Attributes::AttrDic& data);
    [[nodiscard]] static std::int64_t getTimestamp(const Attributes::AttrDic& data);
    [[nodiscard]] static Attributes::AttrDic getArgs(const Attributes::AttrDic& data);
};

class ISTCCommandFactory {
public:
    virtual ~ISTCCommandFactory() = default;
    [[nodiscard]] virtual std::unique_ptr<STCCommand> Create(const Attributes::AttrDic& data) = 0;
};

/// Executes the commands that the server pushes, by name.
class CommandReceiver : public virtual Support::Object {
public:
    using CommandCallback = std::function<void(const STCCommand&)>;

    /// Both throw for an empty name, and for one that is taken.
    void RegisterCommand(const std::string& name, std::shared_ptr<ISTCCommandFactory> factory);
    void RegisterCommand(const std::string& name, CommandCallback callback);
    void UnregisterCommand(const std::string& name) { m_factories.erase(name); }
    /// The one listener, which gets each command just before it executes.
    void SetListener(CommandCallback listener) { m_onCommandExecuted = std::move(listener); }

    /// False when nothing is registered for the command. Its id is given either way.
    bool Receive(const Attributes::AttrDic& data, std::string& commandId);

private:
    std::map<std::string, std::shared_ptr<ISTCCommandFactory>> m_factories;
    CommandCallback m_onCommandExecuted;
};

} // namespace Orvane::ServerSync
