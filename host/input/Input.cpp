/*
 * Gathers what is reported between frames and turns it into one steady picture of pointer, keys
 * and touches per frame. The reporting methods only fill queues and sums; `BeginFrame` moves these
 * into what the getters read. Key and touch reports that would hide one another stay queued, in
 * order, for later frames.
 */
#include "host/input/Input.h"

#include <utility>

namespace Host {

void Input::MovePointer(Vector2 position) {
    m_reports.push_back({Report::Move, {}, position});
}

void Input::SetKey(Key key, bool down) {
    m_reports.push_back({down ? Report::Down : Report::Up, key});
}

void Input::Scroll(Vector2 delta) {
    m_nextScroll += delta;
}

void Input::Type(std::string_view text) {
    m_nextTyped += text;
}

void Input::ReportTouch(int fingerId, Vector2 position, TouchPhase phase) {
    m_touchReports.push_back({fingerId, position, {}, phase});
}

void Input::BeginFrame() {
    m_now.pressed.reset();
    m_now.released.reset();
    m_now.scroll = std::exchange(m_nextScroll, {});
    m_now.typed = std::exchange(m_nextTyped, {});
    ApplyReports();
    ApplyTouches();
    if (WasPointerPressed()) {
        m_pointerPressTaken = false;
    }
}

// What would blur where a press or release happened, or press a key twice, waits for the next frame.
void Input::ApplyReports() {
    auto report = m_reports.begin();
    for (; report != m_reports.end(); ++report) {
        const auto key = static_cast<std::size_t>(report->key);
        if (report->kind == Report::Move) {
            // With Move, Down, Up, Move queued for the left button, the first three apply now and
            // the last Move waits, so the pointer still shows where the click fell.
            if (WasPointerPressed() || WasPointerReleased()) {
                break;
            }
            m_now.pointer = report->position;
        } else if (report->kind == Report::Down) {
            if (m_now.released[key]) {
                break;
            }
            // Must look at `held` before the next line sets it: a Down repeated while the key is
            // held is no new press.
            m_now.pressed[key] = m_now.pressed[key] || !m_now.held[key];
            m_now.held[key] = true;
        } else {
            m_now.released[key] = m_now.released[key] || m_now.held[key];
            m_now.held[key] = false;
        }
    }
    m_reports.erase(m_reports.begin(), report);
}

// A touch shows as begun for a whole frame, so what follows its beginning or its end waits.
void Input::ApplyTouches() {
    // Counts on Ended and Canceled being the last phases.
    const auto isOver = [](const Touch& touch) { return touch.phase >= TouchPhase::Ended; };
    std::erase_if(m_touches, isOver);
    for (Touch& touch : m_touches) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = {};
    }

    auto report = m_touchReports.begin();
    for (; report != m_touchReports.end(); ++report) {
        const auto touch = std::ranges::find(m_touches, report->fingerId, &Touch::fingerId);
        if (touch == m_touches.end()) {
            if (report->phase == TouchPhase::Began) {
                m_touches.push_back(*report);
            }
        } else if (touch->phase == TouchPhase::Began || isOver(*touch)) {
            // Reports of other fingers behind this one wait too. Began, Moved, Ended queued
            // together show as Began in this frame and as Ended, with the movement summed, in the
            // next.
            break;
        } else {
            touch->deltaPosition += report->position - touch->position;
            touch->position = report->position;
            touch->phase = report->phase;
        }
    }
    m_touchReports.erase(m_touchReports.begin(), report);
}

} // namespace Host
