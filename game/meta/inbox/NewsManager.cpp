/*
 * Turns the backend's inbox messages into NewsItemModel values and keeps the local list in step
 * with the player's actions. A change is applied to the local list at once, then or beforehand
 * queued as a command, without waiting for the answer. UpdatedPendingNews tells views that read
 * tags have changed. All commands go through Send, which runs a callback only when the answer
 * carries no error.
 */
#include "game/meta/inbox/NewsManager.h"

#include "framework/backend/commands/ICommandQueue.h"
#include "game/widgets/ParseUtils.h"
#include "host/Console.h"

namespace M3Core {
namespace {

using Orvane::Attributes::Attr;
using Orvane::Attributes::AttrDic;

std::string TextOf(const Attr& value) {
    return value.AsValue().ToValue<std::string>();
}

} // namespace

NewsItemModel NewsItemModelParser::Parse(const Attr& message) {
    const AttrDic payload = message["payload"].AsDic();
    NewsItemModel item{.Id = TextOf(message["message_id"]),
                       .Type = EnumUtils::TryParseEnum(TextOf(payload["message_type"]), NewsItemType::Link),
                       .CreationTimestamp = message["creation_ts"].ToLong(),
                       .ButtonTextKey = TextOf(payload["button_key"]),
                       .HeaderKey = TextOf(payload["subject_key"]),
                       .TextKey = TextOf(payload["body_key"]),
                       .Icon = TextOf(payload["icon"]),
                       .OpenURL = TextOf(payload["uri"])};
    // Without this key Reward stays empty. With the key but no entries it holds an empty pool,
    // which CollectReward still hands out.
    if (payload.ContainsKey("rewards")) {
        item.Reward.emplace();
        for (const auto& [name, amount] : payload["rewards"].AsDic()) {
            item.Reward->Set(name, amount.ToInt());
        }
    }
    for (const Attr& tag : message["tags"].AsList()) {
        item.Tags.push_back(TextOf(tag));
    }
    return item;
}

std::vector<NewsItemModel> NewsItemModelParser::ParseList(const Attr& messages) {
    std::vector<NewsItemModel> items;
    for (const Attr& message : messages.AsList()) {
        // The try stands inside the loop so that a refused message costs only itself. Parse
        // finishes before push_back, so no half-read item enters the list. Exceptions of unrelated
        // types still reach the caller.
        try {
            items.push_back(Parse(message));
        } catch (const ResourceException& exception) {
            Host::LogWarning(std::string("A message of the inbox is skipped: ") + exception.what());
        }
    }
    return items;
}

// The pointer leads into the vector, so it must not be kept across anything that adds or erases
// items.
NewsItemModel* NewsModel::GetItemModelById(std::string_view id) {
    const auto item = std::ranges::find(NewsItems, id, &NewsItemModel::Id);
    return item != NewsItems.end() ? &*item : nullptr;
}

bool NewsManager::IsReadNews(std::string_view id) {
    const NewsItemModel* item = NewsModel.GetItemModelById(id);
    // An unknown id counts as unread.
    return item != nullptr && item->HasTag(kReadTag);
}

int NewsManager::GetUnreadNewsCount() const {
    // An item counts as unread until it carries the tag: with three messages, one of them tagged,
    // the result is 2.
    return static_cast<int>(
        std::ranges::count_if(NewsModel.NewsItems, [](const NewsItemModel& item) { return !item.HasTag(kReadTag); }));
}

void NewsManager::AddReadNewsList(const std::vector<std::string>& ids) {
    for (const std::string& id : ids) {
        // Skips messages already read, so opening the inbox again neither doubles their tag nor
        // sends the command a second time.
        if (!IsReadNews(id)) {
            AddTag(id, kReadTag);
        }
    }
}

// The command is sent even when no local message has this id. No callback is passed, so a refusal
// by the backend leaves the local tag in place.
void NewsManager::AddTag(const std::string& id, const std::string& tag) {
    if (NewsItemModel* item = NewsModel.GetItemModelById(id)) {
        item->Tags.push_back(tag);
    }
    UpdatedPendingNews.Raise();
    AddTagToMessageSync(id, tag);
}

void NewsManager::ResetReadNews() {
    bool changed = false;
    for (NewsItemModel& item : NewsModel.NewsItems) {
        if (const auto tag = std::ranges::find(item.Tags, kReadTag); tag != item.Tags.end()) {
            // The erase ends the use of this iterator; the outer loop runs over the items, not
            // their tags, and goes on unharmed.
            item.Tags.erase(tag);
            RemoveTagFromMessageSync(item.Id, kReadTag);
            changed = true;
        }
    }
    // Raised once after the loop, however many messages changed, and not at all when none was
    // read.
    if (changed) {
        UpdatedPendingNews.Raise();
    }
}

std::optional<ResourcePool> NewsManager::CollectReward(const std::string& id) {
    const NewsItemModel* item = NewsModel.GetItemModelById(id);
    // Copied out before the erase below, which leaves the item pointer dangling. Since the message
    // then is gone, a second call with the same id finds nothing and returns nullopt.
    std::optional<ResourcePool> reward = item != nullptr ? item->Reward : std::nullopt;
    if (reward) {
        RemoveMessageSync(id);
        // The id is captured by value, so the comparison holds even if the caller passed a
        // reference to the Id of an item that the erase moves or destroys.
        std::erase_if(NewsModel.NewsItems, [id](const NewsItemModel& other) { return other.Id == id; });
    }
    return reward;
}

void NewsManager::AddTagToMessageSync(const std::string& id, const std::string& tag, TagCallback done) {
    // The closure owns copies of the id and tag, because the answer may come after the caller's
    // strings are gone.
    Send(std::make_shared<AddTagToMessageCommand>(id, tag), [id, tag, done = std::move(done)] {
        if (done) {
            done(id, tag);
        }
    });
}

void NewsManager::RemoveTagFromMessageSync(const std::string& id, const std::string& tag, TagCallback done) {
    Send(std::make_shared<RemoveTagFromMessageCommand>(id, tag), [id, tag, done = std::move(done)] {
        if (done) {
            done(id, tag);
        }
    });
}

void NewsManager::RemoveMessageSync(const std::string& id, MessageCallback done) {
    Send(std::make_shared<RemoveMessageCommand>(id), [id, done = std::move(done)] {
        if (done) {
            done(id);
        }
    });
}

void NewsManager::Send(std::shared_ptr<Orvane::ServerSync::Command> command, std::function<void()> accepted) {
    // Without a queue the local changes stand, nothing is sent and the callback never runs.
    if (!m_commandQueue) {
        return;
    }
    // The answer's handler captures only the callback and not this manager, so it does not depend
    // on the manager still existing.
    m_commandQueue->Add(std::move(command),
                        [accepted = std::move(accepted)](const Attr&, const Orvane::Base::Error& error) {
                            if (!error.HasError()) {
                                accepted();
                            }
                        });
}

NewsManager::AddTagToMessageCommand::AddTagToMessageCommand(const std::string& id, const std::string& tag)
    : Command("inbox.message.tag.add", AttrDic{{"message_id", id}, {"tag", tag}}) {}

NewsManager::RemoveTagFromMessageCommand::RemoveTagFromMessageCommand(const std::string& id, const std::string& tag)
    : Command("inbox.message.tag.remove", AttrDic{{"message_id", id}, {"tag", tag}}) {}

NewsManager::RemoveMessageCommand::RemoveMessageCommand(const std::string& id)
    : Command("inbox.message.remove", AttrDic{{"message_id", id}}) {}

} // namespace M3Core
