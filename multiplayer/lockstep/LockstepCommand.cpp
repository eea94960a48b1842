/*
 * Identifies commands by their runtime type and turns them into a code byte followed by their own
 * data, and back. Registrations tie a kind and a prototype to a code: Write searches them by kind,
 * while Read searches by code and fills a clone of the prototype.
 */
#include "multiplayer/lockstep/LockstepCommand.h"

#include "framework/core/serialization/IReader.h"
#include "framework/core/serialization/IWriter.h"
#include "support/Exceptions.h"
#include "support/TypeName.h"

#include <algorithm>

namespace Orvane::Lockstep {

CommandKind CommandKind::Exactly(const ILockstepCommand& command) {
    const std::type_index type = typeid(command);
    // Equality of kinds compares the type alone, so this kind equals the one that Of gives for the
    // same type, although that one also matches derived commands.
    return CommandKind(type, [type](const ILockstepCommand& other) { return std::type_index(typeid(other)) == type; });
}

std::string CommandKind::Name() const {
    return Support::FullTypeName(m_type);
}

void LockstepCommandFactory::Register(const CommandKind& kind, std::uint8_t code,
                                      std::shared_ptr<ILockstepCommand> prototype) {
    if (prototype == nullptr) {
        throw Support::ArgumentNullException("A command needs a prototype.");
    }
    const auto found = std::ranges::find(m_prototypes, code, &Registration::code);
    if (found != m_prototypes.end()) {
        // Replaced in place because Write takes the first match: a base kind registered ahead of a
        // derived one also takes the derived commands.
        found->kind = kind;
        found->prototype = std::move(prototype);
    } else {
        m_prototypes.push_back({code, kind, std::move(prototype)});
    }
}

void LockstepCommandFactory::Register(std::uint8_t code, std::shared_ptr<ILockstepCommand> prototype) {
    if (prototype == nullptr) {
        throw Support::ArgumentNullException("A command needs a prototype.");
    }
    // Worked out before the call, since the prototype is moved from in the same argument list.
    const CommandKind kind = CommandKind::Exactly(*prototype);
    Register(kind, code, std::move(prototype));
}

std::shared_ptr<ILockstepCommand> LockstepCommandFactory::Create(std::uint8_t code) const {
    const auto found = std::ranges::find(m_prototypes, code, &Registration::code);
    if (found == m_prototypes.end()) {
        return nullptr;
    }
    auto command = found->prototype->Clone();
    // Unlike an unknown code, which gives null, a prototype that fails to clone is an error.
    if (command == nullptr) {
        throw Support::InvalidCastException("A command's clone is not a command.");
    }
    return command;
}

std::shared_ptr<ILockstepCommand> LockstepCommandFactory::Read(IO::IReader& reader) const {
    const std::uint8_t code = reader.ReadByte();
    auto command = Create(code);
    if (command == nullptr) {
        throw Support::InvalidOperationException("Command type '" + std::to_string(code) + "' not registered!");
    }
    command->Deserialize(reader);
    return command;
}

void LockstepCommandFactory::Write(IO::IWriter& writer, const ILockstepCommand& command) const {
    // Searched before anything is written, so a failure leaves no stray code byte.
    const auto found = std::ranges::find_if(
        m_prototypes, [&command](const Registration& registration) { return registration.kind.Matches(&command); });
    if (found == m_prototypes.end()) {
        throw Support::InvalidOperationException("Command type '" + CommandKind::Exactly(command).Name() +
                                                 "' not registered!");
    }
    writer.Write(found->code);
    command.Serialize(writer);
}

} // namespace Orvane::Lockstep
