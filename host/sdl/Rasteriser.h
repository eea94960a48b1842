#pragma once

#include "host/Math.h"
#include "host/sdl/SdlAllocator.h"
#include "host/sdl/SdlHandle.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace Host::Sdl {

/// A picture ready to be uploaded: its pixels in ARGB8888, the format of the software renderer's canvas, and whether
/// every pixel is opaque. Null pixels when the picture cannot be made.
struct RasterPixels {
    SurfaceHandle surface;
    bool opaque = false;
};

/// The SVG picture's bytes as a stream that does not tell its length, for SDL_image's SVG reader. SDL reads a stream of
/// known length at once into a block that it does not check it was given, and one of unknown length in steps, checking
/// each; so want of memory fails the picture rather than the game. Null when SDL has no memory for the stream itself.
[[nodiscard]] Handle<SDL_RWops, SDL_RWclose> SvgStream(std::string_view bytes);
/// The SVG picture rasterised at that size, in pixels, on the calling thread. SDL_image's SVG reader keeps no state
/// between calls and writes no shared memory, so it may run on several threads at once.
[[nodiscard]] RasterPixels RasteriseSvg(const std::string& bytes, Vector2Int size);
/// The picture in ARGB8888, and whether it is opaque; null for none.
[[nodiscard]] RasterPixels ToRasterPixels(SDL_Surface* surface);

/// Rasterises vector pictures on threads of its own, so that a large one holds no frame. The pixels come back to the
/// caller's thread, which alone may hand them to a renderer.
class Rasteriser {
public:
    /// One picture to be made; shared between the caller, who polls it, and the worker that makes it.
    class Job {
    public:
        [[nodiscard]] bool IsDone() const;
        /// Once it is done, the pixels, which only the first call gets.
        [[nodiscard]] RasterPixels Take();

    private:
        friend class Rasteriser;

        std::string m_bytes;
        Vector2Int m_size;
        mutable std::mutex m_mutex;
        bool m_done = false;
        RasterPixels m_pixels;
    };

    /// At least one thread.
    explicit Rasteriser(int threads);
    Rasteriser(const Rasteriser&) = delete;
    Rasteriser& operator=(const Rasteriser&) = delete;
    /// Lets the pictures under way be finished, and drops those that wait.
    ~Rasteriser();

    /// Pictures are made in the order asked for. A job that nobody holds any more is skipped.
    [[nodiscard]] std::shared_ptr<Job> Start(std::string bytes, Vector2Int size);

    /// As many as can help on this machine without taking the frame's own core: between 1 and 3.
    [[nodiscard]] static int SuitableThreads();

private:
    /// Lets the pictures under way be finished, drops those that wait, and ends the threads.
    void Stop();
    void Work(std::atomic<ThreadState>& state);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::weak_ptr<Job>> m_waiting;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
    /// One for each thread, made before them: a worker that memory ran out for waits, and is left when they stop.
    std::unique_ptr<std::atomic<ThreadState>[]> m_states;
};

} // namespace Host::Sdl
