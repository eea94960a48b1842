/*
 * Turns network messages into actions on a scene, and actions into messages. Incoming data runs
 * from the message type through ReadAction to a handler, with a memento carrying the scenes and
 * timing that the handler may need. Outgoing actions are looked up by their registered code and
 * written by the serializer. The parser, serializer and handlers are separate tables that must
 * agree on the registered types.
 */
#include "multiplayer/scene/controllers/NetworkActionProcessor.h"

#include "framework/core/serialization/SystemBinaryWriter.h"
#include "multiplayer/scene/model/NetworkScene.h"

namespace Orvane::Multiplayer {

NetworkActionProcessor::NetworkActionProcessor(std::shared_ptr<NetworkScene> scene,
                                               Network::INetworkMessageSender& messageSender)
    : m_scene(std::move(scene)), m_messageSender(messageSender) {}

bool NetworkActionProcessor::ApplyActionReceived(const Network::NetworkMessageData& header, IO::IReader& reader) {
    // This memento uses the current scene as the old one too, with a delta of 0, so handlers see
    // no lag to compensate.
    NetworkSceneMemento memento(m_scene);
    return ApplyActionReceived(header.MessageType, memento, reader);
}

bool NetworkActionProcessor::ApplyActionReceived(const Network::NetworkMessageData& header,
                                                 NetworkSceneMemento& memento, IO::IReader& reader) {
    return ApplyActionReceived(header.MessageType, memento, reader);
}

bool NetworkActionProcessor::ApplyActionReceived(const Network::NetworkMessageData& header,
                                                 std::shared_ptr<NetworkScene> oldScene, float delta, float threshold,
                                                 std::uint8_t clientId, IO::IReader& reader) {
    NetworkSceneMemento memento(m_scene, std::move(oldScene), delta, threshold, clientId);
    return ApplyActionReceived(header.MessageType, memento, reader);
}

bool NetworkActionProcessor::ApplyActionReceived(std::uint8_t code, NetworkSceneMemento& memento, IO::IReader& reader) {
    const auto action = ReadAction(code, reader);
    // False has two meanings: no action was registered for the code, or one was read but no
    // handler took it. In the second case its bytes are already consumed.
    return action && ApplyAction(*action, memento);
}

NetworkActionPointer NetworkActionProcessor::ReadAction(std::uint8_t code, IO::IReader& reader) {
    std::shared_ptr<NetworkAction> action;
    // The result can be ignored because the pointer stays null when the code is unknown.
    m_actionParser.TryParseRaw(code, reader, action);
    return action;
}

bool NetworkActionProcessor::ApplyAction(const NetworkAction& action, NetworkSceneMemento& memento) {
    return m_actionProcessor.Process(&memento, action);
}

bool NetworkActionProcessor::ApplyAction(const NetworkAction& action) {
    NetworkSceneMemento memento(m_scene);
    return ApplyAction(action, memento);
}

bool NetworkActionProcessor::SendAction(const NetworkAction& action, bool unreliable) {
    const auto code = m_actionSerializer.FindCode(action);
    if (!code) {
        return false;
    }
    // The body is written to memory first, so a message is created only once serialization has
    // succeeded.
    IO::MemoryStream body;
    IO::SystemBinaryWriter writer(body);
    if (!m_actionSerializer.TrySerializeRaw(action, writer)) {
        return false;
    }
    // The code travels as the message type and not in the body: an action registered under 7 is
    // sent with type 7, and the receiving side passes that type to ReadAction.
    const auto message = m_messageSender.CreateMessage({.MessageType = *code, .Unreliable = unreliable});
    message->Writer().WriteBytes(body.Data());
    message->Send();
    return true;
}

bool NetworkActionProcessor::ApplyActionAndSend(const NetworkAction& action, bool unreliable) {
    // Kept in two variables, since joining the calls with && would skip the sending whenever no
    // local handler took the action.
    const bool applied = ApplyAction(action);
    const bool sent = SendAction(action, unreliable);
    return applied && sent;
}

void NetworkActionProcessor::SerializeAction(const NetworkAction& action, IO::IWriter& writer) {
    m_actionSerializer.Serialize(action, writer);
}

} // namespace Orvane::Multiplayer
