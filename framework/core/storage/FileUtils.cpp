#include "framework/core/storage/FileUtils.h"

#include "framework/core/base/DebugUtils.h"
#include "framework/core/storage/PathsManager.h"
#include "framework/core/utils/StringUtils.h"
#include "host/Console.h"
#include "host/PerRuntime.h"
#include "host/platform/SavedFileWriter.h"
#include "support/Files.h"
#include "support/Text.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <memory>

namespace Orvane::IO::FileUtils {
namespace {

namespace fs = std::filesystem;
using Support::IOException;

constexpr std::string_view kSchemeEnd = "://";
constexpr std::string_view kByteOrderMark = "\uFEFF";
constexpr std::u16string_view kZeroWidthSpaces = u"\uFEFF\u200B";
constexpr long kDownloadSeconds = 30;

/// A URL in three pieces, such as "https://host", "/a/b" and "?c=d".
struct Url {
    std::string site, path, query;
};

Url SplitUrl(std::string_view text) {
    const std::size_t hostStart = IsUrl(text) ? text.find(kSchemeEnd) + kSchemeEnd.size() : 0;
    const std::size_t queryStart = std::min(text.find_first_of("?#", hostStart), text.size());
    const std::size_t pathStart = IsUrl(text) ? std::min(text.find('/', hostStart), queryStart) : 0;
    return {std::string(text.substr(0, pathStart)), std::string(text.substr(pathStart, queryStart - pathStart)),
            std::string(text.substr(queryStart))};
}

Url ToUrl(std::string_view path, const char* argument) {
    if (path.empty()) {
        throw Support::ArgumentNullException(argument);
    }
    // A local path reads as the file URL that names it, whose path is percent-encoded as a URL's own is.
    return IsUrl(path) ? SplitUrl(path) : Url{"file://", Utils::StringUtils::EscapeUriPath(path), {}};
}

fs::path FolderOf(const Url& url) {
    return (fs::path("/") / url.path).remove_filename().lexically_normal();
}

/// What a write or removal handed on to the runtime's writer leaves at a local path, which a read on the frame's
/// thread finds before the disk does.
std::optional<Host::HeldFile> Held(std::string_view path) {
    if (!Host::HasRuntime() || IsUrl(path)) {
        return std::nullopt;
    }
    return Host::GetSavedFileWriter().Newest(path);
}

/// Waits for a write or removal of the file handed on, before one that is made at once.
void SettleHeld(const std::string& path) {
    if (Host::HasRuntime() && !IsUrl(path)) {
        Host::GetSavedFileWriter().Settle(path);
    }
}

/// Off the frame's thread, or without a runtime, there is no writer to hand anything on to.
bool HandsOn() {
    return Host::HasRuntime();
}

/// Those who wait to hear of a write or removal of a file that was handed on, in the turn in which each was.
struct Listeners {
    std::uint64_t turns = 0;
    std::map<std::string, std::vector<std::pair<std::uint64_t, Handed>>> byFile;
};

/// The runtime's listeners. Each change handed on holds them too, since the writer tells the last changes at the end
/// of the runtime, after its other state has gone.
struct RuntimeListeners {
    std::shared_ptr<Listeners> listeners = std::make_shared<Listeners>();
};

/// What the writer tells of a write or removal. The writer never tells one that a newer one of the same file replaced
/// while it waited, whose caller would then wait for ever: such a caller hears what became of the one that replaced
/// it, since that is what the file holds. What nobody hears is told as a warning, as the failure of a write made at
/// once is told by whoever catches it.
Handed Hearing(const std::string& path, Handed handed) {
    std::shared_ptr<Listeners> listeners = Host::PerRuntime<RuntimeListeners>().listeners;
    const std::uint64_t turn = ++listeners->turns;
    const bool heard = handed != nullptr;
    if (heard) {
        listeners->byFile[path].emplace_back(turn, std::move(handed));
    }
    return [listeners = std::move(listeners), path, turn, heard](const Host::SaveOutcome& outcome) {
        if (!heard && !outcome.Saved() && !outcome.told) {
            Host::LogWarning(outcome.failure);
        }
        std::vector<Handed> due;
        if (const auto waiting = listeners->byFile.find(path); waiting != listeners->byFile.end()) {
            auto& queue = waiting->second;
            const auto later = std::ranges::find_if(queue, [&](const auto& listener) { return listener.first > turn; });
            for (auto listener = queue.begin(); listener != later; ++listener) {
                due.push_back(std::move(listener->second));
            }
            queue.erase(queue.begin(), later);
            if (queue.empty()) {
                listeners->byFile.erase(waiting);
            }
        }
        for (const Handed& listener : due) {
            listener(outcome);
        }
    };
}

/// What lies at a path, following links: nothing there when the system says so, and no file of either kind at a loop
/// of links. Any other failure says nothing about the path, and throws `IOException`, so that nothing that depends on
/// it is done this time.
fs::file_status StatusOf(const std::string& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error && Support::Classify(error.value()) == Support::CallError::Failed) {
        throw IOException("Cannot look at " + path + ": " + error.message(), error.value());
    }
    return status;
}

/// Whether a listing that the system could not give whole has been said since the last whole one, so that a folder
/// that stays unreadable is said once.
std::atomic<bool> g_listingFailureTold = false;

void ThrowIf(const std::error_code& error, const std::string& path) {
    if (error) {
        throw IOException(path + ": " + error.message());
    }
}

std::string ReadUrl(const std::string& url) {
    Downloaded download = Download(url);
    if (!download.error.empty()) {
        throw IOException("Cannot download the file: " + download.error);
    }
    return std::move(download.body);
}

std::string ReadLocal(const std::string& path) {
    if (std::optional<Host::HeldFile> held = Held(path)) {
        if (!held->bytes) {
            throw IOException("Could not find file " + path);
        }
        return std::move(*held->bytes);
    }
    auto content = Support::ReadFile(path);
    if (!content) {
        throw IOException("Could not find file " + path);
    }
    return std::move(*content);
}

std::string Read(const std::string& path) {
    return IsUrl(path) ? ReadUrl(path) : ReadLocal(path);
}

Bytes ToBytes(std::string_view text) {
    return {text.begin(), text.end()};
}

std::string Decode(std::string_view content) {
    const bool highByteFirst = content.starts_with("\xFE\xFF");
    if (!highByteFirst && !content.starts_with("\xFF\xFE")) {
        return std::string(content.substr(content.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0));
    }
    Bytes units = ToBytes(content.substr(2, content.size() / 2 * 2 - 2));
    for (std::size_t i = 0; highByteFirst && i < units.size(); i += 2) {
        std::swap(units[i], units[i + 1]);
    }
    return Utils::StringUtils::GetString(units);
}

std::size_t AppendBody(char* bytes, std::size_t, std::size_t count, void* body) {
    static_cast<std::string*>(body)->append(bytes, count);
    return count;
}

} // namespace

bool IsUrl(std::string_view path) {
    return Support::ContainsText(path, kSchemeEnd);
}

void CheckLocalPath(std::string_view path) {
    if (IsUrl(path)) {
        throw IOException("Path needs to be local.");
    }
}

bool IsWritable(const std::string& path) {
    return !IsUrl(path) &&
           (!ExistsFile(path) || (StatusOf(path).permissions() & fs::perms::owner_write) != fs::perms::none);
}

void CheckWritablePath(const std::string& path) {
    if (!IsWritable(path)) {
        throw IOException("Path needs to be writable.");
    }
}

std::string CleanPath(std::string_view path) {
    return std::string(Support::TrimEnd(path, "/"));
}

std::string Combine(std::string_view base, std::string_view relative) {
    if (!IsUrl(base)) {
        return PathsManager::Combine(base, relative);
    }
    if (relative.empty() || IsUrl(relative)) {
        return std::string(relative.empty() ? base : relative);
    }
    const Url from = SplitUrl(base);
    const Url link = SplitUrl(relative);
    const std::string path = link.path.empty() ? from.path : (FolderOf(from) / link.path).lexically_normal().string();
    return Support::ReplaceAll(from.site + path + link.query, " ", "%20");
}

std::string MakeRelativePath(std::string_view fromPath, std::string_view toPath) {
    const Url from = ToUrl(fromPath, "fromPath");
    const Url to = ToUrl(toPath, "toPath");
    const auto scheme = [](const Url& url) { return std::string_view(url.site).substr(0, url.site.find(kSchemeEnd)); };
    if (!Support::EqualsIgnoreCase(scheme(from), scheme(to))) {
        return std::string(toPath);
    }
    // On another host no relative path leads: the answer is the whole of `to`, a URL unescaped as a relative one is.
    if (!Support::EqualsIgnoreCase(from.site, to.site)) {
        return IsUrl(toPath) ? Utils::StringUtils::UnescapeDataString(toPath) : std::string(toPath);
    }
    const fs::path folder = FolderOf(to).parent_path().lexically_relative(FolderOf(from).parent_path());
    const fs::path link = (folder == "." ? fs::path() : folder) / fs::path(to.path).filename();
    const std::string text = from.path == to.path ? to.query : (link.empty() ? "./" : link.string()) + to.query;
    return Utils::StringUtils::UnescapeDataString(text);
}

std::string SetDefaultFileName(const std::string& path, std::string_view fileName) {
    return path.ends_with('/') || fs::is_directory(StatusOf(path)) ? PathsManager::Combine(path, fileName) : path;
}

bool ExistsFile(const std::string& path) {
    if (const std::optional<Host::HeldFile> held = Held(path)) {
        return held->bytes.has_value();
    }
    return IsUrl(path) ? OpenPath(path) : fs::is_regular_file(StatusOf(path));
}

bool ExistsDirectory(const std::string& path) {
    return IsUrl(path) ? OpenPath(path) : fs::is_directory(StatusOf(path));
}

bool IsDirectoryEmpty(const std::string& path) {
    std::error_code unreadable;
    return fs::is_directory(StatusOf(path)) && fs::is_empty(path, unreadable);
}

std::int64_t FileSize(const std::string& path) {
    if (const std::optional<Host::HeldFile> held = Held(path); held && held->bytes) {
        return static_cast<std::int64_t>(held->bytes->size());
    }
    std::error_code error;
    const auto size = IsUrl(path) ? 0 : fs::file_size(path, error);
    ThrowIf(error, path);
    return static_cast<std::int64_t>(size);
}

bool IsBinary(const std::string& path) {
    return Read(path).find(std::string(2, '\0')) <= 510;
}

std::optional<std::vector<std::string>> GetFilesInDirectory(const std::string& path) {
    CheckLocalPath(path);
    // Taken before the folder is listed: a write that is made meanwhile is then on the disk.
    const std::vector<Host::HeldFile> held =
        HandsOn() ? Host::GetSavedFileWriter().NewestIn(path) : std::vector<Host::HeldFile>();
    const fs::path folder = fs::absolute(path);
    std::vector<std::string> files;
    try {
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (fs::is_regular_file(StatusOf(entry.path())) && !Support::IsUnfinishedWrite(entry.path())) {
                files.push_back(entry.path());
            }
        }
    } catch (const fs::filesystem_error& failure) {
        // A folder that a write handed on makes is not there yet. Any other failure to open or read the folder says
        // nothing about what it holds: a part of it is no listing.
        const bool absent = Support::Classify(failure.code().value()) == Support::CallError::Absent;
        if (!absent || std::ranges::none_of(held, [](const Host::HeldFile& file) { return file.bytes.has_value(); })) {
            if (!absent && !g_listingFailureTold.exchange(true)) {
                Host::LogWarning("Cannot list " + folder.string() + ": " + failure.code().message());
            }
            Base::DebugUtils::Stop();
            return std::nullopt;
        }
    } catch (const IOException& failure) {
        // A file in it that the system cannot look at now may be one of them or not.
        if (!g_listingFailureTold.exchange(true)) {
            Host::LogWarning(std::string("Cannot list ") + folder.string() + ": " + failure.what());
        }
        return std::nullopt;
    }
    g_listingFailureTold = false;
    for (const Host::HeldFile& file : held) {
        const std::string name = folder / file.file.filename();
        std::erase(files, name);
        if (file.bytes) {
            files.push_back(name);
        }
    }
    std::ranges::sort(files);
    return files;
}

Downloaded Download(const std::string& url) {
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> request(curl_easy_init(), &curl_easy_cleanup);
    Downloaded result;
    curl_easy_setopt(request.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(request.get(), CURLOPT_PROTOCOLS_STR, "http,https,file");
    curl_easy_setopt(request.get(), CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(request.get(), CURLOPT_MAXREDIRS, 16L);
    curl_easy_setopt(request.get(), CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(request.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(request.get(), CURLOPT_TIMEOUT, kDownloadSeconds);
    curl_easy_setopt(request.get(), CURLOPT_WRITEFUNCTION, &AppendBody);
    curl_easy_setopt(request.get(), CURLOPT_WRITEDATA, &result.body);
    if (const CURLcode code = curl_easy_perform(request.get()); code != CURLE_OK) {
        result.error = curl_easy_strerror(code);
    }
    return result;
}

bool OpenPath(const std::string& url) {
    return Download(url).error.empty();
}

Bytes ReadBytes(const std::string& url) {
    return ToBytes(ReadUrl(url));
}

std::string ReadText(const std::string& url) {
    std::u16string text = Support::ToUtf16(ReadUrl(url));
    text.erase(text.find_last_not_of(kZeroWidthSpaces) + 1);
    text.erase(0, text.find_first_not_of(kZeroWidthSpaces));
    return Support::ToUtf8(text);
}

Bytes ReadAllBytes(const std::string& path) {
    return ToBytes(Read(path));
}

std::string ReadAllText(const std::string& path) {
    return IsUrl(path) ? ReadText(path) : Decode(ReadLocal(path));
}

void CreateFile(const std::string& path, bool overwrite) {
    CheckLocalPath(path);
    if (!overwrite && ExistsFile(path)) {
        throw IOException("File already exists.");
    }
    WriteAllText(path, {});
}

void WriteAllBytes(const std::string& path, std::span<const std::uint8_t> bytes) {
    WriteAllText(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

void WriteAllText(const std::string& path, std::string_view text) {
    CheckWritablePath(path);
    SettleHeld(path);
    Support::WriteFileAtomically(path, text);
}

bool CopyFile(const std::string& from, const std::string& to, bool overwrite) {
    if (!overwrite && ExistsFile(to)) {
        return false;
    }
    CheckWritablePath(to);
    WriteAllText(to, Read(from));
    return true;
}

void CreateDirectory(const std::string& path) {
    CheckLocalPath(path);
    Support::CreateOwnFolders(path);
}

bool DeleteFile(const std::string& path) {
    if (IsUrl(path)) {
        return false;
    }
    SettleHeld(path);
    Support::RequireHeldFolderInPlace(path);
    return ExistsFile(path) && Support::RemoveFile(path);
}

bool DeleteDirectory(const std::string& path) {
    if (IsUrl(path)) {
        return false;
    }
    Support::RequireHeldFolderInPlace(path);
    return ExistsDirectory(path) && Support::RemoveFolder(path);
}

void HandOnWrite(const std::string& path, std::string bytes, Handed handed) {
    CheckLocalPath(path);
    // As a write made at once refuses it; the writer would replace the file whole, whatever its rights.
    CheckWritablePath(path);
    if (!HandsOn()) {
        WriteAllText(path, bytes);
        if (handed) {
            handed({});
        }
        return;
    }
    Host::GetSavedFileWriter().Write(path, std::move(bytes), Hearing(path, std::move(handed)));
}

void HandOnRemoval(const std::string& path, Handed handed) {
    CheckLocalPath(path);
    if (!HandsOn()) {
        DeleteFile(path);
        if (handed) {
            handed({});
        }
        return;
    }
    Host::GetSavedFileWriter().Remove(path, Hearing(path, std::move(handed)));
}

bool HoldsAnyIn(const std::string& folder) {
    return HandsOn() && Host::GetSavedFileWriter().HoldsAnyIn(folder);
}

Support::FileRead TryReadFile(const std::string& path, std::uintmax_t largest) {
    std::optional<Host::HeldFile> held = Held(path);
    if (!held) {
        return Support::TryReadFile(path, largest);
    }
    if (!held->bytes) {
        return {};
    }
    if (held->bytes->size() > largest) {
        return {.outcome = Support::FileRead::Outcome::Damaged,
                .reason = "Cannot read " + path + ": it holds " + std::to_string(held->bytes->size()) +
                          " bytes, more than the " + std::to_string(largest) + " that it can hold"};
    }
    return {.outcome = Support::FileRead::Outcome::Bytes, .bytes = std::move(*held->bytes)};
}

std::optional<std::string> ReadFile(const std::string& path, std::uintmax_t largest) {
    Support::FileRead read = TryReadFile(path, largest);
    switch (read.outcome) {
    case Support::FileRead::Outcome::Bytes: return std::move(read.bytes);
    case Support::FileRead::Outcome::Missing: return std::nullopt;
    case Support::FileRead::Outcome::Damaged:
    case Support::FileRead::Outcome::Failed: break;
    }
    throw IOException(read.reason, read.error);
}

} // namespace Orvane::IO::FileUtils
