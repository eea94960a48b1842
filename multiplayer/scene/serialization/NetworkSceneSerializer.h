/*
 * Declares the paired writers and readers for scenes and scene objects. A scene serializer or
 * parser owns a container codec for the scene's behaviours and shares an object serializer or
 * parser, which has another codec for the behaviours of objects. The two registrations are
 * separate, so a code may mean one thing on a scene and another on an object. Register the
 * behaviours on both ends, with equal codes, before the first message is written or read.
 */
#pragma once

#include "multiplayer/scene/model/NetworkScene.h"
#include "multiplayer/scene/serialization/NetworkBehaviourContainerSerializer.h"

#include <functional>
#include <memory>

namespace Orvane::Multiplayer {

/// Writes an object in full (id, type, short transform, behaviours) or as a diff against its older self.
class NetworkSceneObjectSerializer : public IO::IDiffWriteSerializer<NetworkSceneObject> {
public:
    using IO::IDiffWriteSerializer<NetworkSceneObject>::Serialize;

    explicit NetworkSceneObjectSerializer(std::shared_ptr<NetworkSceneContext> context)
        : m_context(std::move(context)) {}

    template <class K>
    void RegisterBehaviour(std::uint8_t code, std::shared_ptr<IO::IDiffWriteSerializer<K>> serializer) {
        m_behaviourSerializer.Register<K>(code, std::move(serializer));
    }

    void Serialize(const NetworkSceneObject& obj, IO::IWriter& writer) override;
    /// Flags the transform when it moved by 0.05 or more.
    void Compare(const NetworkSceneObject& newObj, const NetworkSceneObject& oldObj, IO::Bitset& dirty) override;
    // `dirty` holds the single bit set by `Compare` and decides only whether the transform is
    // written.
    void Serialize(const NetworkSceneObject& newObj, const NetworkSceneObject& oldObj, IO::IWriter& writer,
                   IO::Bitset* dirty) override;

private:
    std::shared_ptr<NetworkSceneContext> m_context;
    NetworkBehaviourContainerSerializer<INetworkBehaviour> m_behaviourSerializer;
};

/// Writes a scene in full, or as the objects that are new, kept and gone since an older scene.
class NetworkSceneSerializer : public IO::IDiffWriteSerializer<NetworkScene> {
public:
    using IO::IDiffWriteSerializer<NetworkScene>::Serialize;

    // Without an object serializer a new one is made for the same context.
    explicit NetworkSceneSerializer(std::shared_ptr<NetworkSceneContext> context,
                                    std::shared_ptr<NetworkSceneObjectSerializer> objectSerializer = nullptr);

    template <class K>
    void RegisterObjectBehaviour(std::uint8_t code, std::shared_ptr<IO::IDiffWriteSerializer<K>> serializer) {
        // Goes to the shared object serializer, so if that was passed in, its other users see the
        // registration too.
        m_objectSerializer->RegisterBehaviour<K>(code, std::move(serializer));
    }
    template <class K>
    void RegisterSceneBehaviour(std::uint8_t code, std::shared_ptr<IO::IDiffWriteSerializer<K>> serializer) {
        m_behaviourSerializer.Register<K>(code, std::move(serializer));
    }

    void Serialize(const NetworkScene& scene, IO::IWriter& writer) override;
    // A scene diff has no dirty bits: it always writes its three counts and the behaviours, even
    // when nothing changed. This agrees with the parser's size of 0.
    void Compare(const NetworkScene&, const NetworkScene&, IO::Bitset&) override {}
    void Serialize(const NetworkScene& newObj, const NetworkScene& oldObj, IO::IWriter& writer,
                   IO::Bitset* dirty) override;

private:
    std::shared_ptr<NetworkSceneContext> m_context;
    NetworkBehaviourContainerSerializer<INetworkSceneBehaviour> m_behaviourSerializer;
    std::shared_ptr<NetworkSceneObjectSerializer> m_objectSerializer;
};

/// Reads objects. The factory, when given, makes each new one.
class NetworkSceneObjectParser : public IO::IDiffReadParser<std::shared_ptr<NetworkSceneObject>> {
public:
    using Pointer = std::shared_ptr<NetworkSceneObject>;
    using NetworkSceneObjectFactoryDelegate = std::function<Pointer(int id, std::uint8_t type)>;
    using IO::IDiffReadParser<Pointer>::Parse;

    // An empty factory is allowed, and objects then come from the context's pool.
    NetworkSceneObjectParser(std::shared_ptr<NetworkSceneContext> context, NetworkSceneObjectFactoryDelegate factory,
                             ParseExceptionHandler handleException = nullptr);

    template <class K>
    void RegisterBehaviour(std::uint8_t code, std::shared_ptr<IO::IDiffReadParser<std::shared_ptr<K>>> parser) {
        m_behaviourParser.Register<K>(code, std::move(parser));
    }

    // Throws when the factory returns null, so a caller that gets a result can use it without a
    // check.
    [[nodiscard]] Pointer CreateObject(int id, std::uint8_t type);
    Pointer Parse(IO::IReader& reader) override;
    // Must equal the number of bits that `NetworkSceneObjectSerializer::Compare` sets, or the
    // diff's fields would be read out of step.
    int GetDirtyBitsSize(const Pointer&) override { return 1; }
    // Changes `obj` in place and returns the same pointer.
    Pointer Parse(const Pointer& obj, IO::IReader& reader, IO::Bitset* dirty) override;

private:
    std::shared_ptr<NetworkSceneContext> m_context;
    NetworkSceneObjectFactoryDelegate m_factory;
    NetworkBehaviourContainerParser<INetworkBehaviour> m_behaviourParser;
};

/// Reads scenes in full, or a diff into the receiver's scene. Entries for objects it does not hold are read and
/// thrown away, so the rest of the message stays in step.
class NetworkSceneParser : public IO::IDiffReadParser<std::shared_ptr<NetworkScene>> {
public:
    using Pointer = std::shared_ptr<NetworkScene>;
    using IO::IDiffReadParser<Pointer>::Parse;

    // `handleException` is given to the scene's behaviour parser and to the default object parser.
    // Without it the first behaviour that fails ends the parse with an exception.
    NetworkSceneParser(std::shared_ptr<NetworkSceneContext> context,
                       std::shared_ptr<NetworkSceneObjectParser> objectParser = nullptr,
                       ParseExceptionHandler handleException = nullptr);

    template <class K>
    void RegisterObjectBehaviour(std::uint8_t code, std::shared_ptr<IO::IDiffReadParser<std::shared_ptr<K>>> parser) {
        m_objectParser->RegisterBehaviour<K>(code, std::move(parser));
    }
    template <class K>
    void RegisterSceneBehaviour(std::uint8_t code, std::shared_ptr<IO::IDiffReadParser<std::shared_ptr<K>>> parser) {
        m_behaviourParser.Register<K>(code, std::move(parser));
    }

    // The default object parser uses this as its factory, so it must not call that parser's
    // `CreateObject`, which would lead back here.
    [[nodiscard]] std::shared_ptr<NetworkSceneObject> CreateObject(int id, std::uint8_t type);
    [[nodiscard]] Pointer CreateScene() const { return std::make_shared<NetworkScene>(m_context); }

    Pointer Parse(IO::IReader& reader) override;
    int GetDirtyBitsSize(const Pointer&) override { return 0; }
    // Updates `scene` in place and returns it. An exception part way leaves the entries already
    // read applied.
    Pointer Parse(const Pointer& scene, IO::IReader& reader, IO::Bitset* dirty) override;

private:
    std::shared_ptr<NetworkSceneContext> m_context;
    // Takes the diffs of objects the scene does not hold. It is reused for all of them and keeps
    // what earlier ones wrote, so its state has no meaning and should not be read.
    std::shared_ptr<NetworkSceneObject> m_fakeSceneObject;
    NetworkBehaviourContainerParser<INetworkSceneBehaviour> m_behaviourParser;
    std::shared_ptr<NetworkSceneObjectParser> m_objectParser;
};

} // namespace Orvane::Multiplayer
