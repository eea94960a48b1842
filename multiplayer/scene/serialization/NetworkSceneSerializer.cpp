/*
 * Writes scenes and their objects to a stream and rebuilds or updates them on the other end. A
 * full scene is its objects followed by the scene's own behaviours; a diff is the added, the kept
 * and the removed objects, then those behaviours. Few of these fields carry a tag or a length, so
 * each `Parse` must read exactly what the matching `Serialize` wrote, in the same order. The scene
 * classes hand each object to the object classes, which in turn hand its behaviours to the
 * container classes.
 */
#include "multiplayer/scene/serialization/NetworkSceneSerializer.h"

#include "multiplayer/scene/model/NetworkSceneContext.h"
#include "multiplayer/scene/serialization/TransformSerializers.h"

namespace Orvane::Multiplayer {

void NetworkSceneObjectSerializer::Serialize(const NetworkSceneObject& obj, IO::IWriter& writer) {
    writer.Write(static_cast<std::int32_t>(obj.Id));
    writer.Write(obj.Type);
    TransformShortSerializer::Instance.Serialize(obj.Transform, writer);
    // Tells the parser that a behaviour section follows; on false it would read none.
    writer.Write(true);
    m_behaviourSerializer.Serialize(*obj.TypedBehaviours(), writer);
}

void NetworkSceneObjectSerializer::Compare(const NetworkSceneObject& newObj, const NetworkSceneObject& oldObj,
                                           IO::Bitset& dirty) {
    // `Transform::Compare` is true for transforms that count as equal, hence the negation. This is
    // the one bit that the object parser's `GetDirtyBitsSize` announces.
    dirty.Set(!Transform::Compare(newObj.Transform, oldObj.Transform));
}

void NetworkSceneObjectSerializer::Serialize(const NetworkSceneObject& newObj, const NetworkSceneObject& oldObj,
                                             IO::IWriter& writer, IO::Bitset* dirty) {
    if (IO::Bitset::NullOrGet(dirty)) {
        IO::SerializeDiff(TransformShortSerializer::Instance, newObj.Transform, oldObj.Transform, writer);
    }
    // Behaviours are outside the dirty bit and are written for every kept object, so a change in
    // one gets through even when the transform stood still.
    writer.Write(true);
    m_behaviourSerializer.SerializeDiff(*newObj.TypedBehaviours(), *oldObj.TypedBehaviours(), writer);
}

// `m_context` is declared before `m_objectSerializer` and so is already set when the default
// serializer copies it. The parameter `context` has been moved from by then.
NetworkSceneSerializer::NetworkSceneSerializer(std::shared_ptr<NetworkSceneContext> context,
                                               std::shared_ptr<NetworkSceneObjectSerializer> objectSerializer)
    : m_context(std::move(context)),
      m_objectSerializer(objectSerializer ? std::move(objectSerializer)
                                          : std::make_shared<NetworkSceneObjectSerializer>(m_context)) {}

void NetworkSceneSerializer::Serialize(const NetworkScene& scene, IO::IWriter& writer) {
    writer.Write(static_cast<std::int32_t>(scene.SyncObjectsCount()));
    for (const auto& [id, obj] : scene.SyncObjects()) {
        m_objectSerializer->Serialize(*obj, writer);
    }
    m_behaviourSerializer.Serialize(*scene.TypedBehaviours(), writer);
}

// Objects are matched by id. With ids 1 and 2 in the old scene and 2 and 3 in the new one, 3 is
// added and written in full, 2 is kept and written as a diff, and 1 is removed and written as an
// id alone.
void NetworkSceneSerializer::Serialize(const NetworkScene& newObj, const NetworkScene& oldObj, IO::IWriter& writer,
                                       IO::Bitset*) {
    // Sorted into lists first because each group's count goes out ahead of its entries. The raw
    // pointers stay good only while both scenes keep their objects, which holds for the length of
    // this call.
    std::vector<const NetworkSceneObject*> added;
    std::vector<std::pair<const NetworkSceneObject*, const NetworkSceneObject*>> kept;
    for (const auto& [id, obj] : newObj.SyncObjects()) {
        if (const auto old = oldObj.FindObject(id)) {
            kept.emplace_back(obj.get(), old.get());
        } else {
            added.push_back(obj.get());
        }
    }
    std::vector<int> removed;
    for (const auto& [id, obj] : oldObj.SyncObjects()) {
        if (!newObj.SyncObjects().Contains(id)) {
            removed.push_back(id);
        }
    }

    writer.Write(static_cast<std::int32_t>(added.size()));
    for (const auto* obj : added) {
        m_objectSerializer->Serialize(*obj, writer);
    }
    writer.Write(static_cast<std::int32_t>(kept.size()));
    for (const auto& [obj, old] : kept) {
        // The id comes before the diff since the parser must find the object that the diff applies
        // to.
        writer.Write(static_cast<std::int32_t>(obj->Id));
        IO::SerializeDiff<NetworkSceneObject>(*m_objectSerializer, *obj, *old, writer);
    }
    writer.Write(static_cast<std::int32_t>(removed.size()));
    for (const int id : removed) {
        writer.Write(static_cast<std::int32_t>(id));
    }
    m_behaviourSerializer.SerializeDiff(*newObj.TypedBehaviours(), *oldObj.TypedBehaviours(), writer);
}

NetworkSceneObjectParser::NetworkSceneObjectParser(std::shared_ptr<NetworkSceneContext> context,
                                                   NetworkSceneObjectFactoryDelegate factory,
                                                   ParseExceptionHandler handleException)
    : m_context(std::move(context)), m_factory(std::move(factory)), m_behaviourParser(std::move(handleException)) {}

NetworkSceneObjectParser::Pointer NetworkSceneObjectParser::CreateObject(int id, std::uint8_t type) {
    if (m_factory) {
        auto obj = m_factory(id, type);
        if (!obj) {
            throw Support::NullReferenceException("The object factory made no object.");
        }
        // An object from the factory gets this parser's context, whatever the factory set.
        obj->SetContext(m_context);
        return obj;
    }
    auto obj = m_context->Pool().Get<NetworkSceneObject>();
    obj->Init(m_context, id, false, nullptr, type, false, 0);
    return obj;
}

NetworkSceneObjectParser::Pointer NetworkSceneObjectParser::Parse(IO::IReader& reader) {
    const int id = reader.ReadInt32();
    const std::uint8_t type = reader.ReadByte();
    // Id and type are read first because they are what the object is made from; the rest is then
    // filled into it.
    auto obj = CreateObject(id, type);
    obj->Transform = TransformShortParser::Instance.Parse(reader);
    if (reader.ReadBoolean()) {
        const auto parsed = m_behaviourParser.Parse(reader);
        for (const auto& behaviour : parsed->Behaviours()) {
            if (behaviour) {
                // Each behaviour is linked to its object before the container is copied, so none
                // arrives in the object without its owner.
                behaviour->SetSceneObject(obj);
            }
        }
        obj->TypedBehaviours()->Copy(*parsed);
    }
    return obj;
}

NetworkSceneObjectParser::Pointer NetworkSceneObjectParser::Parse(const Pointer& obj, IO::IReader& reader,
                                                                  IO::Bitset* dirty) {
    if (IO::Bitset::NullOrGet(dirty)) {
        // The diff is applied on top of the transform the object has now, so fields that it does
        // not carry keep their present values.
        obj->Transform = IO::ParseDiff(TransformShortParser::Instance, obj->Transform, reader);
    }
    if (reader.ReadBoolean() && obj) {
        IO::ParseDiff<std::shared_ptr<ObjectBehaviours>>(m_behaviourParser, obj->TypedBehaviours(), reader);
    }
    return obj;
}

NetworkSceneParser::NetworkSceneParser(std::shared_ptr<NetworkSceneContext> context,
                                       std::shared_ptr<NetworkSceneObjectParser> objectParser,
                                       ParseExceptionHandler handleException)
    : m_context(std::move(context)), m_behaviourParser(handleException) {
    // An object parser passed in keeps its own factory and handler, and `handleException` then
    // covers only the scene's behaviours. The default one calls back through `this`, so this
    // parser must stay at its address as long as that one is used.
    m_objectParser = objectParser ? std::move(objectParser)
                                  : std::make_shared<NetworkSceneObjectParser>(
                                        m_context, [this](int id, std::uint8_t type) { return CreateObject(id, type); },
                                        std::move(handleException));
    // Made last, once `m_context` is set, since `CreateObject` takes the object from its pool.
    m_fakeSceneObject = CreateObject(1, 0);
}

std::shared_ptr<NetworkSceneObject> NetworkSceneParser::CreateObject(int id, std::uint8_t type) {
    auto obj = m_context->Pool().Get<NetworkSceneObject>();
    obj->Init(m_context, id, false, nullptr, type, false, 0);
    return obj;
}

NetworkSceneParser::Pointer NetworkSceneParser::Parse(IO::IReader& reader) {
    auto scene = CreateScene();
    const int count = IO::ReadCount(reader);
    for (int i = 0; i < count; ++i) {
        scene->AddObject(m_objectParser->Parse(reader));
    }
    scene->TypedBehaviours()->Copy(*m_behaviourParser.Parse(reader));
    return scene;
}

NetworkSceneParser::Pointer NetworkSceneParser::Parse(const Pointer& scene, IO::IReader& reader, IO::Bitset*) {
    const int added = IO::ReadCount(reader);
    for (int i = 0; i < added; ++i) {
        auto obj = m_objectParser->Parse(reader);
        // Clears any object already held under this id, so that one sent again replaces the
        // earlier one.
        scene->RemoveObject(obj->Id);
        scene->AddObject(obj);
    }
    const int changed = IO::ReadCount(reader);
    for (int i = 0; i < changed; ++i) {
        const int id = reader.ReadInt32();
        auto obj = scene->FindObject(id);
        if (!obj) {
            // An object's diff has no length in front of it, so the only way to reach the next
            // entry is to parse this one. The spare object takes the changes and is not part of
            // the scene.
            obj = m_fakeSceneObject;
        }
        IO::ParseDiff<std::shared_ptr<NetworkSceneObject>>(*m_objectParser, obj, reader);
    }
    const int removed = IO::ReadCount(reader);
    for (int i = 0; i < removed; ++i) {
        scene->RemoveObject(reader.ReadInt32());
    }
    IO::ParseDiff<std::shared_ptr<SceneBehaviours>>(m_behaviourParser, scene->TypedBehaviours(), reader);
    scene->SetContext(m_context);
    return scene;
}

} // namespace Orvane::Multiplayer
