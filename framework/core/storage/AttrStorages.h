#pragma once

#include "framework/core/attributes/Json.h"
#include "framework/core/storage/FileUtils.h"
#include "framework/core/storage/IAttrStorage.h"

namespace Orvane::Attributes {

/// A storage that keeps its trees as text, which is JSON unless another pair is set.
class TextAttrStorage : public IAttrStorage {
public:
    std::shared_ptr<const IAttrParser> Parser = std::make_shared<JsonAttrParser>();
    std::shared_ptr<const IAttrSerializer> Serializer = std::make_shared<JsonAttrSerializer>();
};

/// Keeps its trees in the device's preferences.
class DevicePrefsAttrStorage : public TextAttrStorage {
public:
    explicit DevicePrefsAttrStorage(std::string prefix = {}) : Prefix(std::move(prefix)) {}

    std::string Prefix;

    [[nodiscard]] std::optional<Attr> Load(const std::string& key) override;
    /// The value in the last good copy of the preferences as it was read is saved in place of one that is refused.
    void SetKind(const std::string& key, const std::function<bool(const Attr&)>& holds) override;
    /// Hands the preferences to the writer of the player's files at once, whereas a removal waits for the next save.
    void Save(const std::string& key, const Attr& attr) override;
    void Remove(const std::string& key) override;
    [[nodiscard]] bool Has(const std::string& key) override;
    /// Waits for the save of the preferences alone: throws `Support::IOException` when it fails.
    void Flush() override;
};

/// Keeps each tree in a file. A key may name subfolders, but one that would leave the root throws `ArgumentException`.
///
/// While the game runs, its saves and removals are handed on to the runtime's writer of the game's files, which makes
/// them off the frame's thread (`IO::FileUtils::HandOnWrite`), and its reads find at once what they leave. A save or
/// removal that fails is a warning, once for a spell of failures, and `Flush` throws it.
class FileAttrStorage : public TextAttrStorage {
public:
    /// In the persistent data folder.
    FileAttrStorage();
    explicit FileAttrStorage(std::string root);
    FileAttrStorage(std::shared_ptr<const IAttrParser> parser, std::shared_ptr<const IAttrSerializer> serializer,
                    std::string root);

    [[nodiscard]] std::optional<Attr> Load(const std::string& key) override;
    void Save(const std::string& key, const Attr& attr) override;
    /// As `Save`, and `written` hears on the frame's thread whether the file holds the tree, as a caller must know
    /// before it removes what the tree was made from.
    void Save(const std::string& key, const Attr& attr, std::function<void(bool written)> written);
    void Remove(const std::string& key) override;
    [[nodiscard]] bool Has(const std::string& key) override;
    /// Waits for the saves and removals handed on since the last flush: throws `Support::IOException` when one of
    /// them failed.
    void Flush() override;

    [[nodiscard]] std::string GetPath(const std::string& key) const;
    /// The files directly in the root. It is listed again only after a storage with the same root has changed it, or
    /// while the writer still holds a file of it.
    [[nodiscard]] std::vector<std::string> StoredKeys();

private:
    struct Spell;

    [[nodiscard]] std::uint32_t& ChangeCount() const;
    void NoteHandedOn(const std::string& path);
    [[nodiscard]] IO::FileUtils::Handed Hear(const std::string& path, std::function<void(bool written)> written) const;

    std::string m_root;
    std::vector<std::string> m_storedKeys;
    std::optional<std::uint32_t> m_listedAtCount;
    /// What the writer's saves and removals of this storage met, which outlives it.
    std::shared_ptr<Spell> m_spell;
    /// Handed on since the last flush, and still held by the writer.
    std::vector<std::string> m_handedOn;
};

/// Keeps an old and a new storage in step while data moves from the one to the other. The old one is asked first.
class TransitionAttrStorage : public IAttrStorage {
public:
    TransitionAttrStorage(std::shared_ptr<IAttrStorage> from, std::shared_ptr<IAttrStorage> to)
        : From(std::move(from)), To(std::move(to)) {}

    std::shared_ptr<IAttrStorage> From;
    std::shared_ptr<IAttrStorage> To;

    [[nodiscard]] std::optional<Attr> Load(const std::string& key) override;
    void Save(const std::string& key, const Attr& attr) override;
    void Remove(const std::string& key) override;
    [[nodiscard]] bool Has(const std::string& key) override { return From->Has(key) || To->Has(key); }
    void SetKind(const std::string& key, const std::function<bool(const Attr&)>& holds) override;
    void Flush() override;

private:
    /// Rolls the old storage back when the new one refuses the change, which it waits to know has reached the new one.
    void ChangeBoth(const std::string& key, const std::function<void(IAttrStorage&)>& change);
};

} // namespace Orvane::Attributes
