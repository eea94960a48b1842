#include "host/sdl/Rasteriser.h"

#include "host/Console.h"
#include "host/platform/MemoryReserve.h"
#include "host/render/DrawList.h"
#include "host/render/PicturesAhead.h"
#include "host/render/Sprite.h"
#include "host/sdl/Painter.h"
#include "host/sdl/SdlAllocator.h"
#include "support/Files.h"
#include "tests/fixtures/support/AddressSpace.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <fstream>
#include <functional>
#include <span>
#include <thread>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define MATCH3_LEAKS_CHECKED
#endif
#endif

namespace Host::Sdl {
namespace {

std::string Art(const std::string& name) {
    return Support::ReadFile(std::filesystem::path(MATCH3_SOURCE_DIR) / "content/Art" / (name + ".svg")).value();
}

std::span<const std::uint8_t> Bytes(const SDL_Surface& surface) {
    return {static_cast<const std::uint8_t*>(surface.pixels), static_cast<std::size_t>(surface.h * surface.pitch)};
}

bool SamePixels(const SDL_Surface& one, const SDL_Surface& other) {
    return one.w == other.w && one.h == other.h && one.pitch == other.pitch &&
           std::ranges::equal(Bytes(one), Bytes(other));
}

/// SDL's allocator as on a system that has no more memory for a moment: while counting, the nth allocation fails, and
/// the `failures - 1` after it.
struct NthAllocationFails {
    static inline SDL_malloc_func malloc = nullptr;
    static inline SDL_calloc_func calloc = nullptr;
    static inline SDL_realloc_func realloc = nullptr;
    static inline SDL_free_func free = nullptr;
    static inline bool counting = false;
    static inline int count = 0;
    static inline int nth = 0;
    static inline int failures = 1;

    static bool Fails() { return counting && ++count >= nth && count < nth + failures; }

    /// Counts the allocations for as long as it lives.
    struct Counting {
        Counting() { counting = true; }
        Counting(const Counting&) = delete;
        Counting& operator=(const Counting&) = delete;
        ~Counting() { counting = false; }
    };

    static bool Install() {
        SDL_GetMemoryFunctions(&malloc, &calloc, &realloc, &free);
        SDL_SetMemoryFunctions(
            [](std::size_t size) { return Fails() ? nullptr : malloc(size); },
            [](std::size_t count, std::size_t size) { return Fails() ? nullptr : calloc(count, size); },
            [](void* old, std::size_t size) { return Fails() ? nullptr : realloc(old, size); },
            [](void* memory) { free(memory); });
        return true;
    }
};

/// Before any test, so that what the game puts over SDL's allocator, as each window does, comes over this one.
const bool kUnderneath = NthAllocationFails::Install();

/// How a run of `RunWithNthAllocationFailing` went.
struct FailedRun {
    /// The allocations that the call made; none when the child did not end by itself.
    int allocations = 0;
    bool made = false;
    bool told = false;
    /// How the child ended, as `waitpid` gives it.
    int status = 0;
};

/// In a child process, since what the game puts over SDL's allocator stays for the rest of the process: the call, with
/// the nth allocation through SDL that it counts failing (none for 0). The call says whether it made its picture.
template <class Call>
FailedRun RunWithNthAllocationFailing(int nth, Call call) {
    std::array<int, 2> pipe{};
    if (::pipe(pipe.data()) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        ::close(pipe[0]);
        KeepSdlOnTheMemoryReserve();
        NthAllocationFails::nth = nth;
        const bool made = call();
        const std::array<int, 3> result{NthAllocationFails::count, made ? 1 : 0, MemoryReserveWhole() ? 0 : 1};
        const bool written = ::write(pipe[1], result.data(), sizeof result) == sizeof result;
        _exit(written ? 0 : 1);
    }
    ::close(pipe[1]);
    std::array<int, 3> result{};
    const bool read = ::read(pipe[0], result.data(), sizeof result) == sizeof result;
    ::close(pipe[0]);
    FailedRun run;
    waitpid(child, &run.status, 0);
    if (read) {
        run = {result[0], result[1] != 0, result[2] != 0, run.status};
    }
    return run;
}

/// Reads as "a signal 11" or "status 1" in a row's message.
std::string Ending(int status) {
    return WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                               : "status " + std::to_string(WEXITSTATUS(status));
}

TEST(RasteriserTest, WorkersMakeThePixelsThatTheCallingThreadMakes) {
    const std::pair<std::string, Vector2Int> pictures[] = {
        {"Backgrounds/Loading", {720, 960}}, {"Map/Orchard", {540, 960}},   {"Map/PondMeadow", {540, 960}},
        {"Backgrounds/Easy", {360, 480}},    {"UI/PopupFrame", {256, 256}}, {"Pieces/Red", {64, 64}},
    };
    Rasteriser rasteriser(3);
    std::vector<std::shared_ptr<Rasteriser::Job>> jobs;
    for (const auto& [name, size] : pictures) {
        jobs.push_back(rasteriser.Start(Art(name), size));
    }
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        const auto& [name, size] = pictures[i];
        while (!jobs[i]->IsDone()) {
            std::this_thread::yield();
        }
        const RasterPixels made = jobs[i]->Take();
        const RasterPixels here = RasteriseSvg(Art(name), size);
        ASSERT_TRUE(made.surface && here.surface) << name;
        EXPECT_EQ(Vector2Int(made.surface->w, made.surface->h), size) << name;
        EXPECT_TRUE(SamePixels(*made.surface, *here.surface)) << name;
        EXPECT_EQ(made.opaque, here.opaque) << name;
    }
    EXPECT_TRUE(RasteriseSvg(Art("Backgrounds/Loading"), {72, 96}).opaque);
    EXPECT_FALSE(RasteriseSvg(Art("Pieces/Red"), {64, 64}).opaque);
    {
#ifdef MATCH3_LEAKS_CHECKED
        // SDL_image's reader keeps a few bytes of a document that it cannot read, which are not ours to free.
        const __lsan::ScopedDisabler library;
#endif
        EXPECT_FALSE(RasteriseSvg("<svg width='10' height='1", {10, 10}).surface);
    }
}

// The workers start one by one; one that the system cannot give, as under a limit on the address space, fails the
// start as want of a thread does, and those that started before it end with it rather than ending the program.
TEST(RasteriserTest, AWorkerThatTheSystemCannotGiveFailsTheStartAndEndsThoseBeforeIt) {
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    GTEST_SKIP() << "a sanitizer maps memory of its own for each thread";
#endif
#endif
    pthread_attr_t defaults;
    ASSERT_EQ(pthread_getattr_default_np(&defaults), 0);
    std::size_t stack = 0;
    ASSERT_EQ(pthread_attr_getstacksize(&defaults, &stack), 0);
    pthread_attr_destroy(&defaults);
    const pid_t child = fork();
    if (child == 0) {
        const std::size_t mapped = Testing::MappedBytes();
        // Stacks larger than those of the workers of earlier tests, which the system keeps for threads to come, and
        // room for one of them, not for two.
        pthread_attr_t larger;
        pthread_attr_init(&larger);
        pthread_attr_setstacksize(&larger, stack * 2);
        const rlimit limit{mapped + stack * 3, RLIM_INFINITY};
        if (mapped == 0 || pthread_setattr_default_np(&larger) != 0 || setrlimit(RLIMIT_AS, &limit) != 0) {
            _exit(4);
        }
        try {
            const Rasteriser rasteriser(3);
            _exit(2);
        } catch (const std::system_error& failure) {
            _exit(IsWantOfMemory(failure) ? 0 : 3);
        }
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << Ending(status) << " (2: every worker started, 3: another failure, 4: no limit could be set)";
}

// Once memory has run short elsewhere, a worker's call into SDL still returns what is no want of memory of its own: a
// block resized to nothing, which frees it and gives nothing back, and a failed block too large for a piece of the
// reserve, which its caller checks. Only a block that even the reserve could not give leaves the worker waiting for the
// end, rather than have SDL write to it.
TEST(RasteriserTest, AWorkerWaitsForTheEndOnlyForABlockThatEvenTheReserveCouldNotGive) {
    struct Case {
        std::string_view way;
        int nth;
        int failures;
        std::function<void*()> allocate;
        bool waits;
    };
    const Case cases[] = {
        {"a block resized to nothing", 0, 1, [] { return SDL_realloc(SDL_malloc(16), 0); }, false},
        {"a failed block larger than a piece", 1, 1, [] { return SDL_malloc(std::size_t{3} << 20); }, false},
        {"a block that failed with a piece given back", 1, 2, [] { return SDL_malloc(64); }, true},
    };
    for (const Case& row : cases) {
        const FailedRun run = RunWithNthAllocationFailing(row.nth, [&] {
            NthAllocationFails::failures = row.failures;
            TellLackedMemory();
            std::atomic<ThreadState> state{ThreadState::Running};
            std::thread worker([&] {
                WaitWhenMemoryRunsOut(state);
                {
                    const NthAllocationFails::Counting counting;
                    static_cast<void>(row.allocate());
                }
                state.store(ThreadState::Ended);
                state.notify_all();
            });
            state.wait(ThreadState::Running);
            const bool waited = state.load() == ThreadState::Waiting;
            if (waited) {
                // It touches nothing of this call's again, and the child ends with it asleep.
                worker.detach();
            } else {
                worker.join();
            }
            return waited == row.waits;
        });
        EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << row.way << ": " << Ending(run.status);
        EXPECT_TRUE(run.made) << row.way << (row.waits ? ": returned" : ": waited");
    }
}

/// A software renderer that paints into memory, as the window's does.
struct Canvas {
    explicit Canvas(Rasteriser* rasteriser)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, kSize.x, kSize.y, 32, SDL_PIXELFORMAT_RGBA32)),
          renderer(SDL_CreateSoftwareRenderer(surface.get())), painter(*renderer, rasteriser) {}

    void Paint(const DrawList& list) {
        painter.Paint(list, kSize.y);
        SDL_RenderFlush(renderer.get());
    }

    static constexpr Vector2Int kSize{540, 720};
    SurfaceHandle surface;
    Handle<SDL_Renderer, SDL_DestroyRenderer> renderer;
    Painter painter;
};

struct PainterTest : testing::Test {
    PainterTest() {
        // Large enough on the screen to be made on a worker.
        background = Texture::FromEncoded(Art("Backgrounds/Normal"));
        cover = Texture::FromSize({4, 4});
        std::ranges::fill(cover->EditPixels(), 255);
    }

    /// The background over the whole screen, and the cover over it in four pieces if `covered`.
    DrawList Frame(bool covered) const {
        DrawList list;
        list.Begin(Vector2(Canvas::kSize));
        list.SetMatrix(Matrix4(1));
        list.AddQuad(background.get(), {0, 0, 540, 720}, {1, 1, 1, 1});
        if (covered) {
            for (const Vector2& corner : {Vector2(0, 0), Vector2(270, 0), Vector2(0, 360), Vector2(270, 360)}) {
                list.AddQuad(cover.get(), {corner.x, corner.y, 270, 360}, {1, 1, 1, 1});
            }
        }
        return list;
    }

    std::shared_ptr<Texture> background, cover;
    Rasteriser rasteriser{2};
};

// Each allocation that SDL and its picture reader make for a picture, failing in turn, as a system with no more memory
// fails them: the picture is still made, from a piece of the reserve given back, which the frame takes back or ends the
// game. SDL reads the file into memory that it does not check it got, which without both killed the game.
TEST(RasteriserTest, APictureWhoseEveryAllocationFailsInTurnIsMadeAndTheWantOfMemoryTold) {
    const std::string picture = Art("UI/PopupFrame");
    const std::pair<std::string_view, std::function<bool()>> ways[] = {
        {"on a worker's thread",
         [&] {
             const NthAllocationFails::Counting counting;
             return RasteriseSvg(picture, {256, 256}).surface != nullptr;
         }},
        {"on the frame's thread",
         [&] {
             Canvas canvas(nullptr);
             const std::shared_ptr<Texture> texture = Texture::FromEncoded(picture);
             DrawList list;
             list.Begin(Vector2(Canvas::kSize));
             list.SetMatrix(Matrix4(1));
             list.AddQuad(texture.get(), {0, 0, 256, 256}, {1, 1, 1, 1});
             const NthAllocationFails::Counting counting;
             return canvas.painter.Prepare(list).pending == 0;
         }},
    };
    for (const auto& [way, call] : ways) {
        const FailedRun plain = RunWithNthAllocationFailing(0, call);
        ASSERT_TRUE(plain.made && !plain.told) << way << ": " << Ending(plain.status);
        ASSERT_GT(plain.allocations, 10) << way;
        for (int nth = 1; nth <= plain.allocations; ++nth) {
            const FailedRun run = RunWithNthAllocationFailing(nth, call);
            EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0)
                << way << ", allocation " << nth << " of " << plain.allocations << " failing: " << Ending(run.status);
            EXPECT_TRUE(run.made && run.told)
                << way << ", allocation " << nth << ": made " << run.made << ", told " << run.told;
        }
    }
}

TEST_F(PainterTest, AFrameShowsWholeOnlyOnceItsUncoveredPicturesAreMade) {
    Canvas canvas(&rasteriser);
    const DrawList bare = Frame(false);
    const DrawList covered = Frame(true);
    Painter::Readiness readiness = canvas.painter.Prepare(bare);
    EXPECT_EQ(readiness.pending, 1);
    EXPECT_FALSE(readiness.complete);
    readiness = canvas.painter.Prepare(covered);
    EXPECT_EQ(readiness.pending, 1);
    EXPECT_TRUE(readiness.complete);

    while (canvas.painter.Prepare(bare).pending > 0) {
        std::this_thread::yield();
    }
    EXPECT_TRUE(canvas.painter.Prepare(bare).complete);
    canvas.Paint(bare);
    Canvas here(nullptr);
    EXPECT_EQ(here.painter.Prepare(bare).pending, 0);
    here.Paint(bare);
    EXPECT_TRUE(SamePixels(*canvas.surface, *here.surface));
}

TEST_F(PainterTest, APictureLeftUncoveredByAGapOrATranslucentCoverIsNotWhole) {
    Canvas canvas(&rasteriser);
    DrawList gap = Frame(false);
    for (const Vector2& corner : {Vector2(0, 0), Vector2(270, 0), Vector2(0, 360)}) {
        gap.AddQuad(cover.get(), {corner.x, corner.y, 270, 360}, {1, 1, 1, 1});
    }
    EXPECT_FALSE(canvas.painter.Prepare(gap).complete);
    DrawList translucent = Frame(false);
    translucent.AddQuad(cover.get(), {0, 0, 540, 720}, {1, 1, 1, 0.5f});
    EXPECT_FALSE(canvas.painter.Prepare(translucent).complete);
}

TEST_F(PainterTest, APictureAskedForAheadIsReadyForTheFirstFrameThatDrawsItAndIsKeptWhileAskedFor) {
    Canvas canvas(&rasteriser);
    // The magnification at which `Frame` draws the background.
    const auto ahead = std::make_shared<const PicturesAhead::Picture>(
        PicturesAhead::Picture{Sprite::FromTexture(background), 540.0f / 1440});
    const std::shared_ptr<const PicturesAhead::Picture> asked[] = {ahead};
    while (canvas.painter.MakeAhead(asked) > 0) {
        std::this_thread::yield();
    }
    const DrawList bare = Frame(false);
    Painter::Readiness readiness = canvas.painter.Prepare(bare);
    EXPECT_EQ(readiness.pending, 0);
    EXPECT_TRUE(readiness.complete);

    // Far longer than a large picture that no frame shows is otherwise kept.
    DrawList nothing;
    nothing.Begin(Vector2(Canvas::kSize));
    const auto paintFrames = [&](std::span<const std::shared_ptr<const PicturesAhead::Picture>> held) {
        for (int frame = 0; frame < 300; ++frame) {
            EXPECT_EQ(canvas.painter.MakeAhead(held), 0);
            canvas.Paint(nothing);
        }
    };
    paintFrames(asked);
    EXPECT_EQ(canvas.painter.Prepare(bare).pending, 0) << "kept while asked for";
    paintFrames({});
    EXPECT_EQ(canvas.painter.Prepare(bare).pending, 1) << "let go once no longer asked for";
}

} // namespace
} // namespace Host::Sdl
