/*
 * Turns a container of behaviours into length-prefixed blocks and back, either in full or as a
 * diff against an older container. Behaviours are matched by their registered one-byte code and
 * not by their position, so both ends must register the same codes for the same kinds. The
 * serializer stages each block in a memory stream to learn its length. The parser takes the whole
 * block off the outer reader before it looks inside, and so a bad block costs only itself. In a
 * diff the codes of removed behaviours follow the blocks.
 */
#pragma once

#include "framework/core/serialization/IReaderExtensions.h"
#include "framework/core/serialization/Stream.h"
#include "framework/core/serialization/SystemBinaryReader.h"
#include "framework/core/serialization/SystemBinaryWriter.h"
#include "framework/core/serialization/TypedReadParser.h"
#include "framework/core/serialization/TypedWriteSerializer.h"
#include "multiplayer/scene/model/NetworkBehaviourContainer.h"

#include <algorithm>
#include <functional>
#include <string>

namespace Orvane::Multiplayer {

/// A behaviour block that could not be read. `Inner` is what went wrong inside it.
struct BehaviourParseException : Support::Exception {
    BehaviourParseException(int code, std::string inner)
        : Support::Exception("Failed parsing the behaviour with code: " + std::to_string(code)), Code(code),
          Inner(std::move(inner)) {}

    // The exception's own message names only this code, so a handler that reports the cause has to
    // read `Inner` as well.
    int Code;
    std::string Inner;
};

using ParseExceptionHandler = std::function<void(const BehaviourParseException& exception)>;

namespace Detail {

/// A length-prefixed block, read whole so that a failure inside it cannot move the outer reader.
inline IO::Bytes ReadBlock(IO::IReader& reader) {
    const int length = IO::ReadCount(reader);
    IO::Bytes block = reader.ReadBytes(length);
    // A short read means the position of everything after it is lost. Both parsers call this
    // outside `Guarded`, so the exception ends the parse even when there is a handler.
    if (block.size() != static_cast<std::size_t>(length)) {
        throw Support::EndOfStreamException("A behaviour block ends early.");
    }
    return block;
}

// Position of a code in a list, or nothing when it is absent. With codes 4, 7, 9, looking for 7
// gives 1 and looking for 5 gives no value.
inline std::optional<int> IndexOfCode(const std::vector<std::uint8_t>& codes, std::uint8_t code) {
    const auto found = std::ranges::find(codes, code);
    return found != codes.end() ? std::optional(static_cast<int>(found - codes.begin())) : std::nullopt;
}

} // namespace Detail

/// Writes the behaviours of a container that have a registered code, each in a block behind its length, so that a
/// reader can skip one it cannot read.
template <class T>
class NetworkBehaviourContainerSerializer : public IO::IDiffWriteSerializer<NetworkBehaviourContainer<T>> {
public:
    using Container = NetworkBehaviourContainer<T>;
    using IO::IDiffWriteSerializer<Container>::Serialize;

    /// Registering a code again replaces the earlier binding.
    template <class K>
    void Register(std::uint8_t code, std::shared_ptr<IO::IDiffWriteSerializer<K>> serializer) {
        m_serializer.Register(code, std::move(serializer));
    }

    void Compare(const Container&, const Container&, IO::Bitset&) override {}

    void Serialize(const Container& constContainer, IO::IWriter& writer) override {
        // Computing the lists changes the container, which is why the const is cast away. The
        // container must therefore not be in use on another thread while it is written.
        auto& container = const_cast<Container&>(constContainer);
        container.ComputeSerializableBehaviours(FindCode());
        const auto& behaviours = container.SerializableBehaviours();
        const auto& types = container.SerializableBehavioursTypes();
        writer.Write(static_cast<std::int32_t>(behaviours.size()));
        for (std::size_t i = 0; i < behaviours.size(); ++i) {
            // The lists run in parallel: entry i of the behaviours, of the types and of the codes
            // belongs to the same behaviour.
            Stage([&](IO::IWriter& block) { m_serializer.SerializeTyped(*behaviours[i], types[i], block); });
            WriteStaged(writer);
        }
    }

    // If the old container has codes 1 and 2 and the new one 2 and 3, this writes a count of 2, a
    // diff block for 2, a full block for 3, then a removed count of 1 and the code 1.
    void Serialize(const Container& constNew, const Container& constOld, IO::IWriter& writer, IO::Bitset*) override {
        auto& newObj = const_cast<Container&>(constNew);
        auto& oldObj = const_cast<Container&>(constOld);
        newObj.ComputeSerializableBehaviours(FindCode());
        // Both containers need fresh lists, because the lookups below use the old one's codes as
        // well as the new one's.
        oldObj.ComputeSerializableBehaviours(FindCode());
        const auto& behaviours = newObj.SerializableBehaviours();
        const auto& types = newObj.SerializableBehavioursTypes();
        const auto& codes = newObj.SerializersCodes();
        writer.Write(static_cast<std::int32_t>(behaviours.size()));
        for (std::size_t i = 0; i < behaviours.size(); ++i) {
            const auto old = Detail::IndexOfCode(oldObj.SerializersCodes(), codes[i]);
            Stage([&](IO::IWriter& block) {
                if (old) {
                    m_serializer.SerializeTyped(*behaviours[i], types[i], *oldObj.SerializableBehaviours()[*old],
                                                oldObj.SerializableBehavioursTypes()[*old], block);
                } else {
                    // A behaviour the old container lacks has nothing to be compared with, so it
                    // goes out whole.
                    m_serializer.SerializeTyped(*behaviours[i], types[i], block);
                }
            });
            // Written ahead of the block and outside it, since the reader needs it to choose
            // between creating a behaviour and updating one. `old` was found before staging, so
            // the order of these two writes is free of the block's content.
            writer.Write(old.has_value());
            WriteStaged(writer);
        }
        // The vector is a member to reuse its storage, so codes from the previous call have to go
        // first.
        m_removedObjects.clear();
        for (const std::uint8_t code : oldObj.SerializersCodes()) {
            if (!Detail::IndexOfCode(codes, code)) {
                m_removedObjects.push_back(code);
            }
        }
        writer.Write(static_cast<std::int32_t>(m_removedObjects.size()));
        for (const std::uint8_t code : m_removedObjects) {
            writer.Write(code);
        }
    }

    /// With its dirty bits, which are none.
    void SerializeDiff(const Container& newObj, const Container& oldObj, IO::IWriter& writer) {
        IO::SerializeDiff<Container>(*this, newObj, oldObj, writer);
    }

private:
    typename Container::FindCodeDelegate FindCode() {
        return [this](std::type_index type) { return m_serializer.FindCode(type); };
    }

    /// Writes one block into the reused stream, so that its length is known before it goes out.
    template <class Write>
    void Stage(const Write& write) {
        // Emptied here as well as in `WriteStaged`, because a behaviour serializer that throws
        // leaves its partial bytes behind and `WriteStaged` is then not reached.
        m_memStream.SetLength(0);
        IO::SystemBinaryWriter block(m_memStream);
        write(block);
    }

    // Sends what the last `Stage` left. Each `Stage` must be followed by this before the next one,
    // which would discard the block.
    void WriteStaged(IO::IWriter& writer) {
        writer.Write(static_cast<std::int32_t>(m_memStream.Length()));
        writer.WriteBytes(m_memStream.Data());
        m_memStream.SetLength(0);
    }

    IO::TypedDiffWriteSerializer<T> m_serializer;
    // One stream serves all blocks, so a behaviour serializer must not call back into this same
    // container serializer: the inner block would wipe the outer one.
    IO::MemoryStream m_memStream;
    std::vector<std::uint8_t> m_removedObjects;
};

/// Reads what the container serializer wrote. A block that fails is reported to the handler, when there is one, and
/// the rest is read; without a handler it is thrown.
template <class T>
class NetworkBehaviourContainerParser : public IO::IDiffReadParser<std::shared_ptr<NetworkBehaviourContainer<T>>> {
public:
    using Container = NetworkBehaviourContainer<T>;
    using Pointer = std::shared_ptr<Container>;
    using IO::IDiffReadParser<Pointer>::Parse;

    explicit NetworkBehaviourContainerParser(ParseExceptionHandler handleException = nullptr)
        : m_handleException(std::move(handleException)) {}

    template <class K>
    void Register(std::uint8_t code, std::shared_ptr<IO::IDiffReadParser<std::shared_ptr<K>>> parser) {
        m_behaviourParser.Register(code, std::move(parser));
    }

    Pointer Parse(IO::IReader& reader) override {
        auto container = std::make_shared<Container>();
        const int count = IO::ReadCount(reader);
        for (int i = 0; i < count; ++i) {
            IO::SystemBinaryReader block(Detail::ReadBlock(reader));
            const std::uint8_t code = block.ReadByte();
            Guarded(code, [&] {
                std::shared_ptr<T> behaviour;
                // When nothing could be made for the code, nothing is added and the loop goes on.
                // The block is already off the outer reader, so the next one starts in the right
                // place.
                if (m_behaviourParser.TryParse(code, block, behaviour) && behaviour) {
                    container->Add(behaviour);
                }
            });
        }
        return container;
    }

    int GetDirtyBitsSize(const Pointer&) override { return 0; }

    Pointer Parse(const Pointer& old, IO::IReader& reader, IO::Bitset*) override {
        // The lookups by code below read these lists, so they must be computed before the first
        // block.
        old->ComputeSerializableBehaviours(FindCode());
        const int count = IO::ReadCount(reader);
        for (int i = 0; i < count; ++i) {
            const bool existed = reader.ReadBoolean();
            IO::SystemBinaryReader block(Detail::ReadBlock(reader));
            const std::uint8_t code = block.ReadByte();
            Guarded(code, [&] {
                std::shared_ptr<T> behaviour;
                if (!existed) {
                    if (m_behaviourParser.TryParse(code, block, behaviour) && behaviour) {
                        old->Add(behaviour);
                    }
                } else if (const auto place = Detail::IndexOfCode(old->SerializersCodes(), code)) {
                    // The result is not put back into the container, so a behaviour parser has to
                    // update the object it is handed. A block for a behaviour that is not held
                    // here is dropped.
                    m_behaviourParser.TryParse(code, old->SerializableBehaviours()[*place], block, behaviour);
                }
            });
        }
        const int removed = IO::ReadCount(reader);
        for (int i = 0; i < removed; ++i) {
            const std::uint8_t code = reader.ReadByte();
            if (const auto place = Detail::IndexOfCode(old->SerializersCodes(), code)) {
                // Holds its own reference, so the behaviour stays alive until `Remove` has
                // returned.
                const auto behaviour = old->SerializableBehaviours()[*place];
                old->Remove(behaviour.get());
            }
        }
        return old;
    }

private:
    typename Container::FindCodeDelegate FindCode() {
        return [this](std::type_index type) { return m_behaviourParser.FindCode(type); };
    }

    // Runs the parse of one block and wraps any `std::exception` with the block's code. Changes
    // made before the failure are not rolled back, and an exception thrown by the handler itself
    // goes out to the caller.
    void Guarded(std::uint8_t code, const std::function<void()>& parse) {
        try {
            parse();
        } catch (const std::exception& error) {
            const BehaviourParseException wrapped(code, error.what());
            if (!m_handleException) {
                throw wrapped;
            }
            m_handleException(wrapped);
        }
    }

    IO::TypedDiffReadParser<T> m_behaviourParser;
    ParseExceptionHandler m_handleException;
};

} // namespace Orvane::Multiplayer
