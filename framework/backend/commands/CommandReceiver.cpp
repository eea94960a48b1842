/*
 * Turns a dictionary pushed by the server into a command object and executes it. Receive finds the
 * factory registered for the name, has it build the command, shows the command to the listener and
 * then calls Exec. A plain callback takes the same road, wrapped in a factory whose commands each
 * carry a copy of it. A name has to be registered before its data arrives, or Receive gives back
 * the id and false.
 */
#include "framework/backend/commands/CommandReceiver.h"

#include "support/Exceptions.h"

namespace Orvane::ServerSync {

using Attributes::AttrDic;

namespace {

/// A command whose effect is a callback.
class CallbackSTCCommand : public STCCommand {
public:
    class Factory;

    CallbackSTCCommand(const AttrDic& data, std::string_view name, CommandReceiver::CommandCallback callback)
        : STCCommand(data, name), m_callback(std::move(callback)) {}

    void Exec() override { m_callback(*this); }

private:
    CommandReceiver::CommandCallback m_callback;
};

class CallbackSTCCommand::Factory : public ISTCCommandFactory {
public:
    Factory(std::string name, CommandReceiver::CommandCallback callback)
        : m_name(std::move(name)), m_callback(std::move(callback)) {}

    std::unique_ptr<STCCommand> Create(const AttrDic& data) override {
        return std::make_unique<CallbackSTCCommand>(data, m_name, m_callback);
    }

private:
    std::string m_name;
    CommandReceiver::CommandCallback m_callback;
};

} // namespace

// The members are read from the data first and the name is compared last, so a factory registered
// under one name cannot build a command from the data of another.
STCCommand::STCCommand(const AttrDic& data, std::string_view name)
    : Id(getId(data)), Name(getName(data)), Timestamp(getTimestamp(data)), Args(getArgs(data)) {
    if (Name != name) {
        throw Support::ArgumentException("Not matching command name");
    }
}

std::string STCCommand::getId(const AttrDic& data) {
    return data.GetValue(CommandIdKey).ToString();
}

std::string STCCommand::getName(const AttrDic& data) {
    return data.GetValue(CommandNameKey).ToString();
}

std::int64_t STCCommand::getTimestamp(const AttrDic& data) {
    return data[CommandTimestampKey].ToLong();
}

AttrDic STCCommand::getArgs(const AttrDic& data) {
    const Attributes::Attr args = data[CommandArgsKey];
    // Anything but a dictionary under this key gives empty arguments.
    return args.IsDic() ? args.AsDic() : AttrDic();
}

void CommandReceiver::RegisterCommand(const std::string& name, std::shared_ptr<ISTCCommandFactory> factory) {
    if (!factory) {
        throw Support::ArgumentNullException("factory: Invalid Command Factory");
    }
    if (name.empty()) {
        throw Support::ArgumentNullException("name: Invalid command name");
    }
    // A name that is taken keeps its old factory, since emplace does not overwrite. To replace
    // one, unregister it first.
    if (!m_factories.emplace(name, std::move(factory)).second) {
        throw Support::InvalidOperationException("Already registered STC Command");
    }
}

void CommandReceiver::RegisterCommand(const std::string& name, CommandCallback callback) {
    RegisterCommand(name, std::make_shared<CallbackSTCCommand::Factory>(name, std::move(callback)));
}

bool CommandReceiver::Receive(const AttrDic& data, std::string& commandId) {
    commandId = STCCommand::getId(data);
    const auto found = m_factories.find(STCCommand::getName(data));
    if (found == m_factories.end()) {
        return false;
    }
    // The iterator is not used after this, and a callback command owns its callback, so Exec may
    // unregister its own name.
    const auto command = found->second->Create(data);
    // A copy is called, so a listener that replaces itself through SetListener does not destroy
    // the function that is running.
    if (const CommandCallback listener = m_onCommandExecuted) {
        listener(*command);
    }
    command->Exec();
    return true;
}

} // namespace Orvane::ServerSync
