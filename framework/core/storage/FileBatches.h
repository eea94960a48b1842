#pragma once

#include "framework/core/storage/FileUtils.h"
#include "framework/core/utils/StringUtils.h"

#include <functional>

// Operations on many files, for build tools. A source is a file, a folder with everything below it, or a path whose
// last step has wildcards, where "**" also searches the subfolders.
namespace Orvane::IO::FileUtils {

using OperationFilter = std::function<bool(const std::string& source, const std::string& destination)>;
using Utils::StringUtils::GlobMatch;
using Utils::StringUtils::IsWildcard;

struct FoundFiles {
    std::vector<std::string> files;
    /// The folder that was searched, with a final slash. None for a single file.
    std::optional<std::string> base;
};

/// The folder before the first wildcard, or the whole path when there is none.
[[nodiscard]] std::string GetWildcardBasePath(std::string_view path);
[[nodiscard]] FoundFiles Find(const std::string& source);

void Copy(const std::string& source, const std::string& destination, const OperationFilter& filter = {});

/// True when the two have the same bytes, or neither exists.
[[nodiscard]] bool CompareFiles(const std::string& path1, const std::string& path2);
/// Each file of the source with its counterpart, if the filter keeps the pair. Without a filter, if they differ.
[[nodiscard]] Utils::StringMap CompareSource(const std::string& source, const std::string& destination,
                                             const OperationFilter& filter = {});
/// The same, together with the files that only the destination has.
[[nodiscard]] Utils::StringMap Compare(const std::string& source, const std::string& destination,
                                       const OperationFilter& filter = {});

/// The keys of the replacements are regular expressions, which are applied in order.
void ReplaceTextInFile(const std::string& path, const Utils::StringMap& replacements);
/// Renames the files and folders below `path` whose names match the pattern. It never overwrites.
void ReplaceFileNames(const std::string& path, std::string_view pattern, const Utils::StringMap& replacements,
                      const OperationFilter& filter = {});

} // namespace Orvane::IO::FileUtils
