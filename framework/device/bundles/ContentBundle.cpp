#include "framework/device/bundles/ContentBundle.h"

#include "framework/core/base/Log.h"
#include "framework/core/storage/FileUtils.h"
#include "framework/core/storage/PathsManager.h"
#include "framework/core/utils/CryptographyUtils.h"
#include "host/PerRuntime.h"
#include "host/assets/Resources.h"
#include "host/platform/Platform.h"
#include "host/platform/SavedFileWriter.h"
#include "support/Files.h"
#include "support/Text.h"

#include <charconv>

namespace Orvane::AssetBundlesClient {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kBlockSize = 512;

struct ArchivedFile {
    std::string path;
    std::string_view bytes;
};

std::string_view Field(std::string_view header, std::size_t offset, std::size_t length) {
    const std::string_view field = header.substr(offset, length);
    return field.substr(0, field.find('\0'));
}

/// The plain files of a POSIX tar archive. Links and other kinds of entry are passed over.
std::optional<std::vector<ArchivedFile>> ReadArchive(std::string_view archive) {
    std::vector<ArchivedFile> files;
    while (archive.size() >= kBlockSize) {
        const std::string_view header = archive.substr(0, kBlockSize);
        archive.remove_prefix(kBlockSize);
        if (header.find_first_not_of('\0') == std::string_view::npos) {
            return files;
        }
        const std::string_view digits = Support::Trim(Field(header, 124, 12));
        std::size_t size = 0;
        const bool hasSize = std::from_chars(digits.data(), digits.data() + digits.size(), size, 8).ec == std::errc();
        if (!hasSize || size > archive.size() || !Field(header, 257, 6).starts_with("ustar")) {
            return std::nullopt;
        }
        if (const char kind = header[156]; kind == '0' || kind == '\0') {
            files.push_back(
                {(fs::path(Field(header, 345, 155)) / Field(header, 0, 100)).string(), archive.substr(0, size)});
            if (!Support::StaysInsideFolder(files.back().path)) {
                return std::nullopt;
            }
        }
        archive.remove_prefix(std::min(archive.size(), (size + kBlockSize - 1) / kBlockSize * kBlockSize));
    }
    return std::nullopt;
}

std::string CacheRoot() {
    return IO::PathsManager::TemporaryCachePath() + "/bundles/";
}

std::string CacheFolder(const std::string& key) {
    return CacheRoot() + Utils::CryptographyUtils::GetHashSha256(key);
}

/// Writes the files into a folder beside the bundle's, which gets the bundle's name only once it is whole. On the
/// writer's thread, so it touches nothing of the frame's.
void UnpackInto(const std::vector<ArchivedFile>& files, const std::string& folder) {
    const std::string partial = folder + ".partial";
    Support::CreateOwnFolders(partial);
    for (const ArchivedFile& file : files) {
        Support::WriteFileAtomically(fs::path(partial) / file.path, file.bytes);
    }
    try {
        Support::Rename(partial, folder);
    } catch (const Support::FolderGoneException&) {
        throw;
    } catch (const Support::IOException&) {
        // Unpacked meanwhile, by another copy of the program.
    }
}

std::shared_ptr<Support::Object> LoadResource(const std::string& path) {
    try {
        if (Host::SceneObject* object = Host::GetResources().LoadTemplate(path)) {
            return Support::Shared(object);
        }
        return Host::GetResources().Load<Host::Asset>(path);
    } catch (const Host::ContentError& error) {
        LOG_W("AssetBundles", error.what());
        return nullptr;
    }
}

} // namespace

std::shared_ptr<ContentBundle> ContentBundle::FromCache(const std::string& key) {
    const std::string folder = CacheFolder(key);
    return IO::FileUtils::ExistsDirectory(folder) ? std::make_shared<ContentBundle>(folder) : nullptr;
}

void ContentBundle::Unpack(std::string archive, const std::string& key, Unpacked unpacked) {
    const auto bytes = std::make_shared<const std::string>(std::move(archive));
    std::optional<std::vector<ArchivedFile>> files = ReadArchive(*bytes);
    if (!files) {
        return unpacked(nullptr, {});
    }
    const std::string folder = CacheFolder(key);
    // The files' views stay on the bytes, which the work holds.
    auto work = [bytes, files = std::move(*files), folder] { UnpackInto(files, folder); };
    if (!Host::HasRuntime()) {
        work();
        return unpacked(FromCache(key), {});
    }
    Host::GetSavedFileWriter().Do(folder, std::move(work), [key, unpacked](const Host::SaveOutcome& outcome) {
        unpacked(outcome.Saved() ? FromCache(key) : nullptr, outcome.failure);
    });
}

void ContentBundle::FromFile(const fs::path& file, Unpacked unpacked) {
    std::string archive = Support::ReadFile(file).value_or("");
    const std::string key = file.string() + " " + std::to_string(std::hash<std::string>()(archive));
    if (auto cached = FromCache(key)) {
        return unpacked(std::move(cached), {});
    }
    Unpack(std::move(archive), key, std::move(unpacked));
}

std::int64_t ContentBundle::CacheSize() {
    std::int64_t bytes = 0;
    std::error_code missing;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(CacheRoot(), missing)) {
        bytes += entry.is_regular_file() ? static_cast<std::int64_t>(entry.file_size()) : 0;
    }
    return bytes;
}

ContentBundle::ContentBundle(fs::path folder)
    : m_folder(std::move(folder)), m_paths(Host::Resources({m_folder}).List("")) {
    Host::GetResources().AddFolder(m_folder);
}

void ContentBundle::Unload() {
    if (std::exchange(m_loaded, false)) {
        Host::GetResources().RemoveFolder(m_folder);
    }
}

std::vector<std::string> ContentBundle::Find(const std::string& name) const {
    auto found = std::ranges::find(m_paths, name);
    if (found == m_paths.end()) {
        found = std::ranges::find_if(m_paths, [&](const std::string& path) { return path.ends_with("/" + name); });
    }
    return found != m_paths.end() ? std::vector{*found} : std::vector<std::string>();
}

std::shared_ptr<Utils::AssetLoad> ContentBundle::LoadAssetAsync(const std::string& name) {
    return Load(Find(name));
}

std::shared_ptr<Utils::AssetLoad> ContentBundle::LoadAssetWithSubAssetsAsync(const std::string& name) {
    std::vector<std::string> paths = Find(name);
    if (!paths.empty()) {
        const std::string folder = paths.front() + "/";
        std::ranges::copy_if(m_paths, std::back_inserter(paths),
                             [&](const std::string& path) { return path.starts_with(folder); });
    }
    return Load(std::move(paths));
}

std::shared_ptr<Utils::AssetLoad> ContentBundle::Load(std::vector<std::string> paths) const {
    const auto load = std::make_shared<Utils::AssetLoad>();
    Host::GetPlatform().mainThread->Post([load, paths = std::move(paths)] {
        for (const std::string& path : paths) {
            if (auto asset = path.starts_with("Scenes/") ? nullptr : LoadResource(path)) {
                load->assets.push_back(std::move(asset));
            }
        }
        load->progress = 1;
        load->isDone = true;
        load->Completed.Raise();
    });
    return load;
}

} // namespace Orvane::AssetBundlesClient
