/*
 * Serves a small HTTP interface on the loopback address, through which scripts list scene objects
 * and drag the pointer. A request arrives on a server thread, is packed into a task and posted to
 * the main thread, and the server thread sleeps until the task has a result or the listener stops.
 * Scene and input are thus touched on the main thread alone. Drags go into the queue of an
 * InputSimulator, which plays them frame by frame, independently of the reply.
 */
#include "framework/devtools/automation/AutomationServer.h"

#include "framework/core/attributes/Json.h"
#include "framework/devtools/bot/BaseTestingBot.h"
#include "host/Clock.h"
#include "host/Console.h"
#include "host/input/Input.h"
#include "host/platform/Platform.h"
#include "host/scene/World.h"
#include "support/Mutex.h"
#include "support/Numbers.h"

#include <httplib.h>

#include <condition_variable>
#include <future>
#include <memory>
#include <thread>

namespace Orvane::AutomationServer {
namespace {

using Attributes::Attr;
using namespace std::chrono_literals;

constexpr const char* kLoopback = "127.0.0.1";
constexpr float kDragSeconds = 0.1f;

std::string PathOf(const Host::SceneObject& object) {
    // Siblings that share a name share a path too.
    return object.Parent() != nullptr ? PathOf(*object.Parent()) + "/" + object.Name() : object.Name();
}

Attr DescribeObjects() {
    Attributes::AttrList objects;
    for (const Host::SceneObject* object : Host::GetWorld().AllObjects()) {
        Attributes::AttrDic entry{{"path", PathOf(*object)}};
        // An object without a screen point is still listed, just without x and y.
        if (const auto point = TestingBot::BaseTestingBot::GetScreenPoint(*object)) {
            entry.Set("x", point->x);
            entry.Set("y", point->y);
        }
        objects.Add(entry);
    }
    return objects;
}

std::optional<Host::Vector2> PointOf(const httplib::Request& request, const char* xName, const char* yName) {
    const auto x = Support::Parse<float>(request.get_param_value(xName));
    const auto y = Support::Parse<float>(request.get_param_value(yName));
    // The sum is finite only if both parts are, so one test refuses infinity and NaN. Two huge
    // values whose sum overflows are refused as well.
    return x && y && std::isfinite(*x + *y) ? std::optional(Host::Vector2(*x, *y)) : std::nullopt;
}

/// A web page can make the developer's browser call a local port, but not without naming its own site.
bool ComesFromWebPage(const httplib::Request& request) {
    const std::string host = request.get_header_value("Host");
    // Cuts off the port: "localhost:8080" leaves "localhost". Without a colon the whole value
    // stays, and a missing header leaves an empty name, which is refused.
    const std::string name = host.substr(0, host.find(':'));
    return request.has_header("Origin") || (name != kLoopback && name != "localhost");
}

} // namespace

void InputSimulator::Update() {
    if (m_actions.empty()) {
        return;
    }
    TestingBot::MouseAction& action = m_actions.front();
    const bool wasDown = action.Clicked();
    action.Update(Host::GetClock().UnscaledDeltaTime());
    // Presses only on the step from up to down, so a held button is not set again each frame.
    if (action.Clicked() && !wasDown) {
        Host::GetInput().SetKey(Host::Key::MouseLeft, true);
    }
    Host::GetInput().MovePointer(action.Position());
    // Comes after the move, so that the button goes up at the end position. The next queued drag
    // begins with the following Update.
    if (action.IsFinished()) {
        Host::GetInput().SetKey(Host::Key::MouseLeft, false);
        m_actions.pop_front();
    }
}

namespace {

/// What a thread that answers a request waits for: the main thread's answer, or the end of the listener. Shared with
/// the work posted to the main thread, which may run after the listener has gone.
struct Answers {
    Support::Mutex mutex;
    std::condition_variable changed;
    bool stopping GUARDED_BY(mutex) = false;
};

} // namespace

/// Takes requests on threads of its own, and answers them on the main one.
class AutomationDriver::Listener {
public:
    /// Throws `IOException` when the port is taken.
    explicit Listener(AutomationDriver& driver) : m_driver(driver) {
        m_server.Get("/objects", [this](const httplib::Request& request, httplib::Response& response) {
            Answer(request, response, [](AutomationDriver&) { return DescribeObjects(); });
        });
        m_server.Post("/drag", std::bind_front(&Listener::OnDrag, this));
        m_server.set_keep_alive_max_count(1);

        const int wanted = driver.Port;
        // Binding to any port returns the chosen number, or a negative one on failure, so Port
        // holds the real number before listening begins.
        driver.Port = wanted == 0 ? m_server.bind_to_any_port(kLoopback) : wanted;
        if (wanted == 0 ? driver.Port < 0 : !m_server.bind_to_port(kLoopback, wanted)) {
            throw Support::IOException("The automation server cannot listen on port " + std::to_string(wanted) + ".");
        }
        m_listening = std::async(std::launch::async, [this] { m_server.listen_after_bind(); });
    }

    ~Listener() {
        {
            const Support::MutexLock lock(m_answers->mutex);
            // Must precede the stop of the server: request threads may be waiting for work that
            // the main thread cannot run while it is in here, and the server ends only once they
            // have returned.
            m_answers->stopping = true;
        }
        m_answers->changed.notify_all();
        // A stop that comes before the thread has begun to listen is lost.
        while (!m_server.is_running() && m_listening.wait_for(1ms) != std::future_status::ready) {
        }
        m_server.stop();
        m_listening.wait();
    }

private:
    void OnDrag(const httplib::Request& request, httplib::Response& response) {
        const auto from = PointOf(request, "x", "y");
        if (!from) {
            response.status = 400;
            return;
        }
        // The reply means that the drag is queued, not that it is done. Without a valid end point
        // `to` equals `from`, which makes a click.
        Answer(request, response,
               [from = *from, to = PointOf(request, "toX", "toY").value_or(*from)](AutomationDriver& driver) {
                   driver.Owner().GetOrAddComponent<InputSimulator>().Drag(from, to, kDragSeconds);
                   return Attr(Attributes::AttrDic());
               });
    }

    void Answer(const httplib::Request& request, httplib::Response& response,
                std::function<Attr(AutomationDriver&)> work) {
        if (ComesFromWebPage(request)) {
            response.status = 403;
            return;
        }
        // A packaged task cannot be copied, but a shared pointer to it can, which keeps the posted
        // lambda copyable. The path is copied because the request may be gone by the time the work
        // runs, as after a 503.
        const auto task = std::make_shared<std::packaged_task<std::string()>>(
            [driver = m_driver, path = request.path, work = std::move(work)] {
                if (driver->DebugLog) {
                    Host::LogInfo("Automation: " + path);
                }
                return Attributes::JsonAttrSerializer().SerializeString(work(*driver));
            });
        std::future<std::string> answer = task->get_future();
        m_mainThread->Post([task, answers = m_answers] {
            (*task)();
            // Under the lock, so that a thread that has just found no answer is waiting by now.
            const Support::MutexLock lock(answers->mutex);
            answers->changed.notify_all();
        });
        Support::MutexLock lock(m_answers->mutex);
        // The result is checked before the stop flag, so an answer that is ready is still sent
        // during a shutdown.
        while (answer.wait_for(0s) != std::future_status::ready) {
            if (m_answers->stopping) {
                response.status = 503;
                return;
            }
            lock.Wait(m_answers->changed);
        }
        lock.Unlock();
        response.set_content(answer.get(), "application/json");
    }

    const Host::Ref<AutomationDriver> m_driver;
    const std::shared_ptr<Host::MainThreadQueue> m_mainThread = Host::GetPlatform().mainThread;
    const std::shared_ptr<Answers> m_answers = std::make_shared<Answers>();
    httplib::Server m_server;
    std::future<void> m_listening;
};

AutomationDriver::AutomationDriver() = default;
// Defined here, where Listener is a complete type, because the unique pointer has to delete it.
AutomationDriver::~AutomationDriver() = default;

void AutomationDriver::Start() {
    if (Host::GetPlatform().isDebugBuild) {
        m_listener = std::make_unique<Listener>(*this);
    }
}

void AutomationDriver::OnDestroy() {
    // Blocks until the server thread has ended.
    m_listener.reset();
}

} // namespace Orvane::AutomationServer
