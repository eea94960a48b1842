#pragma once

#include "framework/core/network/DroppedMessages.h"
#include "framework/core/network/INetworkMessage.h"
#include "multiplayer/scene/controllers/NetworkActionProcessor.h"
#include "multiplayer/scene/model/NetworkScene.h"
#include "support/OrderedMap.h"

#include <memory>
#include <typeindex>
#include <vector>

namespace Orvane::Multiplayer {

/// What behaviours and game code use to act on the scene of whichever side they run on.
class INetworkSceneController : public virtual Support::Object {
public:
    /// The server's live scene, or the client's view scene.
    [[nodiscard]] virtual std::shared_ptr<NetworkScene> Scene() const = 0;
    /// An object that exists on this side only.
    virtual std::shared_ptr<NetworkSceneObject> InstantiateLocal(std::uint8_t type, const Transform* transform) = 0;
    virtual void ApplyAction(const NetworkActionPointer& action) = 0;
    virtual void ApplyActionSync(const NetworkActionPointer& action) = 0;
    virtual void ApplyActionLocal(const NetworkActionPointer& action) = 0;
    virtual void DestroyObject(int id) = 0;
};

/// What the server and the client controllers share: the scene they drive, its actions, the behaviour prototypes
/// cloned into every new object, the objects made but not yet added, and the late updates of behaviours.
class NetworkSceneController : public Network::INetworkMessageSender,
                               public Support::IDisposable,
                               public INetworkSceneController {
public:
    explicit NetworkSceneController(std::shared_ptr<NetworkSceneContext> context) : m_context(std::move(context)) {}

    /// Raised at the end of the server's update and at the start of the client's.
    Support::Event<> OnAfterSceneUpdated;

    [[nodiscard]] const std::shared_ptr<NetworkSceneContext>& Context() const { return m_context; }
    [[nodiscard]] NetworkActionProcessor* Actions() const { return m_actions.get(); }
    /// The messages from the other end that could not be read.
    [[nodiscard]] const Network::DroppedMessages& Dropped() const { return m_dropped; }

    /// Every object gets a clone.
    void RegisterBehaviour(NetworkSceneObject& templateObject, const std::shared_ptr<INetworkBehaviour>& behaviour);
    /// Objects of the type get a clone, after the ones for every object.
    void RegisterBehaviour(std::uint8_t objType, NetworkSceneObject& templateObject,
                           const std::shared_ptr<INetworkBehaviour>& behaviour);
    void RegisterBehaviours(std::uint8_t objType, NetworkSceneObject& templateObject,
                            const std::vector<std::shared_ptr<INetworkBehaviour>>& behaviours);

    template <class A>
    void RegisterAction(std::uint8_t code, std::shared_ptr<NetworkActionProcessor::Handler<A>> handler) {
        m_actions->RegisterAction<A>(code, std::move(handler));
    }
    template <class A>
    void RegisterAction(std::uint8_t code, NetworkActionProcessor::Callback<A> callback) {
        m_actions->RegisterAction<A>(code, std::move(callback));
    }
    template <class A>
    void UnregisterAction() {
        m_actions->UnregisterAction<A>();
    }

    [[nodiscard]] std::shared_ptr<NetworkSceneObject> FindObject(int id) const;
    /// A copy, so that the scene may change while it is walked.
    [[nodiscard]] std::vector<std::shared_ptr<NetworkSceneObject>> GetObjectEnumerator() const;
    void UpdateObjects(float dt);
    void LateUpdateObjects(float dt) { m_lateUpdateCallback.Raise(dt); }
    virtual void UpdatePendingLogic();

    /// Hooks the object's late-updating behaviours and clones the prototypes into it.
    void SetupObject(NetworkSceneObject& go);
    void SetupObjectToDestroy(NetworkSceneObject& go);
    void SetupObjectToDestroy(int id);
    void UnregisterSpecialCallbacks(NetworkSceneObject& go);
    void RegisterSpecialCallback(const std::shared_ptr<INetworkBehaviour>& behaviour);
    void UnregisterSpecialCallback(const std::shared_ptr<INetworkBehaviour>& behaviour);

    /// Also finds an object that is still waiting to be added.
    void DestroyObject(int id) override;
    /// Ends every prototype; they must be registered again afterwards.
    void UnregisterAllBehaviours();

    void Dispose() override;

protected:
    void Init(const std::shared_ptr<NetworkScene>& scene);

    std::unique_ptr<NetworkActionProcessor> m_actions;
    std::shared_ptr<NetworkScene> m_activeScene;
    std::vector<std::shared_ptr<NetworkSceneObject>> m_pendingSceneObjectAdded;
    std::shared_ptr<NetworkSceneContext> m_context;
    Network::DroppedMessages m_dropped{"Scene replication"};

private:
    struct Prototypes {
        std::vector<std::shared_ptr<INetworkBehaviour>> behaviours;
        std::vector<std::type_index> types;
    };

    Support::OrderedMap<std::uint8_t, Prototypes> m_behaviourPrototypes;
    Prototypes m_genericBehaviourPrototypes;
    Support::Event<float> m_lateUpdateCallback;
};

} // namespace Orvane::Multiplayer
