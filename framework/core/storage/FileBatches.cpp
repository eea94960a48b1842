/*
 * Turns one source path into a list of files and then copies or compares them in bulk, or rewrites
 * text and names by regular expressions. Find settles what the source means and returns the files
 * with the folder searched; CounterpartOf swaps that folder for another, and an optional filter
 * decides on each pair. Renaming walks the tree itself, since paths change under it. Nothing is
 * rolled back: when a step throws, files already handled stay changed.
 */
#include "framework/core/storage/FileBatches.h"

#include "support/Files.h"
#include "support/Text.h"

#include <algorithm>
#include <filesystem>
#include <regex>

namespace Orvane::IO::FileUtils {
namespace {

namespace fs = std::filesystem;
using Utils::StringMap;
using Utils::StringUtils::WildcardDeep;

// Links to folders are left out, so a link back to a parent cannot make the recursion endless. The
// list is complete before it is used, which lets RenameBelow rename folders while going through
// it.
std::vector<std::string> SubfoldersOf(const std::string& folder) {
    std::vector<std::string> subfolders;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_directory() && !entry.is_symlink()) {
            subfolders.push_back(entry.path());
        }
    }
    std::ranges::sort(subfolders);
    return subfolders;
}

/// The paths start with the folder as it is given.
std::vector<std::string> MatchingFilesOf(const std::string& folder, std::string_view pattern) {
    const auto files = GetFilesInDirectory(folder);
    // A folder that cannot be listed must not pass for an empty one, or a comparison would miss
    // its files.
    if (!files) {
        throw Support::IOException("Cannot list " + folder);
    }
    std::vector<std::string> matching;
    for (const fs::path file : *files) {
        if (GlobMatch(pattern, file.filename().string())) {
            // GetFilesInDirectory answers with absolute paths. Each is rebuilt on the folder as
            // given, or the prefix test in CounterpartOf would fail for a relative source.
            matching.push_back(folder / file.filename());
        }
    }
    return matching;
}

void Search(const std::string& folder, std::string_view pattern, bool deep, std::vector<std::string>& files) {
    std::ranges::copy(MatchingFilesOf(folder, pattern), std::back_inserter(files));
    if (deep) {
        for (const std::string& subfolder : SubfoldersOf(folder)) {
            Search(subfolder, pattern, deep, files);
        }
    }
}

std::string PatternOf(const std::string& source, std::string_view fallback) {
    const std::size_t start = GetWildcardBasePath(source).size() + 1;
    return start < source.size() ? source.substr(start) : std::string(fallback);
}

/// Where a found file lies when its base is replaced by another folder.
std::string CounterpartOf(const std::string& file, const FoundFiles& found, const std::string& other) {
    // With the base "img/", the file "img/ui/a.png" leaves "ui/a.png" to be joined to the other
    // folder. A single file has no base, so the other path is itself the counterpart.
    return found.base && file.starts_with(*found.base) ? Combine(other, file.substr(found.base->size())) : other;
}

bool Keeps(const OperationFilter& filter, const std::string& source, const std::string& destination) {
    return filter ? filter(source, destination) : !CompareFiles(source, destination);
}

StringMap CompareFound(const FoundFiles& found, const std::string& destination, const OperationFilter& filter) {
    StringMap pairs;
    for (const std::string& file : found.files) {
        if (const std::string counterpart = CounterpartOf(file, found, destination); Keeps(filter, file, counterpart)) {
            pairs.Set(file, counterpart);
        }
    }
    return pairs;
}

class Replacer {
public:
    explicit Replacer(const StringMap& replacements) {
        for (const auto& [expression, replacement] : replacements) {
            // A malformed expression throws std::regex_error here, before either caller has
            // changed a file.
            m_rules.emplace_back(std::regex(expression), replacement);
        }
    }

    [[nodiscard]] std::string Apply(std::string text) const {
        for (const auto& [expression, replacement] : m_rules) {
            // Each rule works on what the one before it left: with "a" to "b" and then "b" to "c",
            // the text "a" ends as "c".
            text = std::regex_replace(text, expression, replacement);
        }
        return text;
    }

private:
    std::vector<std::pair<std::regex, std::string>> m_rules;
};

/// The entry's path afterwards, or nothing when the filter has refused.
std::optional<std::string> Rename(const fs::path& entry, const Replacer& replacer, const OperationFilter& filter) {
    const fs::path renamed = entry.parent_path() / replacer.Apply(entry.filename());
    // An unchanged name counts as success without asking the filter, so the walk still goes below
    // such a folder.
    if (renamed == entry) {
        return entry;
    }
    if (filter && !filter(entry, renamed)) {
        return std::nullopt;
    }
    if (fs::exists(renamed)) {
        throw Support::IOException("File already exists.");
    }
    // Below a held folder, through its handle, so that nothing is renamed in a folder that has taken its place.
    Support::Rename(entry, renamed);
    return renamed;
}

void RenameBelow(const std::string& folder, std::string_view pattern, const Replacer& replacer,
                 const OperationFilter& filter) {
    for (const std::string& file : MatchingFilesOf(folder, pattern)) {
        Rename(file, replacer, filter);
    }
    for (const std::string& subfolder : SubfoldersOf(folder)) {
        const bool matches = GlobMatch(pattern, fs::path(subfolder).filename().string());
        // A matching folder is renamed before its contents, and the walk goes on under the new
        // path. One that the filter refuses is skipped with everything below it, while one that
        // does not match is still entered.
        if (const auto next = matches ? Rename(subfolder, replacer, filter) : subfolder) {
            RenameBelow(*next, pattern, replacer, filter);
        }
    }
}

} // namespace

std::string GetWildcardBasePath(std::string_view path) {
    const std::string clean = CleanPath(path);
    if (!IsWildcard(clean)) {
        return clean;
    }
    // For "img/ui*" the first wildcard is at 6 and the last slash before it at 3, which gives
    // "img". With no slash before the wildcard the base is empty.
    const std::size_t slash = clean.rfind('/', clean.find_first_of("*?"));
    return slash != std::string::npos ? clean.substr(0, slash) : std::string();
}

FoundFiles Find(const std::string& source) {
    CheckLocalPath(source);
    // Existing files and folders are tried before wildcards, so a name that really contains "*" or
    // "?" is taken literally.
    if (ExistsFile(source)) {
        return {{source}, std::nullopt};
    }
    const bool whole = ExistsDirectory(source);
    const std::string base = whole ? source : GetWildcardBasePath(source);
    if (!ExistsDirectory(base)) {
        return {{}, base};
    }
    FoundFiles found{{}, CleanPath(base) + '/'};
    Search(*found.base, whole ? "*" : PatternOf(source, "*"), whole || Support::ContainsText(source, WildcardDeep),
           found.files);
    return found;
}

void Copy(const std::string& source, const std::string& destination, const OperationFilter& filter) {
    CheckLocalPath(destination);
    const FoundFiles found = Find(source);
    // The search has ended before the first copy, so a destination inside the source does not feed
    // its new files back into the loop.
    for (const std::string& file : found.files) {
        if (const std::string target = CounterpartOf(file, found, destination); !filter || filter(file, target)) {
            CopyFile(file, target, true);
        }
    }
}

bool CompareFiles(const std::string& path1, const std::string& path2) {
    CheckLocalPath(path1);
    CheckLocalPath(path2);
    if (!ExistsFile(path1) || !ExistsFile(path2)) {
        return ExistsFile(path1) == ExistsFile(path2);
    }
    return path1 == path2 || (FileSize(path1) == FileSize(path2) && ReadAllBytes(path1) == ReadAllBytes(path2));
}

StringMap CompareSource(const std::string& source, const std::string& destination, const OperationFilter& filter) {
    return CompareFound(Find(source), destination, filter);
}

StringMap Compare(const std::string& source, const std::string& destination, const OperationFilter& filter) {
    const FoundFiles ours = Find(source);
    StringMap pairs = CompareFound(ours, destination, filter);
    if (!ours.base) {
        return pairs;
    }
    const bool narrowed = ExistsDirectory(destination) && IsWildcard(source);
    const FoundFiles theirs = Find(narrowed ? Combine(destination, PatternOf(source, "?")) : destination);
    for (const std::string& file : theirs.files) {
        if (const std::string counterpart = CounterpartOf(file, theirs, *ours.base); Keeps(filter, counterpart, file)) {
            pairs.Set(counterpart, file);
        }
    }
    return pairs;
}

void ReplaceTextInFile(const std::string& path, const StringMap& replacements) {
    // The whole text is read and replaced before the write begins, and it is written even when no
    // expression matches. A byte order mark is dropped in reading and not put back.
    WriteAllText(path, Replacer(replacements).Apply(ReadAllText(path)));
}

void ReplaceFileNames(const std::string& path, std::string_view pattern, const StringMap& replacements,
                      const OperationFilter& filter) {
    CheckLocalPath(path);
    RenameBelow(path, pattern, Replacer(replacements), filter);
}

} // namespace Orvane::IO::FileUtils
