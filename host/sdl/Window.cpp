#include "host/sdl/Window.h"

#include "host/Clock.h"
#include "host/Console.h"
#include "host/input/Input.h"
#include "host/platform/EndingSignals.h"
#include "host/platform/MemoryReserve.h"
#include "host/render/DrawList.h"
#include "host/render/FrameChanges.h"
#include "host/render/PicturesAhead.h"
#include "host/render/Screen.h"
#include "host/render/Text.h"
#include "host/sdl/Backdrop.h"
#include "host/sdl/DisplayLoss.h"
#include "host/sdl/EndingWake.h"
#include "host/sdl/FramePace.h"
#include "host/sdl/Glyphs.h"
#include "host/sdl/Painter.h"
#include "host/sdl/SdlAllocator.h"
#include "host/sdl/Speakers.h"
#include "host/sdl/Video.h"

#include <chrono>
#include <cstdlib>
#include <limits>
#include <new>
#include <optional>
#include <thread>

namespace Host::Sdl {
namespace {

using SteadyClock = std::chrono::steady_clock;

/// How long a minimised or resting window waits for an event before it looks for an ending signal or the loss of its
/// display, where nothing could be had that makes them wake SDL (`EndingWake`).
constexpr int kMillisecondsToHearASignal = 100;

/// How long the window shows what the ending could not save before it closes.
constexpr auto kTimeToReadWhatIsLost = std::chrono::seconds(3);

constexpr std::pair<SDL_Keycode, Key> kKeys[] = {{SDLK_ESCAPE, Key::Escape},  {SDLK_RETURN, Key::Enter},
                                                 {SDLK_KP_ENTER, Key::Enter}, {SDLK_BACKSPACE, Key::Backspace},
                                                 {SDLK_DELETE, Key::Delete},  {SDLK_TAB, Key::Tab},
                                                 {SDLK_SPACE, Key::Space},    {SDLK_LEFT, Key::Left},
                                                 {SDLK_RIGHT, Key::Right},    {SDLK_UP, Key::Up},
                                                 {SDLK_DOWN, Key::Down},      {SDLK_HOME, Key::Home},
                                                 {SDLK_END, Key::End},        {SDLK_LSHIFT, Key::Shift},
                                                 {SDLK_RSHIFT, Key::Shift},   {SDLK_LCTRL, Key::Control},
                                                 {SDLK_RCTRL, Key::Control},  {SDLK_LALT, Key::Alt}};

std::optional<Key> ToKey(SDL_Keycode code) {
    if (code >= SDLK_a && code <= SDLK_z) {
        return static_cast<Key>(static_cast<int>(Key::A) + code - SDLK_a);
    }
    const auto* found = std::ranges::find(kKeys, code, &std::pair<SDL_Keycode, Key>::first);
    return found != std::end(kKeys) ? std::optional(found->second) : std::nullopt;
}

Key ToMouseKey(Uint8 button) {
    return button == SDL_BUTTON_LEFT ? Key::MouseLeft : button == SDL_BUTTON_RIGHT ? Key::MouseRight : Key::MouseMiddle;
}

/// The displays named in the environment, for the line that tells why no window opened.
std::string WhereTheWindowWasToOpen() {
    std::string names;
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        if (IsSet(variable)) {
            names += (names.empty() ? " on the display " : " or ") + std::string(std::getenv(variable));
        }
    }
    return names.empty() ? " (DISPLAY names no display)" : names;
}

[[noreturn]] void ThrowNoWindow() {
    // SDL tells a failed allocation of its own as a renderer or a window that it cannot find.
    if (LackedMemory() || !MemoryReserveWhole()) {
        throw std::bad_alloc();
    }
    throw Support::IOException("Cannot open a window" + WhereTheWindowWasToOpen() + ": " + SDL_GetError());
}

/// SDL's video system.
struct VideoSystem {
    VideoSystem() {
        KeepSdlOnTheMemoryReserve();
        ChooseVideo();
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            ThrowNoWindow();
        }
        ChooseRenderer();
    }
    VideoSystem(const VideoSystem&) = delete;
    VideoSystem& operator=(const VideoSystem&) = delete;
    ~VideoSystem() {
        if (!keepsSound) {
            SDL_Quit();
        } else {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }

    /// Set when a thread of the sound device is left in SDL, which shutting all of SDL down would wait for.
    bool keepsSound = false;
};

SDL_Window* OpenPortraitWindow(const std::string& title) {
    SDL_Rect desktop{0, 0, 1920, 1080};
    SDL_GetDisplayUsableBounds(0, &desktop);
    const int height = std::clamp(desktop.h * 9 / 10, 480, 1440);
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          height * 9 / 16, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) {
        ThrowNoWindow();
    }
    SDL_SetWindowMinimumSize(window, 270, 480);
    WatchDisplayOf(window);
    return window;
}

bool KeepsWindowPixels(SDL_Renderer& renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(&renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SDL_Renderer* OpenRenderer(SDL_Window* window) {
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (renderer == nullptr) {
        ThrowNoWindow();
    }
    return renderer;
}

} // namespace

struct Window::Parts {
    explicit Parts(const std::string& title) : window(OpenPortraitWindow(title)) {}
    Parts(const Parts&) = delete;
    Parts& operator=(const Parts&) = delete;
    ~Parts() {
        speakers.Close();
        video.keepsSound = speakers.IsLeftToTheSystem();
    }

    VideoSystem video;
    Handle<SDL_Window, SDL_DestroyWindow> window;
    /// Once the window watches its display, whose loss it would not push an event for. Its thread pushes events, so it
    /// lives no longer than SDL's video.
    EndingWake wake;
    Handle<SDL_Renderer, SDL_DestroyRenderer> renderer{OpenRenderer(window.get())};
    Rasteriser rasteriser{Rasteriser::SuitableThreads()};
    Painter painter{*renderer, &rasteriser};
    /// The last frame as painted, kept so that a frame is painted again only where it changed.
    Handle<SDL_Texture, SDL_DestroyTexture> canvas;
    Vector2Int canvasSize;
    Backdrop backdrop{window.get()};
    FrameChanges changes;
    bool exposed = true;
    /// SDL's software renderer draws onto the window's own pixels, which stay from one frame to the next, so that only
    /// what changed on the canvas need be copied there; another renderer's picture is lost once shown.
    bool keepsWindowPixels = KeepsWindowPixels(*renderer);
    /// Whether the window's pixels are the canvas as it was last shown.
    bool windowShowsCanvas = false;
    /// When the last frame began, on the clock that counts a sleep of the machine.
    std::optional<std::chrono::duration<double>> lastFrame;
    SteadyClock::time_point nextFrame;
    FramePace pace;
    /// What the pace chose after the last frame.
    SteadyClock::duration interval{};
    /// Whether an event has come since the last frame began.
    bool heard = false;
    std::unique_ptr<IGlyphSource> glyphs = CreateGlyphSource();
    Sdl::Speakers speakers;
    Support::Subscription links;
    bool minimized = false;
    /// Whether the window is not on screen, as a desktop without a window manager takes a minimised one away.
    bool hidden = false;

    /// Whether nobody sees the window, which then makes no frames until it shows again.
    [[nodiscard]] bool Unseen() const { return minimized || hidden; }

    void MeasureScreen() const { SDL_GetRendererOutputSize(renderer.get(), &GetScreen().width, &GetScreen().height); }

    void MovePointer(int x, int y) const {
        Vector2Int size;
        SDL_GetWindowSize(window.get(), &size.x, &size.y);
        GetInput().MovePointer(Vector2(x, size.y - y) / Vector2(size) * GetScreen().Size());
    }

    static void ReportTouch(const SDL_TouchFingerEvent& finger, TouchPhase phase) {
        GetInput().ReportTouch(static_cast<int>(finger.fingerId), Vector2(finger.x, 1 - finger.y) * GetScreen().Size(),
                               phase);
    }

    void OnWindowEvent(const SDL_WindowEvent& event, Runtime& runtime) {
        switch (event.event) {
        case SDL_WINDOWEVENT_MINIMIZED: runtime.SetPaused(minimized = true); break;
        // SDL hides and shows the window again as it makes its renderer, so that hiding pauses nothing.
        case SDL_WINDOWEVENT_HIDDEN: hidden = true; break;
        case SDL_WINDOWEVENT_SHOWN: hidden = false; [[fallthrough]];
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
            runtime.SetPaused(minimized = false);
            exposed = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            runtime.SetFocused(true);
            pace.SetFocused(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            runtime.SetFocused(false);
            pace.SetFocused(false);
            break;
        case SDL_WINDOWEVENT_EXPOSED: exposed = true; break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            windowShowsCanvas = false;
            ShowLastFrameStretched();
            break;
        default: break;
        }
    }

    void OnEvent(const SDL_Event& event, Runtime& runtime) {
        heard = true;
        switch (event.type) {
        case SDL_QUIT: GetPlatform().quitRequested = true; break;
        case SDL_AUDIODEVICEREMOVED:
            if (event.adevice.iscapture == 0) {
                speakers.OnDeviceRemoved();
            }
            break;
        case SDL_WINDOWEVENT: OnWindowEvent(event.window, runtime); break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            changes.Forget();
            windowShowsCanvas = false;
            break;
        case SDL_MOUSEMOTION: MovePointer(event.motion.x, event.motion.y); break;
        case SDL_MOUSEWHEEL: GetInput().Scroll({event.wheel.preciseX, event.wheel.preciseY}); break;
        case SDL_TEXTINPUT: GetInput().Type(event.text.text); break;
        case SDL_FINGERDOWN: ReportTouch(event.tfinger, TouchPhase::Began); break;
        case SDL_FINGERMOTION: ReportTouch(event.tfinger, TouchPhase::Moved); break;
        case SDL_FINGERUP: ReportTouch(event.tfinger, TouchPhase::Ended); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            MovePointer(event.button.x, event.button.y);
            GetInput().SetKey(ToMouseKey(event.button.button), event.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (const auto key = ToKey(event.key.keysym.sym)) {
                GetInput().SetKey(*key, event.type == SDL_KEYDOWN);
            }
            break;
        default: break;
        }
    }

    /// A window that has grown shows black where it is new until something is shown there, and the first frame at the
    /// new size takes a while to lay out and to make its pictures for: meanwhile the last frame, stretched to the new
    /// size, stands in.
    void ShowLastFrameStretched() {
        if (canvas) {
            SDL_RenderCopy(renderer.get(), canvas.get(), nullptr, nullptr);
            SDL_RenderPresent(renderer.get());
        }
        exposed = true;
    }

    /// Paints what changed onto the canvas, and shows the canvas when anything on it or the window's own picture did.
    /// A frame that would show a picture still being made is not shown at all: the last one stays until it is ready,
    /// stretched over a window whose picture was lost or has changed its size. False when the frame is just what is
    /// shown already, and no picture is still being made for it.
    bool Show(const DrawList& list) {
        const Painter::Readiness readiness = painter.Prepare(list);
        GetScreen().picturesPending = readiness.pending;
        if (!readiness.complete) {
            if (exposed) {
                ShowLastFrameStretched();
            }
            return true;
        }
        const Vector2Int size(list.ScreenSize());
        if (!canvas || canvasSize != size) {
            canvas.reset(SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                           std::max(size.x, 1), std::max(size.y, 1)));
            canvasSize = size;
            changes.Forget();
        }
        if (!canvas) {
            // Without a canvas every frame is painted whole, straight onto the window.
            painter.Paint(list, size.y);
            SDL_RenderPresent(renderer.get());
            return true;
        }
        const std::vector<Rect> areas = changes.Take(list);
        if (areas.empty() && !exposed) {
            backdrop.Follow(*renderer, *canvas, size, false);
            return readiness.pending > 0;
        }
        SDL_SetRenderTarget(renderer.get(), canvas.get());
        painter.Paint(list, size.y, areas);
        backdrop.Follow(*renderer, *canvas, size, !areas.empty());
        SDL_SetRenderTarget(renderer.get(), nullptr);
        SDL_SetTextureBlendMode(canvas.get(), SDL_BLENDMODE_NONE);
        CopyCanvas(areas);
        SDL_RenderPresent(renderer.get());
        exposed = false;
        return true;
    }

    /// Copies the canvas onto the window: the areas that changed where the window still shows the canvas as it was,
    /// else the whole of it.
    void CopyCanvas(std::span<const Rect> areas) {
        if (!keepsWindowPixels || !windowShowsCanvas || exposed) {
            SDL_RenderCopy(renderer.get(), canvas.get(), nullptr, nullptr);
            windowShowsCanvas = keepsWindowPixels;
            return;
        }
        for (const Rect& area : areas) {
            // Rounded as the painter rounds what it paints.
            const Vector2Int min = glm::round(area.Min());
            const Vector2Int max = glm::round(area.Max());
            const SDL_Rect pixels{min.x, min.y, max.x - min.x, max.y - min.y};
            SDL_RenderCopy(renderer.get(), canvas.get(), &pixels, &pixels);
        }
    }

    /// Draws the last frame again with a band across it that tells what the ending waits to save, or, `lost`, what it
    /// could not save; the game's own frames have ended. Events are taken, so that the system sees the window answer,
    /// and else let be: the ending is under way.
    void ShowSaving(const std::string& files, bool lost) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
                exposed = true;
            }
        }
        if (Sdl::LostDisplay() || Unseen()) {
            return;
        }
        const std::string text = lost ? "Not saved: " + files + ". What changed there since its last save is lost."
                                 : files.empty() ? std::string("Saving...")
                                                 : "Saving " + files + "...";
        const Vector2 size(GetScreen().Size());
        if (text != savingText || !savingList || savingList->ScreenSize() != size) {
            savingText = text;
            savingList.emplace();
            savingList->Begin(size);
            // As tall as its text, across the middle of the window.
            const float fontSize = std::max(size.x / 24, 14.0f);
            TextLayout layout;
            layout.Build(text, {.fontSize = fontSize}, size.x * 0.9f);
            const float height = layout.Size().y + fontSize;
            savingBand = {0, std::round((size.y - height) / 2), size.x, std::round(height)};
            savingList->AddQuad(nullptr, savingBand, lost ? Color{0.45f, 0.05f, 0.05f, 1} : Color{0.1f, 0.1f, 0.1f, 1});
            layout.Draw(*savingList, savingBand, Color{1, 1, 1, 1});
        }
        if (!painter.Prepare(*savingList).complete) {
            return;
        }
        if (canvas) {
            SDL_RenderCopy(renderer.get(), canvas.get(), nullptr, nullptr);
        }
        painter.Paint(*savingList, static_cast<int>(size.y), std::span(&savingBand, 1));
        SDL_RenderPresent(renderer.get());
        // The next frame that the game draws, should there be one, paints the whole window again.
        changes.Forget();
        windowShowsCanvas = false;
    }

    bool toldWhatIsLost = false;
    /// What the ending's band shows, made again only when that changes.
    std::string savingText;
    std::optional<DrawList> savingList;
    Rect savingBand;

    /// Waits until the next frame is due. While the game plays that is a sleep to the next frame's time, as a display's
    /// refresh would be; at rest or behind other windows the first event ends the wait.
    void AwaitTheFrame(Runtime& runtime, int targetRate) {
        if (!pace.Slowed(targetRate)) {
            std::this_thread::sleep_until(nextFrame);
            return;
        }
        SDL_Event event;
        while (!ShouldEnd()) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(nextFrame - SteadyClock::now()).count();
            if (left <= 0) {
                return;
            }
            if (AwaitEvent(event, static_cast<int>(std::min<long long>(left, std::numeric_limits<int>::max())))) {
                OnEvent(event, runtime);
                // The frames that follow keep their time from this one.
                nextFrame = SteadyClock::now();
                return;
            }
        }
    }

    /// Blocks for as long as nobody sees the window.
    void HandleEvents(Runtime& runtime) {
        SDL_Event event;
        while (!ShouldEnd()) {
            if (SDL_PollEvent(&event) != 0 || (Unseen() && AwaitEvent(event, std::nullopt))) {
                OnEvent(event, runtime);
            } else if (!Unseen()) {
                return;
            }
        }
    }

    /// Waits for the next event for at most the milliseconds given, or for as long as it takes: an ending signal and
    /// the display going away bring one too. Where they cannot, the wait ends now and then to look for them. Whether
    /// an event came.
    bool AwaitEvent(SDL_Event& event, std::optional<int> milliseconds) const {
        if (!milliseconds && wake.Wakes()) {
            // On X the window sleeps on its own connection and the signal, never on SDL's wait, which once the display
            // has gone spins, and which a push from another thread wakes through a connection of its own that Xlib
            // would end the process for when it finds it broken. Events pushed meanwhile wait for the next that
            // comes from the display.
            while (SDL_PollEvent(&event) == 0) {
                if (EndingSignals::Received() != 0 || Sdl::LostDisplay()) {
                    return false;
                }
                if (!SleepOnTheDisplayOf(window.get(), EndingSignals::Descriptor())) {
                    return SDL_WaitEvent(&event) != 0;
                }
            }
            return true;
        }
        if (!wake.Wakes()) {
            milliseconds = std::min(milliseconds.value_or(kMillisecondsToHearASignal), kMillisecondsToHearASignal);
        }
        return (milliseconds ? SDL_WaitEventTimeout(&event, *milliseconds) : SDL_WaitEvent(&event)) != 0;
    }

    /// A signal ends the game as closing the window does, and so does the display going away, or memory that SDL or
    /// a library on it could not have even with the reserve given back.
    static bool ShouldEnd() {
        if (!KeepMemoryReserve()) {
            EndForWantOfMemory();
        }
        if (EndingSignals::Received() != 0 || Sdl::LostDisplay()) {
            GetPlatform().quitRequested = true;
        }
        return GetPlatform().quitRequested;
    }
};

Window::Window(const std::string& title) : m_parts(std::make_unique<Parts>(title)) {}

Window::~Window() {
    if (Sdl::LostDisplay() || !Sdl::DisplayStaysAsTheWindowGoes(m_parts->window.get())) {
        // The window, its renderer and its textures live on a connection that has gone, and letting go of them would
        // call there; the fonts and the sound do not.
        m_parts->speakers.Close();
        m_parts->glyphs.reset();
        static_cast<void>(m_parts.release());
    }
}

IGlyphSource* Window::Glyphs() const {
    return m_parts->glyphs.get();
}

IAudioDevice* Window::Speakers() const {
    return &m_parts->speakers;
}

std::chrono::steady_clock::duration Window::FrameInterval() const {
    return m_parts->interval;
}

std::optional<std::string> Window::LostDisplayAtTheEnd() {
    if (!Sdl::LostDisplay()) {
        static_cast<void>(Sdl::DisplayStaysAsTheWindowGoes(m_parts->window.get()));
    }
    return Sdl::LostDisplay();
}

void Window::Connect() {
    m_parts->MeasureScreen();
    SDL_GetDisplayDPI(0, nullptr, &GetScreen().dpi, nullptr);
    if (SDL_RendererInfo info; SDL_GetRendererInfo(m_parts->renderer.get(), &info) == 0) {
        GetPlatform().system.graphicsDevice = info.name;
        GetPlatform().system.maxTextureSize = info.max_texture_width;
    }
    GetPlatform().whileSaving = [parts = m_parts.get()](const std::string& files, bool lost) {
        parts->ShowSaving(files, lost);
        // Long enough to be read before the window closes, however the game was asked to end, once, where it shows:
        // the ending's time is over, and what it gives up on later is only added to the band. A player who started the
        // game from a desktop's menu is shown the line again in a box of its own.
        if (lost && !Sdl::LostDisplay() && !parts->Unseen() && !std::exchange(parts->toldWhatIsLost, true)) {
            const auto until = SteadyClock::now() + kTimeToReadWhatIsLost;
            while (SteadyClock::now() < until) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                parts->ShowSaving(files, lost);
            }
        }
    };
    m_parts->links = GetPlatform().UrlOpened.Subscribe([](const std::string& url) {
        // The system's opener would take a leading dash for an option.
        if (url.starts_with('-') || SDL_OpenURL(url.c_str()) != 0) {
            LogWarning("Cannot open the link " + url);
        }
    });
}

void Window::Run(Runtime& runtime) {
    while (RunFrame(runtime)) {
    }
    runtime.Quit();
}

bool Window::RunFrame(Runtime& runtime) {
    Parts& parts = *m_parts;
    parts.HandleEvents(runtime);
    if (Parts::ShouldEnd()) {
        return false;
    }
    parts.speakers.Update();
    // Before the frame's own work, so that what was asked for before the first frame is made while that runs.
    parts.painter.MakeAhead(GetPicturesAhead().Held());
    const auto now = SteadyClock::now();
    const std::chrono::duration<double> lived = LivedTime();
    if (!parts.lastFrame) {
        parts.lastFrame = lived;
        parts.nextFrame = now;
    }
    parts.MeasureScreen();
    runtime.RunFrame(std::chrono::duration<float>(lived - std::exchange(*parts.lastFrame, lived)).count());
    const bool shown = parts.Show(runtime.LastDrawList());
    std::optional<SteadyClock::duration> due;
    if (const auto asked = GetClock().FrameAskedWithin()) {
        due = std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(*asked));
    }
    parts.pace.Made(now, shown, std::exchange(parts.heard, false), due);

    const int rate = GetClock().TargetFrameRate();
    parts.interval = parts.pace.Interval(rate);
    if (parts.interval > SteadyClock::duration::zero()) {
        parts.nextFrame = std::max(parts.nextFrame + parts.interval, now);
        parts.AwaitTheFrame(runtime, rate);
    }
    return true;
}

} // namespace Host::Sdl
