/*
 * Turns resource paths into shared assets and template roots by searching a stack of content
 * folders from the last added down to the first. A load asks the cache, then reads the path's JSON
 * with its "$extends" applied, creates the object that its "$type" names, registers it and only
 * then reads its fields. A path without JSON may still be a bare picture or sound. Loaded assets
 * and templates outlive a change of the folder stack, while file lists, listings and merged bases
 * are derived from it and dropped with it.
 */
#include "host/assets/Resources.h"

#include "host/assets/Fields.h"
#include "host/assets/TypeRegistry.h"
#include "host/audio/Audio.h"
#include "host/render/Sprite.h"
#include "host/scene/ObjectBuilder.h"
#include "support/Algorithms.h"
#include "support/Files.h"
#include "support/Text.h"

#include <algorithm>
#include <set>

namespace Host {
namespace {

// A "$type" that is absent and one that is no string give the same empty result, so callers need
// no null case.
std::string TypeOf(const Json& document) {
    const Json* type = document.Find("$type");
    return type != nullptr && type->As<std::string>() != nullptr ? *type->As<std::string>() : "";
}

// Without a slash, rfind gives npos and npos + 1 wraps to 0, so "Click" stays whole while
// "Audio/Click" gives "Click".
std::string LastStep(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

Json ParseFile(const std::filesystem::path& file) {
    try {
        return Json::Parse(Support::ReadFile(file).value_or(""));
    } catch (const Support::Exception& exception) {
        // The empty key drops out of the message, which then starts with the file's path.
        throw ContentError("", exception.what(), file.string());
    }
}

/// Replaces every object that has an "$extends" by its base with the object laid over it.
void ApplyExtends(Json& json, const std::function<Json(const Json& path)>& readBase) {
    if (json.Find("$extends") != nullptr) {
        Json base = readBase(json.Take("$extends"));
        // A file may derive a more special class from its base and keep the base's fields.
        if (const Json* type = json.Find("$type")) {
            base["$type"] = *type;
        }
        base.Merge(json);
        json = std::move(base);
    }
    // Runs on the merged result, so an "$extends" nested in a member or an array item is applied
    // as well.
    if (auto* members = json.As<Json::Object>()) {
        for (Json::Member& member : *members) {
            ApplyExtends(member.value, readBase);
        }
    } else if (auto* items = json.As<Json::Array>()) {
        for (Json& item : *items) {
            ApplyExtends(item, readBase);
        }
    }
}

} // namespace

// The order counts: FindBelow starts at the last folder, so with {base, extra} a file that both
// hold comes from extra.
Resources::Resources(std::vector<std::filesystem::path> folders) : m_folders(std::move(folders)) {}

SceneObject* Resources::LoadTemplate(std::string_view pathView) {
    if (const auto known = m_templates.find(pathView); known != m_templates.end()) {
        return known->second.get();
    }
    const std::string path(pathView);
    const auto document = ReadDocument(path);
    // Another type gives null and no error, just as LoadDocumentAsset gives null for a "Template".
    if (!document || TypeOf(document->json) != "Template") {
        return nullptr;
    }

    // It is known before its fields are read, so that they can lead back to it.
    ObjectBuilder builder(document->origin);
    const std::shared_ptr<SceneObject> root = builder.BuildTemplate(path, LastStep(path), document->json);
    m_templates[path] = root;
    try {
        builder.ReadFields();
    } catch (...) {
        // Left in the map, the half-read root would be handed out by the next call as if it had
        // loaded.
        m_templates.erase(path);
        throw;
    }
    return root.get();
}

void Resources::Add(const std::string& path, std::shared_ptr<Asset> asset) {
    // Must be set before the fields are read, since SoundGroup::OnLoaded falls back on
    // ResourcePath() when it has no clips.
    asset->m_resourcePath = path;
    asset->m_name = LastStep(path);
    Remember(path, std::move(asset));
}

void Resources::AddFolder(std::filesystem::path folder) {
    m_folders.push_back(std::move(folder));
    // The new folder may add files and hide lower ones, bases included, so nothing derived from
    // the old stack may stay.
    m_fileLists.clear();
    m_listings.clear();
    m_bases.clear();
}

void Resources::RemoveFolder(const std::filesystem::path& folder) {
    if (const auto found = std::find(m_folders.rbegin(), m_folders.rend(), folder); found != m_folders.rend()) {
        // The base() of a reverse iterator points one past the element found, hence std::prev.
        // Removing a from {a, b, a} erases index 2 and leaves {a, b}.
        m_folders.erase(std::prev(found.base()));
        m_fileLists.clear();
        m_listings.clear();
        // Bases are keyed by layer, an index into m_folders, and taking out a lower folder shifts
        // the index of those above it.
        m_bases.clear();
    }
}

void Resources::UnloadAll() {
    // Both maps are emptied before any object is touched, while the locals keep each asset alive
    // until the loops are done. An asset emptied early therefore cannot destroy one that is still
    // to be visited.
    const auto assets = std::exchange(m_assets, {});
    const auto templates = std::exchange(m_templates, {});
    m_fileLists.clear();
    m_listings.clear();
    m_bases.clear();
    for (const auto& [path, root] : templates) {
        ObjectBuilder::Discard(*root);
    }
    for (const auto& [path, asset] : assets) {
        Empty(*asset);
    }
}

// Copies the fields of a newly created object over the asset's own, which releases the references
// they held. Two assets that hold each other would otherwise never reach a count of zero. A type
// that is not registered is left as it is.
void Resources::Empty(Asset& asset) {
    if (const auto* entry = GetTypes().Find(typeid(asset))) {
        const std::shared_ptr<Stored> blank = entry->create();
        FieldCopier().CopyFields(Fields::Of(asset), Fields::Of(*blank));
    }
}

void Resources::Remember(const std::string& path, std::shared_ptr<Asset> asset) {
    m_assets[path] = std::move(asset);
    // One path can appear in several listings, "Audio/Ui/Click" in those of "Audio" and
    // "Audio/Ui", so all are dropped. The file lists stay, since no file changed.
    m_listings.clear();
}

void Resources::Forget(const std::string& path) {
    m_assets.erase(path);
    m_listings.clear();
}

std::shared_ptr<const std::vector<std::string>> Resources::Listing(std::string_view folder) const {
    if (const auto listed = m_listings.find(folder); listed != m_listings.end()) {
        return listed->second;
    }
    if (!Support::StaysInsideFolder(folder)) {
        return std::make_shared<const std::vector<std::string>>();
    }
    // A copy, because the loaded paths inserted below must not end up in the kept file list.
    std::set<std::string> paths = ListFiles(folder);
    // Those that were built in code have no file. The map is in name order, so they follow the prefix as one run.
    const std::string prefix =
        folder.empty() || folder.ends_with('/') ? std::string(folder) : std::string(folder) + '/';
    for (auto known = m_assets.lower_bound(prefix); known != m_assets.end() && known->first.starts_with(prefix);
         ++known) {
        if (known->second && !LastStep(known->first).starts_with('_')) {
            // The set drops the duplicate when a loaded asset's file was already found by
            // ListFiles.
            paths.insert(known->first);
        }
    }
    auto listing = std::make_shared<const std::vector<std::string>>(paths.begin(), paths.end());
    return m_listings.emplace(std::string(folder), std::move(listing)).first->second;
}

// The reference points into m_fileLists and holds until that map is cleared by a change of folders
// or UnloadAll.
const std::set<std::string>& Resources::ListFiles(std::string_view folder) const {
    if (const auto listed = m_fileLists.find(folder); listed != m_fileLists.end()) {
        return listed->second;
    }
    std::set<std::string> paths;
    for (const std::filesystem::path& root : m_folders) {
        std::error_code error;
        std::filesystem::recursive_directory_iterator entry(root / folder, error);
        for (; !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error)) {
            const bool regular = entry->is_regular_file(error);
            if (error) {
                // Has to leave here, since the loop's increment would overwrite the error.
                break;
            }
            if (regular && !entry->path().filename().string().starts_with('_')) {
                // The same path from several folders, or with several extensions, becomes one
                // entry: "Audio/Click.json" and "Audio/Click.wav" both give "Audio/Click".
                paths.insert(entry->path().lexically_relative(root).replace_extension().string());
            }
        }
        // A folder that is missing holds nothing; one that cannot be read is named, since its files would be missed.
        if (error && error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory) {
            // After a failed increment the iterator equals the end and has no path to give, so the
            // folder is named instead.
            const std::filesystem::path where =
                entry != std::filesystem::recursive_directory_iterator() ? entry->path() : root / folder;
            throw ContentError("", "cannot be read: " + error.message(), where.string());
        }
    }
    return m_fileLists.emplace(std::string(folder), std::move(paths)).first->second;
}

bool IsContentName(std::string_view name) {
    const auto allowed = [](char c) {
        // The dot is not among them, so a name can hold neither ".." nor an extension.
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
               c == '/';
    };
    return !name.empty() && name.size() <= kLongestContentName && std::ranges::all_of(name, allowed) &&
           !name.starts_with('/') && !name.ends_with('/') && name.find("//") == std::string_view::npos;
}

bool Resources::HoldsOutsideName(std::string_view name, std::string_view extension) const {
    if (!IsContentName(name)) {
        return false;
    }
    try {
        // The extension is appended as given and so must bring its own dot.
        return FindBelow(std::string(name) + std::string(extension), m_folders.size()).has_value();
    } catch (const ContentError&) {
        return false;
    }
}

std::optional<std::filesystem::path> Resources::FindFile(std::string_view relativePath) const {
    const auto source = FindBelow(relativePath, m_folders.size());
    return source ? std::optional(source->file) : std::nullopt;
}

std::optional<Resources::Document> Resources::ReadDocument(std::string_view path) const {
    const auto source = FindBelow(std::string(path) + ".json", m_folders.size());
    if (!source) {
        return std::nullopt;
    }
    // The chain holds the files being read at this moment, to detect cycles; bases collects the
    // names that go into the error text.
    std::vector<std::filesystem::path> chain;
    std::vector<std::string> bases;
    Json json = ReadExtended(path, *source, chain, bases);
    // A mistake may stem from a base, so the origin names them too, as in "Hero.json (with Unit,
    // Actor)".
    const std::string note = bases.empty() ? "" : " (with " + Support::Join(bases, ", ") + ")";
    return Document{std::move(json), source->file.string() + note};
}

std::shared_ptr<Asset> Resources::LoadAsset(std::string_view pathView) {
    // May also find an asset whose fields are still being read, which is how two assets that refer
    // to each other end their recursion.
    if (const auto known = m_assets.find(pathView); known != m_assets.end()) {
        return known->second;
    }
    const std::string path(pathView);
    const auto document = ReadDocument(path);
    // JSON in any folder wins over a bare file, even one in a higher folder.
    return document ? LoadDocumentAsset(path, *document) : LoadBareFile(path);
}

std::shared_ptr<Asset> Resources::LoadDocumentAsset(const std::string& path, const Document& document) {
    const std::string type = TypeOf(document.json);
    // Null lets LoadAll pass over these, whereas an unknown type throws.
    if (type == "Template" || type == "Scene") {
        return nullptr;
    }
    const auto* entry = GetTypes().Find(type);
    // A registered class that is no Asset fails the cast and ends in the same error as an unknown
    // or ambiguous name.
    const auto asset = entry != nullptr ? std::dynamic_pointer_cast<Asset>(entry->create()) : nullptr;
    if (!asset) {
        throw ContentError("$type", "expected the unambiguous name of an asset type, found \"" + type + "\"",
                           document.origin);
    }
    return Fill(path, asset, document);
}

std::shared_ptr<Asset> Resources::LoadBareFile(const std::string& path) {
    const Document defaults{Json::Object(), path};
    if (FindFile(path + ".svg") || FindFile(path + ".png")) {
        return Fill(path, std::make_shared<Sprite>(), defaults);
    }
    if (FindFile(path + ".wav") || FindFile(path + ".ogg")) {
        // With no clips given, SoundGroup::OnLoaded uses the resource path itself as the only
        // clip.
        return Fill(path, std::make_shared<SoundGroup>(), defaults);
    }
    return nullptr;
}

std::shared_ptr<Asset> Resources::Fill(const std::string& path, std::shared_ptr<Asset> asset,
                                       const Document& document) {
    // It is known before its fields are read, so that they can lead back to it.
    Add(path, asset);
    try {
        FieldReader(FieldReader::Mode::Content, document.origin).ReadStored(*asset, document.json);
    } catch (...) {
        // Assets loaded through its fields may already hold this one, and it them. Forgetting it
        // keeps the next load from returning a half-read asset, and emptying it cuts its side of
        // such a cycle.
        Forget(path);
        Empty(*asset);
        throw;
    }
    return asset;
}

// The count of layers is an exclusive upper bound: 3 tries folders 2, 1 and 0. Passing a found
// source's layer back in therefore searches strictly below it.
std::optional<Resources::Source> Resources::FindBelow(std::string_view relativePath, std::size_t layers) const {
    if (!Support::StaysInsideFolder(relativePath)) {
        return std::nullopt;
    }
    while (layers-- > 0) {
        std::error_code error;
        const auto file = m_folders[layers] / relativePath;
        // A missing file is reported as not_found and a failed query as none, so only the latter
        // throws below. A directory of this name is passed over.
        const std::filesystem::file_status status = std::filesystem::status(file, error);
        if (std::filesystem::is_regular_file(status)) {
            return Source{file, layers};
        }
        // Not there is the only failure that lets a lower folder answer; any other would hide the system's reason.
        if (status.type() == std::filesystem::file_type::none) {
            throw ContentError("", "cannot be read: " + error.message(), file.string());
        }
    }
    return std::nullopt;
}

Json Resources::ReadExtended(std::string_view path, const Source& source, std::vector<std::filesystem::path>& chain,
                             std::vector<std::string>& bases) const {
    chain.push_back(source.file);
    Json json = ParseFile(source.file);
    ApplyExtends(json, [&](const Json& name) {
        const std::string basePath = name.As<std::string>() != nullptr ? *name.As<std::string>() : "";
        // A file that extends its own path means the one it hides: "Hero" in layer 1 continues
        // with "Hero" in layer 0. Any other name is searched from the top.
        const auto base = FindBelow(basePath + ".json", basePath == path ? source.layer : m_folders.size());
        // Either the file found is already being read, as when A extends B and B extends A, or a
        // file extends its own path with none left below it.
        if (base ? Support::Contains(chain, base->file) : basePath == path) {
            throw ContentError("$extends", name.ToString() + " extends itself", source.file.string());
        }
        if (!base) {
            throw ContentError("$extends", "there is no file " + name.ToString(), source.file.string());
        }
        if (!Support::Contains(bases, basePath)) {
            bases.push_back(basePath);
        }
        return ReadBase(basePath, *base, chain, bases);
    });
    chain.pop_back();
    return json;
}

Json Resources::ReadBase(std::string_view path, const Source& source, std::vector<std::filesystem::path>& chain,
                         std::vector<std::string>& bases) const {
    // The layer is part of the key because it decides what an "$extends" of the file's own path
    // finds.
    const auto key = std::pair(source.file, source.layer);
    auto known = m_bases.find(key);
    if (known == m_bases.end()) {
        // A list of its own, since the kept entry must name every base below it. Had the caller
        // already met C, reading into its list would leave C out of the entry.
        std::vector<std::string> below;
        Json json = ReadExtended(path, source, chain, below);
        known = m_bases.emplace(key, ExtendedBase{std::move(json), std::move(below)}).first;
    }
    for (const std::string& base : known->second.bases) {
        if (!Support::Contains(bases, base)) {
            bases.push_back(base);
        }
    }
    // Returned by value, because ApplyExtends writes into what it gets and the kept base must stay
    // as it is.
    return known->second.json;
}

void Resources::ThrowMissing(std::string_view path, const std::type_info& type) {
    throw ContentError("", "the content has no " + ShortName(type) + " at this path", std::string(path));
}

} // namespace Host
