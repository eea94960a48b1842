#pragma once

#include "framework/core/attributes/Attr.h"
#include "support/Object.h"

#include <optional>
#include <string>
#include <vector>

namespace Orvane::Helpshift {

/// What customer support is told about the player.
struct HelpshiftCustomer {
    std::string UserId;
    std::vector<std::string> CustomerTags;
    Attributes::AttrDic CustomMetaData;
};

/// The help screens of customer support.
class IHelpshift : public virtual Support::Object {
public:
    [[nodiscard]] virtual std::optional<HelpshiftCustomer> UserData() const = 0;
    virtual void SetUserData(HelpshiftCustomer customer) = 0;
    [[nodiscard]] virtual bool IsEnabled() const = 0;
    virtual void Enable() = 0;

    /// All questions, or the one with that id.
    virtual void ShowFAQ(const std::string& sectionId = {}) = 0;
    virtual void ShowConversation() = 0;
    virtual void OpenFromPush(const Attributes::AttrDic& notification) = 0;
    /// The unread messages as last known. Each call asks for a fresh count.
    [[nodiscard]] virtual int PendingNotificationsCount() = 0;
    virtual void AddFlows(const std::vector<Attributes::AttrDic>& flows) = 0;
};

} // namespace Orvane::Helpshift
