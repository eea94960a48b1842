#include "host/sdl/Rasteriser.h"

#include "host/platform/MemoryReserve.h"

#include <SDL_image.h>

#include <algorithm>

namespace Host::Sdl {

Handle<SDL_RWops, SDL_RWclose> SvgStream(std::string_view bytes) {
    Handle<SDL_RWops, SDL_RWclose> stream(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())));
    if (stream) {
        stream->size = [](SDL_RWops*) -> Sint64 { return -1; };
    }
    return stream;
}

RasterPixels RasteriseSvg(const std::string& bytes, Vector2Int size) {
    const Handle<SDL_RWops, SDL_RWclose> stream = SvgStream(bytes);
    if (!stream) {
        return {};
    }
    const SurfaceHandle surface(IMG_LoadSizedSVG_RW(stream.get(), size.x, size.y));
    return ToRasterPixels(surface.get());
}

RasterPixels ToRasterPixels(SDL_Surface* surface) {
    if (surface == nullptr) {
        return {};
    }
    RasterPixels pixels{SurfaceHandle(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0))};
    if (!pixels.surface) {
        return {};
    }
    const SDL_Surface& converted = *pixels.surface;
    pixels.opaque = true;
    for (int y = 0; y < converted.h && pixels.opaque; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const std::uint8_t*>(converted.pixels) +
                                                          static_cast<std::ptrdiff_t>(y) * converted.pitch);
        pixels.opaque = std::all_of(row, row + converted.w, [](Uint32 pixel) { return pixel >> 24 == 0xff; });
    }
    return pixels;
}

bool Rasteriser::Job::IsDone() const {
    const std::scoped_lock lock(m_mutex);
    return m_done;
}

RasterPixels Rasteriser::Job::Take() {
    const std::scoped_lock lock(m_mutex);
    return std::move(m_pixels);
}

Rasteriser::Rasteriser(int threads) : m_states(std::make_unique<std::atomic<ThreadState>[]>(std::max(threads, 1))) {
    try {
        for (int i = 0; i < std::max(threads, 1); ++i) {
            m_threads.emplace_back([this, &state = m_states[i]] { Work(state); });
        }
    } catch (...) {
        // A thread that the system cannot give leaves those made before it to be ended here, as no destructor runs.
        Stop();
        throw;
    }
}

Rasteriser::~Rasteriser() {
    Stop();
}

void Rasteriser::Stop() {
    {
        const std::scoped_lock lock(m_mutex);
        m_stopping = true;
        m_waiting.clear();
    }
    m_wake.notify_all();
    for (std::size_t i = 0; i < m_threads.size(); ++i) {
        std::atomic<ThreadState>& state = m_states[i];
        state.wait(ThreadState::Running);
        if (state.load() == ThreadState::Ended) {
            m_threads[i].join();
        } else {
            // Memory ran out for it inside SDL, and the game ends for that; it touches nothing of ours again.
            m_threads[i].detach();
        }
    }
}

std::shared_ptr<Rasteriser::Job> Rasteriser::Start(std::string bytes, Vector2Int size) {
    auto job = std::make_shared<Job>();
    job->m_bytes = std::move(bytes);
    job->m_size = size;
    {
        const std::scoped_lock lock(m_mutex);
        m_waiting.push_back(job);
    }
    m_wake.notify_one();
    return job;
}

int Rasteriser::SuitableThreads() {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 1, 3);
}

void Rasteriser::Work(std::atomic<ThreadState>& state) {
    WaitWhenMemoryRunsOut(state);
    while (true) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_waiting.empty(); });
            if (m_stopping) {
                // SDL keeps an error text for each thread that met one, which only this frees on a thread of ours.
                SDL_TLSCleanup();
                state.store(ThreadState::Ended);
                state.notify_all();
                return;
            }
            job = m_waiting.front().lock();
            m_waiting.pop_front();
        }
        if (!job) {
            continue;
        }
        // Only this thread reads the bytes and the size until the job is done. Once memory has run short the game is
        // ending, and a picture begun then would only meet the same want: it is not made.
        RasterPixels pixels = LackedMemory() ? RasterPixels{} : RasteriseSvg(job->m_bytes, job->m_size);
        const std::scoped_lock lock(job->m_mutex);
        job->m_pixels = std::move(pixels);
        job->m_done = true;
    }
}

} // namespace Host::Sdl
