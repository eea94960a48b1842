/*
 * Sets up a login over a storage in memory and a fake HTTP client, and records what it reports for
 * the tests to compare. A test starts an operation, answers its request through http, and then
 * reads results, errors, linkErrors or tracked. The storage belongs to the fixture and not to the
 * login, so a second Create acts like the next start of the same device.
 */
#pragma once

#include "framework/backend/login/OrvaneLogin.h"
#include "tests/fixtures/framework_backend/FakeLink.h"
#include "tests/fixtures/framework_core/FrameworkTest.h"
#include "tests/fixtures/framework_core/Json.h"
#include "tests/fixtures/framework_core/MemoryAttrStorage.h"
#include "tests/fixtures/framework_http/FakeHttpClient.h"

#include <gmock/gmock.h>

namespace Orvane::Login {

/// A login of the stored player 255, whose requests the test answers by hand.
class LoginTest : public Testing::FrameworkTest {
protected:
    using Attr = Attributes::Attr;
    using Error = Base::Error;

    // Fails only on loading while the flag is set, as a disk that is busy for a time would.
    struct FlakyStorage : Testing::MemoryAttrStorage {
        bool unreadable = false;

        std::optional<Attr> Load(const std::string& key) override {
            return unreadable ? throw Support::IOException("The disk is busy.") : MemoryAttrStorage::Load(key);
        }
    };

    // Built from the arguments of either error event, so the fields must keep the order of those
    // arguments.
    struct Notice {
        ErrorType kind;
        Error error;
        Attr data;
    };

    LoginTest() {
        storage->values = {{LoginIdentity::UserIdStorageKey, "255"},
                           {LoginIdentity::SecurityTokenStorageKey, "token"},
                           {LoginIdentity::UserHasRegisteredStorageKey, true}};
        Create({.BaseUrl = "game.test/api"});
    }

    // Replaces the login but keeps the storage and all that was recorded. Listeners that a test
    // added belong to the events of the login before, so they must be added again after this call.
    void Create(const LoginConfig& config, std::shared_ptr<Network::IHttpClient> client = nullptr) {
        login = std::make_shared<OrvaneLogin>(client ? client : http, config);
        login->Identity().Storage = storage;
        login->TrackEvent = [this](const std::string& name, auto&&...) { tracked.push_back(name); };
        Listen(login->ErrorEvent(), [this](auto... notice) { errors.push_back({notice...}); });
        Listen(login->LinkErrorEvent(), [this](auto... notice) { linkErrors.push_back({notice...}); });
    }

    void Listen(auto& event, auto listener) { m_subscriptions.push_back(event.Subscribe(listener)); }
    Base::ErrorDelegate Done() {
        return [this](const Error& error) { results.push_back(error); };
    }

    // Answers one request and expects the login to end with it, exactly once. A login that goes on
    // to another request has to be answered by hand.
    Error LogIn(int status = 200, std::string_view reply = "{'login_data': {'user_id': 255, 'session_id': 'abc'}}") {
        results.clear();
        login->Login(Done());
        http->Answer(status, reply);
        EXPECT_EQ(results.size(), 1u);
        return results.at(0);
    }

    std::shared_ptr<Testing::FakeLink> AddLink(const std::string& provider, LinkMode mode = LinkMode::Manual) {
        const auto link = std::make_shared<Testing::FakeLink>(provider, mode);
        login->AddLink(link);
        return link;
    }

    // Reads the storage itself, which can differ from the id that the login is using at the time.
    [[nodiscard]] std::string StoredId() const { return storage->values[LoginIdentity::UserIdStorageKey].ToString(); }
    [[nodiscard]] std::string LastParam(std::string_view name) const { return http->Last().Params()[name].ToString(); }

    std::shared_ptr<FlakyStorage> storage = std::make_shared<FlakyStorage>();
    std::shared_ptr<Testing::FakeHttpClient> http = std::make_shared<Testing::FakeHttpClient>();
    std::shared_ptr<OrvaneLogin> login;
    std::vector<Error> results;
    std::vector<Notice> errors, linkErrors;
    std::vector<std::string> tracked;

private:
    // Declared last and so destroyed first, while the login and the lists that the listeners fill
    // still exist.
    std::vector<Support::Subscription> m_subscriptions;
};

} // namespace Orvane::Login
