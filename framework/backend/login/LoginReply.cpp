// How `OrvaneLogin` reads a login reply: as a stream, since the game data in it can be large.
#include "framework/backend/login/Callbacks.h"
#include "framework/backend/login/OrvaneLogin.h"
#include "framework/core/attributes/JsonStreamReader.h"
#include "framework/core/utils/TimeUtils.h"
#include "support/Text.h"

namespace Orvane::Login {

using Attributes::Attr;
using Attributes::IStreamReader;
using Attributes::StreamToken;
using Base::Error;

namespace {

/// An error without a text would pass for a success.
Error ErrorOf(std::string message, const char* fallback) {
    return Error(message.empty() ? fallback : std::move(message));
}

Error ErrorOf(const std::exception& failure) {
    return ErrorOf(failure.what(), "Could not read the login response.");
}

/// The notice may stand behind the game data. Few replies have one, and only those are read twice.
bool AnnouncesForcedUpgrade(const Network::HttpResponse& response) {
    constexpr std::string_view kKey = GenericData::AttrKeyUpgradeForced;
    const IO::Bytes& body = response.Body();
    return Support::ContainsText({reinterpret_cast<const char*>(body.data()), body.size()}, kKey) &&
           response.TryParseJson().value_or(Attr())[OrvaneLogin::AttrKeyGenericData].AsDic().ContainsKey(kKey);
}

/// What a reply that names the user more than once is refused with: either could be the player meant.
constexpr char kUserNamedTwice[] = "The login response names the user twice.";

/// The login data, or nothing when it holds the user's id twice, which a tree would keep only the last of.
std::optional<Attr> ParseLoginData(IStreamReader& reader) {
    if (reader.Token() != StreamToken::ObjectStart) {
        return reader.ParseElement();
    }
    Attributes::AttrDic data;
    while (reader.Read() && reader.Token() != StreamToken::ObjectEnd) {
        if (reader.Token() != StreamToken::PropertyName) {
            throw Attributes::SerializationException("Trying to parse object without property name.");
        }
        const std::string key = reader.GetStringValue();
        reader.Read();
        const Attr value = reader.ParseElement();
        if (key == OrvaneLogin::AttrKeyUserId && data.ContainsKey(key)) {
            return std::nullopt;
        }
        data.Set(key, value);
    }
    return data;
}

/// Whether the reply holds its login data more than once, which the stream would find only once it had taken the first.
/// Few replies spell the key twice, and only those are read twice; one spelt with escapes is refused as it is read.
bool HoldsLoginDataTwice(std::string_view text) {
    const std::string key = "\"" + std::string(OrvaneLogin::AttrKeyLoginData) + "\"";
    const std::size_t first = text.find(key);
    if (first == std::string_view::npos || text.find(key, first + key.size()) == std::string_view::npos) {
        return false;
    }
    const auto reader = Attributes::JsonStreamReader::Borrowing(text);
    int seen = 0;
    if (reader->Read() && reader->Token() == StreamToken::ObjectStart) {
        while (reader->Read() && reader->Token() == StreamToken::PropertyName) {
            seen += reader->GetStringValue() == OrvaneLogin::AttrKeyLoginData ? 1 : 0;
            reader->Read();
            reader->SkipElement();
        }
    }
    return seen > 1;
}

} // namespace

struct OrvaneLogin::ReplyState {
    /// What an error at this point counts as.
    ErrorType kind = ErrorType::UserParse;
    Attr gameData;
    bool changed = false;
    /// Whether the login data has been read, which a reply holds once.
    bool userRead = false;
    /// A version that has to be upgraded gets none.
    bool withholdsGameData = false;
    bool gameDataHanded = false;
};

Error OrvaneLogin::StartWithoutReply(const std::function<void()>& tellGame) {
    try {
        tellGame();
        return {};
    } catch (const std::exception& failure) {
        Host::LogException(failure, "Login listener");
        return m_errors.NotifyError(ErrorType::GameDataParse, ErrorOf(failure));
    }
}

Error OrvaneLogin::ReadNewLocalUser(const Network::HttpResponse& response) {
    ReplyState state;
    Error error;
    Attributes::AttrDic errorData;
    try {
        // What the reply holds replaces the player's data as it is read, so a reply cut short or followed by more is
        // refused before anything of it is taken.
        const IO::Bytes& body = response.Body();
        const std::string_view text(reinterpret_cast<const char*>(body.data()), body.size());
        // An empty reply is told as the login has always told it, and malformed text by the reader's own failure.
        if (const auto problem = Attributes::WholeDocumentProblem(text); problem && !Attributes::IsBlankJson(text)) {
            return m_errors.NotifyError(state.kind, Error("The login response is not whole: " + *problem), errorData);
        }
        if (HoldsLoginDataTwice(text)) {
            return m_errors.NotifyError(state.kind, Error(kUserNamedTwice), errorData);
        }
        state.withholdsGameData = AnnouncesForcedUpgrade(response);
        error = ReadReply(*Attributes::JsonStreamReader::Borrowing(text), state);
    } catch (const std::exception& failure) {
        error = ErrorOf(failure);
        if (const auto reply = response.TryParseJson()) {
            errorData.Set("data", *reply);
        }
    }
    if (error.HasError()) {
        return m_errors.NotifyError(state.kind, error, errorData);
    }
    m_identity.SetUserHasRegistered(true);
    if (const auto user = m_user) {
        for (const auto& link : m_links.All()) {
            Host::LogExceptions("Account link", [&] { link->UpdateLocalUser(*user); });
        }
    }
    return {};
}

Error OrvaneLogin::ReadReply(IStreamReader& reader, ReplyState& state) {
    if (!reader.Read() || reader.Token() != StreamToken::ObjectStart) {
        return Error("Empty login response");
    }
    while (reader.Read() && reader.Token() != StreamToken::ObjectEnd) {
        if (reader.Token() != StreamToken::PropertyName) {
            return Error("Trying to parse object without property name.");
        }
        const std::string key = reader.GetStringValue();
        reader.Read();
        Error error;
        if (key == AttrKeyLoginData) {
            const std::optional<Attr> data =
                std::exchange(state.userRead, true) ? std::nullopt : ParseLoginData(reader);
            error = data ? ReadLoginData(*data, state) : Error(kUserNamedTwice);
        } else if (key == AttrKeyGameData && !state.withholdsGameData) {
            error = ReadGameData(reader, state);
        } else if (key == AttrKeyGenericData) {
            error = ReadGenericData(reader, state);
        } else {
            reader.SkipElement();
        }
        if (error.HasError()) {
            return error;
        }
    }
    // A reply without game data starts the game as an offline start does, on what the device holds, rather than leave
    // it waiting for data that will not come.
    if (!state.gameDataHanded && NewUserStreamEvent().HasHandlers()) {
        bool accepted = true;
        NewUserStreamEvent().Raise(nullptr, accepted);
    }
    if (m_user) {
        NewUserEvent().Raise(state.gameData, state.changed);
        NewUserChangeEvent().Raise(state.changed);
    }
    return {};
}

Error OrvaneLogin::ReadLoginData(const Attr& data, ReplyState& state) {
    m_user = LoadLocalUser(data);
    if (!m_user) {
        return Error("Could not load the user.");
    }
    state.changed = UserId() != m_user->Id();
    m_identity.TakeUserIdOfReply(m_user->Id());
    if (OnLoadUserData) {
        OnLoadUserData(data);
    }
    return {};
}

Error OrvaneLogin::ReadGameData(IStreamReader& reader, ReplyState& state) {
    bool accepted = true;
    if (NewUserStreamEvent().HasHandlers()) {
        state.gameDataHanded = true;
        NewUserStreamEvent().Raise(&reader, accepted);
    } else if (NewUserEvent().HasHandlers()) {
        state.gameData = reader.ParseElement();
    } else {
        reader.SkipElement();
    }
    if (accepted) {
        return {};
    }
    state.kind = ErrorType::GameDataParse;
    return Error("Could not load Game Data");
}

Error OrvaneLogin::ReadGenericData(IStreamReader& reader, ReplyState& state) {
    if (NewGenericDataEvent().HasHandlers()) {
        LoadGenericData(reader.ParseElement().AsDic());
    } else {
        m_data = m_data ? m_data : std::make_shared<GenericData>();
        m_data->Load(reader);
        Utils::TimeUtils::SetOffset(m_data->DeltaTime);
    }
    if (!m_data || !m_data->ForcedUpgradeRequired()) {
        return {};
    }
    state.kind = ErrorType::Upgrade;
    return ErrorOf(m_data->Upgrade.Message, kUpgradeMessage);
}

void OrvaneLogin::LoadGenericData(const Attr& data) {
    const auto loaded = m_data = m_data ? m_data : std::make_shared<GenericData>();
    loaded->Load(data);
    RaiseSafely(NewGenericDataEvent(), data);
    Utils::TimeUtils::SetOffset(loaded->DeltaTime);
}

} // namespace Orvane::Login
