#pragma once

#include "framework/core/lifecycle/EventProcessor.h"
#include "framework/core/network/INetworkMessage.h"
#include "framework/core/serialization/TypedReadParser.h"
#include "framework/core/serialization/TypedWriteSerializer.h"

#include <functional>
#include <memory>

namespace Orvane::Multiplayer {

class NetworkScene;

/// A game's record of a command on the replicated scene. It writes and reads its own fields.
using NetworkAction = IO::INetworkShareable;
using NetworkActionPointer = std::shared_ptr<NetworkAction>;

/// What an action handler is given: the scene it acts on and, on the server, how far behind its sender is.
struct NetworkSceneMemento {
    explicit NetworkSceneMemento(std::shared_ptr<NetworkScene> currentScene)
        : CurrentScene(currentScene), OldScene(std::move(currentScene)) {}
    NetworkSceneMemento(std::shared_ptr<NetworkScene> currentScene, std::shared_ptr<NetworkScene> oldScene, float delta,
                        float threshold, std::uint8_t clientId)
        : CurrentScene(std::move(currentScene)), OldScene(std::move(oldScene)), Delta(delta), Threshold(threshold),
          ClientId(clientId) {}

    std::shared_ptr<NetworkScene> CurrentScene;
    /// For lag compensation; the current scene unless the server sets another.
    std::shared_ptr<NetworkScene> OldScene;
    /// The server's time minus the sender's last acknowledged time.
    float Delta = 0;
    /// The time that the server's ring of old scenes covers.
    float Threshold = 1;
    std::uint8_t ClientId = 0;
};

/// An action that knows how to apply itself to a state.
template <class S>
class IStateAppliable : public virtual Support::Object {
public:
    virtual void Apply(S& state) const = 0;
};

/// Applies an action that knows how to apply itself.
template <class S>
class AppliableStateActionHandler : public Lifecycle::IStateEventHandler<S*, IStateAppliable<S>> {
public:
    void Handle(S* const& state, const IStateAppliable<S>& action) override {
        if (state != nullptr) {
            action.Apply(*state);
        }
    }
};

/// Dispatches actions by their exact type. Self-applying actions reach their handler only when derived events are
/// switched on.
class NetworkSceneActionProcessor : public Lifecycle::StateEventProcessor<NetworkSceneMemento*> {
public:
    NetworkSceneActionProcessor() {
        RegisterHandler<IStateAppliable<NetworkSceneMemento>>(
            std::make_shared<AppliableStateActionHandler<NetworkSceneMemento>>());
    }
};

/// The actions of one controller: their codes, how they are read and written, and their handlers.
class NetworkActionProcessor {
public:
    template <class A>
    using Callback = std::function<void(NetworkSceneMemento& memento, const A& action)>;

    NetworkActionProcessor(std::shared_ptr<NetworkScene> scene, Network::INetworkMessageSender& messageSender);

    template <class A>
    using Handler = Lifecycle::IStateEventHandler<NetworkSceneMemento*, A>;

    /// The code is also the message type of the action when it travels alone.
    template <class A>
    void RegisterAction(std::uint8_t code, std::shared_ptr<Handler<A>> handler) {
        m_actionProcessor.RegisterHandler<A>(std::move(handler));
        m_actionParser.Register<A>(code);
        m_actionSerializer.Register<A>(code);
    }
    template <class A>
    void RegisterAction(std::uint8_t code, Callback<A> callback) {
        RegisterAction<A>(code, std::make_shared<CallbackHandler<A>>(std::move(callback)));
    }
    template <class A>
    void UnregisterAction() {
        m_actionProcessor.UnregisterHandlers<A>();
        m_actionParser.Unregister<A>();
        m_actionSerializer.Unregister<A>();
    }

    /// False, with nothing read, for a code without a registered action.
    bool ApplyActionReceived(const Network::NetworkMessageData& header, IO::IReader& reader);
    bool ApplyActionReceived(const Network::NetworkMessageData& header, NetworkSceneMemento& memento,
                             IO::IReader& reader);
    bool ApplyActionReceived(const Network::NetworkMessageData& header, std::shared_ptr<NetworkScene> oldScene,
                             float delta, float threshold, std::uint8_t clientId, IO::IReader& reader);
    bool ApplyActionReceived(std::uint8_t code, NetworkSceneMemento& memento, IO::IReader& reader);
    /// The action that a message of that code carries, or none for a code without a registered action. Bytes that
    /// cannot be read as the action throw.
    [[nodiscard]] NetworkActionPointer ReadAction(std::uint8_t code, IO::IReader& reader);

    /// True when a handler took the action.
    bool ApplyAction(const NetworkAction& action, NetworkSceneMemento& memento);
    bool ApplyAction(const NetworkAction& action);
    /// As its own message, without the code in front; false, with nothing sent, for an unregistered action.
    bool SendAction(const NetworkAction& action, bool unreliable);
    /// Both steps always run.
    bool ApplyActionAndSend(const NetworkAction& action, bool unreliable);
    /// The code, then the body, as inside a scene update. Throws for an unregistered action.
    void SerializeAction(const NetworkAction& action, IO::IWriter& writer);

private:
    template <class A>
    class CallbackHandler : public Handler<A> {
    public:
        explicit CallbackHandler(Callback<A> callback) : m_callback(std::move(callback)) {}
        void Handle(NetworkSceneMemento* const& state, const A& action) override { m_callback(*state, action); }

    private:
        Callback<A> m_callback;
    };

    NetworkSceneActionProcessor m_actionProcessor;
    IO::TypedWriteSerializer<NetworkAction> m_actionSerializer;
    IO::TypedReadParser<NetworkAction> m_actionParser;
    std::shared_ptr<NetworkScene> m_scene;
    Network::INetworkMessageSender& m_messageSender;
};

} // namespace Orvane::Multiplayer
