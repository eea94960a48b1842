#pragma once

#include "framework/core/attributes/Attr.h"

namespace Orvane::WAMP {

class WAMPConnection;

/// One of the parts that a client plays in a session: it builds its own messages and answers the router's replies.
class WAMPRole {
public:
    explicit WAMPRole(WAMPConnection& connection) : m_connection(connection) {}
    virtual ~WAMPRole() = default;
    WAMPRole(const WAMPRole&) = delete;
    WAMPRole& operator=(const WAMPRole&) = delete;

    /// Announces the role in the HELLO.
    virtual void AddRoleDetails(Attributes::AttrDic& roles) = 0;
    /// Fails whatever is still pending, after the transport was lost.
    virtual void ResetToInitialState() = 0;

protected:
    [[nodiscard]] WAMPConnection& Connection() const { return m_connection; }

private:
    WAMPConnection& m_connection;
};

} // namespace Orvane::WAMP
