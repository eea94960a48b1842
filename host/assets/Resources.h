#pragma once

#include "host/assets/Json.h"
#include "host/assets/Stored.h"

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Host {

class SceneObject;

/// The longest resource path that a name from outside the content may give.
inline constexpr std::size_t kLongestContentName = 200;

/// Whether a name that came from outside, such as from a server or a saved document, has the form of a resource path:
/// letters and digits of ASCII, "_", "-" and "/", with no empty part, and at most `kLongestContentName` bytes. Any
/// other name is one that the content lacks, and never reaches the file system.
[[nodiscard]] bool IsContentName(std::string_view name);

/// Loads content by resource path: a file's path inside a content folder, without the extension.
/// Each path gives one shared instance. A mistake in a file throws `ContentError`.
class Resources {
public:
    explicit Resources(std::vector<std::filesystem::path> folders);

    /// Null when there is no such asset or it is no T.
    template <class T>
    [[nodiscard]] std::shared_ptr<T> Load(std::string_view path) {
        return std::dynamic_pointer_cast<T>(LoadAsset(path));
    }

    /// The same, but that is a `ContentError`.
    template <class T>
    [[nodiscard]] std::shared_ptr<T> Require(std::string_view path) {
        auto asset = Load<T>(path);
        if (!asset) {
            ThrowMissing(path, typeid(T));
        }
        return asset;
    }

    /// Every T in a folder and below it, in name order.
    template <class T>
    [[nodiscard]] std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder) {
        std::vector<std::shared_ptr<T>> assets;
        // Held, since a load may forget the listing.
        const std::shared_ptr<const std::vector<std::string>> paths = Listing(folder);
        for (const std::string& path : *paths) {
            if (auto asset = Load<T>(path)) {
                assets.push_back(std::move(asset));
            }
        }
        return assets;
    }

    /// The root of a template: a live object that never awakes, to be passed to `Instantiate`. Null when there is none.
    [[nodiscard]] SceneObject* LoadTemplate(std::string_view path);

    /// Makes an asset that was built in code the one for a path.
    void Add(const std::string& path, std::shared_ptr<Asset> asset);
    /// Stacks another folder on top. What is loaded already stays.
    void AddFolder(std::filesystem::path folder);
    /// Takes it off again, from the top if it was added twice. What was loaded from it stays.
    void RemoveFolder(const std::filesystem::path& folder);
    /// Lets go of everything and empties the loaded assets, since they may refer to each other in cycles.
    void UnloadAll();

    /// The resource paths in a folder and below it, in name order. Names that start with "_" are bases for
    /// "$extends" and are left out. The files of a folder are listed once while the stack of folders stays as it
    /// is, since content does not change under a running game and each level start lists the same folders.
    [[nodiscard]] std::vector<std::string> List(std::string_view folder) const { return *Listing(folder); }
    /// A packaged file by its path with the extension. A path that leads out of the content finds nothing.
    [[nodiscard]] std::optional<std::filesystem::path> FindFile(std::string_view relativePath) const;

    /// The same for a name from outside, with that extension: a name that is no content name
    /// (`IsContentName`) and a look-up that fails for any reason find nothing, since only the game's own names may
    /// end a start.
    [[nodiscard]] bool HoldsOutsideName(std::string_view name, std::string_view extension) const;

    /// A file's JSON with every "$extends" in it applied, and how to name it in an error.
    struct Document {
        Json json;
        std::string origin;
    };
    [[nodiscard]] std::optional<Document> ReadDocument(std::string_view path) const;

private:
    struct Source {
        std::filesystem::path file;
        std::size_t layer;
    };

    std::shared_ptr<Asset> LoadAsset(std::string_view path);
    std::shared_ptr<Asset> LoadDocumentAsset(const std::string& path, const Document& document);
    std::shared_ptr<Asset> LoadBareFile(const std::string& path);
    std::shared_ptr<Asset> Fill(const std::string& path, std::shared_ptr<Asset> asset, const Document& document);
    static void Empty(Asset& asset);
    /// What `List` answers, kept until the loaded assets or the folders change.
    std::shared_ptr<const std::vector<std::string>> Listing(std::string_view folder) const;
    const std::set<std::string>& ListFiles(std::string_view folder) const;
    void Remember(const std::string& path, std::shared_ptr<Asset> asset);
    void Forget(const std::string& path);
    std::optional<Source> FindBelow(std::string_view relativePath, std::size_t layers) const;
    Json ReadExtended(std::string_view path, const Source& source, std::vector<std::filesystem::path>& chain,
                      std::vector<std::string>& bases) const;
    /// The same for a base of another file, which is read once while the folders stay as they are.
    Json ReadBase(std::string_view path, const Source& source, std::vector<std::filesystem::path>& chain,
                  std::vector<std::string>& bases) const;
    [[noreturn]] static void ThrowMissing(std::string_view path, const std::type_info& type);

    std::vector<std::filesystem::path> m_folders;
    std::map<std::string, std::shared_ptr<Asset>, std::less<>> m_assets;
    std::map<std::string, std::shared_ptr<SceneObject>, std::less<>> m_templates;
    /// The files found in each folder listed so far, by resource path.
    mutable std::map<std::string, std::set<std::string>, std::less<>> m_fileLists;
    /// A base with every "$extends" in it applied, and the bases below it in the order in which they were met.
    struct ExtendedBase {
        Json json;
        std::vector<std::string> bases;
    };
    /// The bases read so far, by file and layer. A cycle of "$extends" fails to read, so none of these takes part
    /// in one, and none can lead back to a file that extends it.
    mutable std::map<std::pair<std::filesystem::path, std::size_t>, ExtendedBase> m_bases;
    /// The answers of `List` so far, by folder.
    mutable std::map<std::string, std::shared_ptr<const std::vector<std::string>>, std::less<>> m_listings;
};

[[nodiscard]] Resources& GetResources();

} // namespace Host
