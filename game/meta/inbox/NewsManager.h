#pragma once

#include "framework/backend/commands/Command.h"
#include "framework/core/attributes/Attr.h"
#include "game/economy/ResourcePool.h"

#include <functional>
#include <optional>

namespace Orvane::ServerSync {
class ICommandQueue;
}

namespace M3Core {

enum class NewsItemType { None = -1, Rewards, Update, Link };

inline std::string_view EnumNames(NewsItemType) {
    return "None=-1 Rewards Update Link";
}

/// One message of the inbox.
struct NewsItemModel {
    std::string Id;
    NewsItemType Type = NewsItemType::Link;
    std::int64_t CreationTimestamp = 0;
    std::string ButtonTextKey, HeaderKey, TextKey;
    /// The path of a sprite.
    std::string Icon;
    std::string OpenURL;
    std::vector<std::string> Tags;
    std::optional<ResourcePool> Reward;

    [[nodiscard]] bool HasTag(std::string_view tag) const { return std::ranges::count(Tags, tag) > 0; }
};

namespace NewsItemModelParser {

/// Throws `ResourceException` for a negative reward.
[[nodiscard]] NewsItemModel Parse(const Orvane::Attributes::Attr& message);
/// Leaves out, with a warning, a message that is refused.
[[nodiscard]] std::vector<NewsItemModel> ParseList(const Orvane::Attributes::Attr& messages);

} // namespace NewsItemModelParser

/// The messages that the last login delivered.
struct NewsModel {
    std::vector<NewsItemModel> NewsItems;

    /// Null when there is none.
    [[nodiscard]] NewsItemModel* GetItemModelById(std::string_view id);
};

/// The inbox, whose changes go to the backend as commands.
class NewsManager : public Support::Object {
public:
    static constexpr char kReadTag[] = "read";

    /// These are called only when the backend has accepted the change.
    using MessageCallback = std::function<void(const std::string& id)>;
    using TagCallback = std::function<void(const std::string& id, const std::string& tag)>;

    explicit NewsManager(std::shared_ptr<Orvane::ServerSync::ICommandQueue> commandQueue)
        : m_commandQueue(std::move(commandQueue)) {}

    M3Core::NewsModel NewsModel;
    Support::Event<> UpdatedPendingNews;

    [[nodiscard]] bool IsReadNews(std::string_view id);
    [[nodiscard]] int GetUnreadNewsCount() const;
    void AddReadNewsList(const std::vector<std::string>& ids);
    void AddTag(const std::string& id, const std::string& tag);
    void ResetReadNews();
    /// Hands out a message's reward, once, and has the backend remove the message.
    [[nodiscard]] std::optional<ResourcePool> CollectReward(const std::string& id);

    // These three leave the local messages as they are.
    void AddTagToMessageSync(const std::string& id, const std::string& tag, TagCallback done = {});
    void RemoveTagFromMessageSync(const std::string& id, const std::string& tag, TagCallback done = {});
    void RemoveMessageSync(const std::string& id, MessageCallback done = {});

    class AddTagToMessageCommand : public Orvane::ServerSync::Command {
    public:
        AddTagToMessageCommand(const std::string& id, const std::string& tag);
    };

    class RemoveTagFromMessageCommand : public Orvane::ServerSync::Command {
    public:
        RemoveTagFromMessageCommand(const std::string& id, const std::string& tag);
    };

    class RemoveMessageCommand : public Orvane::ServerSync::Command {
    public:
        explicit RemoveMessageCommand(const std::string& id);
    };

private:
    void Send(std::shared_ptr<Orvane::ServerSync::Command> command, std::function<void()> accepted);

    std::shared_ptr<Orvane::ServerSync::ICommandQueue> m_commandQueue;
};

} // namespace M3Core
