#pragma once

#include "host/Math.h"

#include <bitset>
#include <span>
#include <string>
#include <vector>

namespace Host {

enum class Key {
    Escape,
    Enter,
    Backspace,
    Delete,
    Tab,
    Space,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    Shift,
    Control,
    Alt,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    MouseLeft,
    MouseRight,
    MouseMiddle,
    Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
    /// The seconds that `deltaPosition` covers; 0 when that is simply this frame.
    float deltaTime = 0;
};

/// The pointer, touches and keys of this frame. Positions are screen pixels with y up.
/// A press and its release can fall in one frame.
class Input {
public:
    [[nodiscard]] Vector2 PointerPosition() const { return m_now.pointer; }
    [[nodiscard]] bool IsPointerHeld() const { return IsHeld(Key::MouseLeft); }
    [[nodiscard]] bool WasPointerPressed() const { return WasPressed(Key::MouseLeft); }
    [[nodiscard]] bool WasPointerReleased() const { return WasReleased(Key::MouseLeft); }
    [[nodiscard]] Vector2 ScrollDelta() const { return m_now.scroll; }
    /// A press belongs to one thing: whatever acts on the pointer's press marks it, and what reads the raw pointer
    /// leaves a marked press alone until the next one.
    void TakePointerPress() { m_pointerPressTaken = true; }
    [[nodiscard]] bool IsPointerPressTaken() const { return m_pointerPressTaken; }

    [[nodiscard]] bool IsHeld(Key key) const { return m_now.held[static_cast<std::size_t>(key)]; }
    [[nodiscard]] bool WasPressed(Key key) const { return m_now.pressed[static_cast<std::size_t>(key)]; }
    [[nodiscard]] bool WasReleased(Key key) const { return m_now.released[static_cast<std::size_t>(key)]; }
    [[nodiscard]] const std::string& TypedText() const { return m_now.typed; }
    [[nodiscard]] std::span<const Touch> Touches() const { return m_touches; }

    // The back end, or a test, reports what happens. It shows in the next frame.
    void MovePointer(Vector2 position);
    void SetKey(Key key, bool down);
    void Scroll(Vector2 delta);
    void Type(std::string_view text);
    void ReportTouch(int fingerId, Vector2 position, TouchPhase phase);

    void BeginFrame();

private:
    using Keys = std::bitset<static_cast<std::size_t>(Key::Count)>;

    struct Snapshot {
        Vector2 pointer, scroll;
        Keys held, pressed, released;
        std::string typed;
    };

    struct Report {
        enum { Move, Down, Up } kind;
        Key key;
        Vector2 position;
    };

    void ApplyReports();
    void ApplyTouches();

    Snapshot m_now;
    bool m_pointerPressTaken = false;
    Vector2 m_nextScroll;
    std::string m_nextTyped;
    std::vector<Report> m_reports;
    std::vector<Touch> m_touches, m_touchReports;
};

[[nodiscard]] Input& GetInput();

} // namespace Host
