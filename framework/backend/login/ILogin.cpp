#include "framework/backend/login/ILogin.h"

#include "framework/core/attributes/StreamReader.h"

namespace Orvane::Login {

void ILogin::RaiseEmptyGameData() {
    if (m_newUserStream.HasHandlers()) {
        Attributes::EmptyStreamReader reader;
        bool accepted = true;
        m_newUserStream.Raise(&reader, accepted);
    } else {
        m_newUser.Raise({}, false);
    }
}

} // namespace Orvane::Login
