#include "host/sdl/Speakers.h"

#include "host/Console.h"
#include "host/Math.h"
#include "support/Numbers.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <future>
#include <limits>
#include <mutex>
#include <optional>

namespace Host::Sdl {

/// What one try to open or close the device came to. The thread that tries shares it with the player, who may stop
/// waiting for it.
struct Speakers::Attempt {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool opened = false;
    /// Set once the player no longer waits: the thread then closes whatever it opens itself.
    bool abandoned = false;
    std::string reason;
};

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr int kChannels = 24;
constexpr int kFadeMilliseconds = 600;
/// The music plays on a channel of its own, decoded once into the device's format: streaming it decoded and resampled
/// the file anew in every buffer, which cost the sound thread more than the rest of the game takes at rest.
constexpr int kMusicChannel = 0;
/// The tag of every other channel, which clips take: an idle music channel is never given to one.
constexpr int kClipGroup = 1;

int MixerVolume(float volume) {
    return Support::RoundToInt(Clamp01(volume) * MIX_MAX_VOLUME);
}

void IgnoreAlsa(const char*, int, const char*, int, const char*, ...) {}

/// ALSA, which SDL falls back on without a sound server, complains at length on standard error where there is no sound
/// card; SDL's reason says what matters in one line. SDL loads the library itself, and this is the same one.
void QuietenAlsa() {
    using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    static void* const alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (alsa == nullptr) {
        return;
    }
    if (auto* setHandler = reinterpret_cast<int (*)(ErrorHandler)>(dlsym(alsa, "snd_lib_error_set_handler"))) {
        setHandler(IgnoreAlsa);
    }
}

void CloseMixer() {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

/// SDL picks its sound driver as its sound starts, so each try starts it anew and finds a sound server that has come
/// since the last. SDL's reason when it fails.
std::optional<std::string> OpenMixer() {
    QuietenAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return SDL_GetError();
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        std::string reason = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return reason;
    }
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(kMusicChannel + 1);
    Mix_GroupChannels(kMusicChannel + 1, kChannels - 1, kClipGroup);
    return std::nullopt;
}

void Finish(Speakers::Attempt& attempt, std::optional<std::string> failure) {
    const std::lock_guard lock(attempt.mutex);
    if (attempt.abandoned) {
        if (!failure) {
            CloseMixer();
        }
        attempt.done = true;
        attempt.finished.notify_all();
        return;
    }
    attempt.done = true;
    attempt.opened = !failure;
    attempt.reason = failure.value_or("");
    attempt.finished.notify_all();
}

/// Tells whoever waits for the closing that it is over. One that was left to the system has closed what it had, and
/// nothing more: the mixer may be another attempt's by now.
void Closed(Speakers::Attempt& attempt) {
    const std::lock_guard lock(attempt.mutex);
    attempt.done = true;
    attempt.finished.notify_all();
}

using StopFlag = std::shared_ptr<const std::atomic<bool>>;

/// How often a read that waits for bytes looks whether it is to stop.
constexpr int kMillisecondsToNoticeAStop = 10;

/// A file that reads as though it ended once it is told to stop, which leaves a decoder nothing more to do. It is read
/// a buffer at a time with the system's own calls, each of which takes what has come: a decoder that asks for more
/// than a slow source has given, as a pipe or a slow disk gives it, notices the stop within a few milliseconds rather
/// than once all it asked for has come.
class StoppableFile {
public:
    StoppableFile(int descriptor, StopFlag stop) : m_descriptor(descriptor), m_stop(std::move(stop)) {}
    StoppableFile(const StoppableFile&) = delete;
    StoppableFile& operator=(const StoppableFile&) = delete;
    ~StoppableFile() { close(m_descriptor); }

    /// Whole objects, as `fread` counts them.
    std::size_t Read(void* to, std::size_t size, std::size_t count) {
        if (size == 0 || count == 0) {
            return 0;
        }
        const std::size_t wanted = size * std::min(count, std::numeric_limits<std::size_t>::max() / size);
        auto* bytes = static_cast<char*>(to);
        std::size_t got = 0;
        while (got < wanted && (m_at < m_end || Fill())) {
            const std::size_t taken = std::min(wanted - got, m_end - m_at);
            std::memcpy(bytes + got, m_buffer.data() + m_at, taken);
            m_at += taken;
            got += taken;
        }
        return got / size;
    }

    Sint64 Seek(Sint64 offset, int whence) {
        const int from = whence == RW_SEEK_SET ? SEEK_SET : whence == RW_SEEK_CUR ? SEEK_CUR : SEEK_END;
        // The bytes buffered and not yet read are still ahead of the reader.
        const auto ahead = static_cast<Sint64>(m_end - m_at);
        const off_t moved = lseek(m_descriptor, from == SEEK_CUR ? offset - ahead : offset, from);
        if (moved < 0) {
            return SDL_SetError("Cannot seek in the track: %s", std::strerror(errno));
        }
        m_at = m_end = 0;
        return moved;
    }

    /// -1 for what has no size known ahead, as a pipe.
    [[nodiscard]] Sint64 Size() const {
        struct stat status{};
        return fstat(m_descriptor, &status) == 0 && S_ISREG(status.st_mode) ? status.st_size : -1;
    }

private:
    /// Whether bytes have come; false at the end of the file, on a failure, or once told to stop.
    bool Fill() {
        m_at = m_end = 0;
        while (!m_stop->load()) {
            pollfd ready{.fd = m_descriptor, .events = POLLIN, .revents = 0};
            const int polled = poll(&ready, 1, kMillisecondsToNoticeAStop);
            if (polled < 0 && errno != EINTR) {
                return false;
            }
            if (polled <= 0) {
                continue;
            }
            const ssize_t read = ::read(m_descriptor, m_buffer.data(), m_buffer.size());
            if (read > 0) {
                m_end = static_cast<std::size_t>(read);
                return true;
            }
            if (read == 0 || (errno != EINTR && errno != EAGAIN)) {
                return false;
            }
        }
        return false;
    }

    int m_descriptor;
    StopFlag m_stop;
    std::array<char, 16 * 1024> m_buffer{};
    std::size_t m_at = 0;
    std::size_t m_end = 0;
};

StoppableFile& Of(SDL_RWops* context) {
    return *static_cast<StoppableFile*>(context->hidden.unknown.data1);
}

/// The file open for reading through SDL, or null with SDL's error. Opening it may wait, as for a pipe that nobody
/// writes to yet: that is the closing's to leave behind.
SDL_RWops* OpenStoppable(const std::filesystem::path& path, StopFlag stop) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        SDL_SetError("Cannot open %s: %s", path.c_str(), std::strerror(errno));
        return nullptr;
    }
    SDL_RWops* stoppable = SDL_AllocRW();
    if (stoppable == nullptr) {
        close(descriptor);
        return nullptr;
    }
    stoppable->type = SDL_RWOPS_UNKNOWN;
    stoppable->hidden.unknown.data1 = new StoppableFile(descriptor, std::move(stop));
    stoppable->size = [](SDL_RWops* context) { return Of(context).Size(); };
    stoppable->seek = [](SDL_RWops* context, Sint64 offset, int whence) { return Of(context).Seek(offset, whence); };
    stoppable->read = [](SDL_RWops* context, void* to, std::size_t size, std::size_t count) {
        return Of(context).Read(to, size, count);
    };
    stoppable->write = [](SDL_RWops*, const void*, std::size_t, std::size_t) -> std::size_t { return 0; };
    stoppable->close = [](SDL_RWops* context) {
        delete &Of(context);
        SDL_FreeRW(context);
        return 0;
    };
    return stoppable;
}

/// Decodes the whole track into the device's format, which takes longer than a frame may, unless it is stopped.
Handle<Mix_Chunk, Mix_FreeChunk> Decode(const std::filesystem::path& file, StopFlag stop) {
    Handle<Mix_Chunk, Mix_FreeChunk> track;
    if (SDL_RWops* source = OpenStoppable(file, std::move(stop))) {
        track.reset(Mix_LoadWAV_RW(source, /*freesrc=*/1));
    }
    SDL_TLSCleanup();
    return track;
}

} // namespace

/// A track being decoded whole into the device's format, on a thread of its own. It reads the device's format, so the
/// device closes only once it is over. Letting it go stops it as it reads on, and waits for that: a decode under way
/// ends within a few of its reads, not at the end of the track, on however busy a machine.
class Speakers::Decoding {
public:
    explicit Decoding(std::filesystem::path file)
        : m_file(std::move(file)), m_track(std::async(std::launch::async, Decode, m_file, m_stop)) {}
    Decoding(const Decoding&) = delete;
    Decoding& operator=(const Decoding&) = delete;
    ~Decoding() {
        m_stop->store(true);
        // The future's end waits for the thread.
    }

    [[nodiscard]] const std::filesystem::path& File() const { return m_file; }
    [[nodiscard]] bool IsDone() const { return m_track.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }
    /// Once it is done.
    Handle<Mix_Chunk, Mix_FreeChunk> Take() { return m_track.get(); }

private:
    std::filesystem::path m_file;
    std::shared_ptr<std::atomic<bool>> m_stop = std::make_shared<std::atomic<bool>>(false);
    std::future<Handle<Mix_Chunk, Mix_FreeChunk>> m_track;
};

namespace {

void Open(const std::shared_ptr<Speakers::Attempt>& attempt, bool closeFirst,
          std::unique_ptr<Speakers::Decoding> decoding) {
    if (closeFirst) {
        // A track being decoded reads the lost device's format: it is stopped, and waited for, before that closes.
        decoding.reset();
        CloseMixer();
    }
    Finish(*attempt, OpenMixer());
    // SDL keeps an error text for each thread that it met, which only this frees on a thread that SDL did not start.
    SDL_TLSCleanup();
}

/// Waits for the thread's attempt for at most the time given. False, with the thread left to itself, when it is not
/// done by then.
bool AwaitOrLeave(Speakers::Attempt& attempt, std::thread& thread, std::chrono::milliseconds limit) {
    std::unique_lock lock(attempt.mutex);
    if (!attempt.finished.wait_for(lock, limit, [&] { return attempt.done; })) {
        attempt.abandoned = true;
        lock.unlock();
        thread.detach();
        return false;
    }
    lock.unlock();
    thread.join();
    return true;
}

/// As the lines that tell of a device say it: "2", "0.25".
double Seconds(std::chrono::milliseconds time) {
    return std::chrono::duration<double>(time).count();
}

} // namespace

Speakers::Speakers() : Speakers(Patience{}) {}

Speakers::Speakers(Patience patience) : m_patience(patience) {
    StartOpening(/*closeFirst=*/false);
}

Speakers::~Speakers() {
    Close();
}

void Speakers::Close() {
    const State state = std::exchange(m_state, State::Closed);
    if (state == State::Opening) {
        if (!AwaitOrLeave(*m_attempt, m_thread, m_patience.toClose)) {
            m_leftToTheSystem = true;
            m_left = m_attempt;
            LogWarning("The sound device is still opening at the end; it is left to the system");
            return;
        }
        if (!m_attempt->opened) {
            return;
        }
    } else if (state != State::Open) {
        return;
    }
    // Even halting a channel waits for the device, so all of it is done on the thread that may be left behind; so is
    // stopping a track being decoded, which reads the device's format and is let go before the device closes.
    auto closing = std::make_shared<Attempt>();
    std::thread thread(
        [closing, clips = std::move(m_clips), music = std::move(m_music), decoding = std::move(m_decoding)]() mutable {
            decoding.reset();
            Mix_HaltChannel(-1);
            clips.clear();
            music.reset();
            CloseMixer();
            Closed(*closing);
            SDL_TLSCleanup();
        });
    if (!AwaitOrLeave(*closing, thread, m_patience.toClose)) {
        m_leftToTheSystem = true;
        m_left = closing;
        LogWarning(fmt::format("The sound device did not close within {} seconds; it is left to the system",
                               Seconds(m_patience.toClose)));
    }
}

bool Speakers::AwaitWhatWasLeft(std::chrono::milliseconds limit) {
    if (m_left == nullptr) {
        return true;
    }
    std::unique_lock lock(m_left->mutex);
    return m_left->finished.wait_for(lock, limit, [this] { return m_left->done; });
}

void Speakers::PlayClip(const std::filesystem::path& file, float volume) {
    if (m_state != State::Open) {
        return;
    }
    const auto [entry, isNew] = m_clips.try_emplace(file);
    if (isNew) {
        entry->second.reset(Mix_LoadWAV(file.c_str()));
    }
    if (const int channel = Mix_GroupAvailable(kClipGroup); channel >= 0 && entry->second) {
        Mix_Volume(channel, MixerVolume(volume));
        Mix_PlayChannel(channel, entry->second.get(), 0);
    }
}

void Speakers::PlayMusic(const std::filesystem::path& file) {
    m_musicFile = file;
    if (m_state == State::Open) {
        StartMusic();
    }
}

void Speakers::SetMusicVolume(float volume) {
    m_musicVolume = volume;
    m_musicVolumeApplied = false;
    if (m_state == State::Open) {
        ApplyMusicVolume();
    }
}

void Speakers::ApplyMusicVolume() {
    // A fade sets the channel's volume as it goes and at its end puts back the one it started from, so a change
    // during it waits for the end.
    if (Mix_FadingChannel(kMusicChannel) == MIX_NO_FADING) {
        Mix_Volume(kMusicChannel, MixerVolume(m_musicVolume));
        m_musicVolumeApplied = true;
    }
}

std::chrono::milliseconds Speakers::WaitAfter(int failures, const Patience& patience) {
    std::chrono::milliseconds wait = patience.betweenTries;
    for (int failure = 1; failure < failures && wait < patience.longestBetweenTries; ++failure) {
        wait *= 2;
    }
    return std::min(wait, patience.longestBetweenTries);
}

void Speakers::Update() {
    if (m_state == State::Open) {
        TakeMusic();
        if (!m_musicVolumeApplied) {
            ApplyMusicVolume();
        }
    } else if (m_state == State::Opening) {
        TakeAttempt();
    } else if (m_state == State::Waiting && SteadyClock::now() - m_startedAt >= WaitAfter(m_failures, m_patience)) {
        StartOpening(/*closeFirst=*/false);
    }
}

void Speakers::OnDeviceRemoved() {
    // SDL tells only of devices that are open, and the game opens no other. While a try is under way, the device it
    // has just opened may be lost before the try is taken; SDL tells of that once, so it is kept for then.
    if (m_state == State::Opening) {
        m_lostWhileOpening = true;
        return;
    }
    if (m_state != State::Open) {
        return;
    }
    Mix_HaltChannel(-1);
    m_clips.clear();
    m_music.reset();
    m_failureTold = true;
    m_failures = 0;
    LogWarning("The sound device has been lost; the game opens it again when it can");
    StartOpening(/*closeFirst=*/true);
}

void Speakers::StartOpening(bool closeFirst) {
    m_attempt = std::make_shared<Attempt>();
    m_lostWhileOpening = false;
    m_startedAt = SteadyClock::now();
    m_state = State::Opening;
    m_thread = std::thread(Open, m_attempt, closeFirst, std::move(m_decoding));
}

void Speakers::TakeAttempt() {
    {
        const std::lock_guard lock(m_attempt->mutex);
        if (!m_attempt->done) {
            if (SteadyClock::now() - m_startedAt < m_patience.toOpen) {
                return;
            }
            m_attempt->abandoned = true;
        }
    }
    if (m_attempt->abandoned) {
        m_thread.detach();
        m_state = State::GivenUp;
        m_leftToTheSystem = true;
        LogWarning(fmt::format("The sound device did not open within {} seconds, so the game is silent for this run",
                               Seconds(m_patience.toOpen)));
        return;
    }
    m_thread.join();
    if (!m_attempt->opened) {
        ++m_failures;
        if (!std::exchange(m_failureTold, true)) {
            LogWarning(fmt::format("No sound: {}; the game tries again in {} seconds, and less often after each "
                                   "failure, at least once every {} seconds",
                                   m_attempt->reason, Seconds(m_patience.betweenTries),
                                   Seconds(m_patience.longestBetweenTries)));
        }
        m_state = State::Waiting;
        m_startedAt = SteadyClock::now();
        return;
    }
    m_state = State::Open;
    m_failures = 0;
    if (std::exchange(m_failureTold, false)) {
        LogInfo("The sound device is open now");
    }
    if (m_lostWhileOpening) {
        OnDeviceRemoved();
        return;
    }
    StartMusic();
}

void Speakers::StartMusic() {
    // The track that played is let go first, so that two decoded tracks are never held at once. Halting its channel
    // also ends a fade that is under way, which freeing the track alone would leave.
    Mix_HaltChannel(kMusicChannel);
    m_music.reset();
    // A track still being decoded is let go once it is done, and the one asked for last is decoded then.
    if (m_decoding == nullptr && !m_musicFile.empty()) {
        m_decoding = std::make_unique<Decoding>(m_musicFile);
    }
}

void Speakers::TakeMusic() {
    if (m_decoding == nullptr || !m_decoding->IsDone()) {
        return;
    }
    Handle<Mix_Chunk, Mix_FreeChunk> music = m_decoding->Take();
    const bool asked = m_decoding->File() == m_musicFile;
    m_decoding.reset();
    if (!asked) {
        // Another track was asked for meanwhile.
        music.reset();
        StartMusic();
        return;
    }
    m_music = std::move(music);
    Mix_Volume(kMusicChannel, MixerVolume(m_musicVolume));
    m_musicVolumeApplied = true;
    if (m_music) {
        Mix_FadeInChannel(kMusicChannel, m_music.get(), -1, kFadeMilliseconds);
    }
}

} // namespace Host::Sdl
