#pragma once

#include "support/Event.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Host {

class IBridge;

enum class PlatformKind { Linux, Android, IOS, Editor };
enum class Reachability { NotReachable, CarrierDataNetwork, LocalAreaNetwork };

/// Facts about the machine.
struct SystemInfo {
    std::string deviceModel;
    std::string deviceName;
    std::string deviceUniqueId;
    std::string operatingSystem;
    std::string architecture;
    std::string processorType;
    int processorCount = 1;
    int processorMegahertz = 0;
    std::uint64_t memoryBytes = 0;
    std::string graphicsDevice;
    int maxTextureSize = 0;
    /// Such as "en" and "US".
    std::string language;
    std::string region;

    [[nodiscard]] static SystemInfo Query();
};

/// Hands work from any thread to the main one, which runs it at the start of the next frame.
class MainThreadQueue {
public:
    void Post(std::function<void()> work);
    void Drain();

private:
    std::mutex m_mutex;
    std::vector<std::function<void()>> m_work;
};

/// What the program runs on. The members are plain so that a test can make it any platform.
struct Platform {
    PlatformKind kind = PlatformKind::Linux;
    bool isDebugBuild = false;
    std::string productName = "Orchard Tales";
    std::string identifier = "games.orchardtales";
    std::string version = "1.0.0";
    SystemInfo system;
    Reachability reachability = Reachability::LocalAreaNetwork;

    /// The first content folder. Packaged files are found with `Resources::FindFile`, which knows all of them.
    std::filesystem::path dataPath;
    std::filesystem::path persistentDataPath;
    std::filesystem::path temporaryCachePath;

    /// The way into a phone's own runtime; null elsewhere.
    std::shared_ptr<IBridge> bridge;
    /// Shared, so that a thread may still post after the runtime has gone.
    std::shared_ptr<MainThreadQueue> mainThread = std::make_shared<MainThreadQueue>();

    /// Raised by `OpenUrl`; the back end hands the link to the system.
    Support::Event<const std::string&> UrlOpened;
    Support::Event<> LowMemory;
    /// Set it to end the program after this frame.
    bool quitRequested = false;
    /// Why the program cannot go on: its last line, after which it ends with status 1. Empty for an ordinary end.
    std::string failure;
    /// Set, with `quitRequested`, once memory or a thread that the game asked for could not be had, on any of its
    /// threads (`EndForWantOfMemory`): the program ends as a failure that says so. A flag, since the line itself may
    /// not be had until the ending has let go of the scene.
    bool outOfMemory = false;
    /// Called while the ending waits for the saves, with the names of the files that it waits for (none while only
    /// copies follow), and once more with those that could not be saved, `lost`, when its time is over, so that the
    /// window goes on drawing and tells it. Null where nothing shows it.
    std::function<void(const std::string& files, bool lost)> whileSaving;
    /// While set, a content error that reaches the log ends the program, with the error as its failure. So it is while
    /// the game starts, since nothing that the player does then can mend the content, and a retry would only fail
    /// again.
    bool contentErrorsEnd = false;

    void OpenUrl(const std::string& url) const { UrlOpened.Raise(url); }
    /// Opens an address that came from outside, such as from the server, only when it is a web page's: the system's
    /// opener would start a program or show a local file for any other. Refuses it with a warning, and answers
    /// whether it was opened.
    bool OpenWebAddress(const std::string& url) const;
};

[[nodiscard]] Platform& GetPlatform();

} // namespace Host
