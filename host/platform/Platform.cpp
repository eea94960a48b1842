/*
 * Collects facts about the machine from Linux system files, the kernel and the environment, passes
 * work from other threads to the main one, and lets only http and https addresses on to `OpenUrl`.
 * A text that its system file lacks comes out empty or as a default. The three parts share no
 * state.
 */
#include "host/platform/Platform.h"

#include "host/Console.h"
#include "support/Numbers.h"
#include "support/Text.h"

#include <fmt/format.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <thread>

namespace Host {
namespace {

/// What follows the key in the first line of a system file that starts with it.
std::string ReadSetting(const char* file, std::string_view key = {}) {
    // A file that cannot be opened yields no line, so the result is empty, as for a missing key.
    std::ifstream stream(file);
    for (std::string line; std::getline(stream, line);) {
        // An empty key fits the first line, which then comes back whole but for its trimmed ends.
        if (line.starts_with(key)) {
            return std::string(Support::Trim(std::string_view(line).substr(key.size()), " \t:=\""));
        }
    }
    return {};
}

/// Such as "es_MX", from "es_MX.UTF-8".
std::string UserLocale() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            // Cuts the encoding, then the modifier: "de_DE.UTF-8" and "de_DE@euro" both give
            // "de_DE", and "C.UTF-8" gives "C", which the next line replaces.
            const std::string locale = Support::Split(Support::Split(value, '.').front(), '@').front();
            return locale == "C" || locale == "POSIX" ? "en_US" : locale;
        }
    }
    return "en_US";
}

} // namespace

SystemInfo SystemInfo::Query() {
    utsname kernel{};
    uname(&kernel);
    const std::vector<std::string> locale = Support::Split(UserLocale(), '_');
    const std::string model = ReadSetting("/sys/class/dmi/id/product_name");
    // The machine's id is confidential, so only a digest that is particular to this program leaves here.
    const std::size_t id = std::hash<std::string>()("orchard" + ReadSetting("/etc/machine-id") + kernel.nodename);
    // `graphicsDevice` and `maxTextureSize` are not asked for here and keep their defaults.
    return {
        .deviceModel = model.empty() ? "PC" : model,
        .deviceName = kernel.nodename,
        .deviceUniqueId = fmt::format("{:016x}", id),
        .operatingSystem =
            fmt::format("{} {} ({})", kernel.sysname, kernel.release, ReadSetting("/etc/os-release", "PRETTY_NAME")),
        .architecture = kernel.machine,
        .processorType = ReadSetting("/proc/cpuinfo", "model name"),
        .processorCount = static_cast<int>(std::max(std::thread::hardware_concurrency(), 1u)),
        .processorMegahertz =
            Support::Truncate(Support::Parse<float>(ReadSetting("/proc/cpuinfo", "cpu MHz")).value_or(0)),
        .memoryBytes = static_cast<std::uint64_t>(sysconf(_SC_PHYS_PAGES) * sysconf(_SC_PAGE_SIZE)),
        .language = locale.front(),
        .region = locale.size() > 1 ? locale[1] : "",
    };
}

void MainThreadQueue::Post(std::function<void()> work) {
    const std::lock_guard lock(m_mutex);
    m_work.push_back(std::move(work));
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> due;
    {
        const std::lock_guard lock(m_mutex);
        // Taking the whole batch lets the work run unlocked: work that posts more does not block
        // on the mutex, and what it posts runs at the next drain.
        due.swap(m_work);
    }
    for (const auto& work : due) {
        LogExceptions("posted work", work);
    }
}

bool Platform::OpenWebAddress(const std::string& url) const {
    // The scheme's case does not count; anything before "://" that is not http or https is refused.
    const std::string start = Support::ToLower(url.substr(0, 8));
    if (!start.starts_with("https://") && !start.starts_with("http://")) {
        LogWarning(fmt::format("Refused to open {:.200}: only web addresses are opened", url));
        return false;
    }
    // True means only that the address was handed to the subscribers of `UrlOpened`, not that a
    // page opened.
    OpenUrl(url);
    return true;
}

} // namespace Host
