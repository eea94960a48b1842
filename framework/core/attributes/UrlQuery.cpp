/*
 * Converts between URL queries and attribute trees. The parser cuts the text at & and each piece
 * at its first =, and a QueryTree grows from the pieces: a bracketed name is a path, and Store
 * works out the nodes along it. The segments met so far decide whether a node is a list or a
 * dictionary. The serializer walks down the tree, carrying the name built up so far.
 */
#include "framework/core/attributes/UrlQuery.h"

#include "framework/core/utils/StringUtils.h"
#include "support/Numbers.h"
#include "support/Text.h"

namespace Orvane::Attributes {
namespace {

using Utils::StringUtils::EscapeDataString;
using Utils::StringUtils::UnescapeDataString;

/// Builds the tree of one query.
class QueryTree {
public:
    [[nodiscard]] AttrDic Root() const { return m_root; }

    void AddUnnamed(const Attr& value) {
        if (!m_root.ContainsKey("")) {
            m_root.Set("", AttrList());
        }
        // An earlier piece "=x" puts a text under the empty key, and an unnamed value after it is
        // dropped.
        if (m_root[""].IsList()) {
            m_root[""].AsList().Add(value);
        }
    }

    void Add(std::string_view name, const Attr& value) {
        std::vector<std::string> path = Support::Split(name, '[');
        // A name with too many segments is kept whole as one key, which bounds the recursion in
        // Store.
        if (std::ssize(path) > kMaxAttrDepth) {
            m_root.Set(name, value);
            return;
        }
        for (std::string& segment : path) {
            // The name c[d][0] was split into "c", "d]" and "0]", and becomes c, d and 0.
            segment = std::string(Support::Trim(UnescapeDataString(segment), "]"));
        }
        Store(m_root, path, value);
    }

private:
    /// Gives the node that takes the place of `node` once the value is stored below it.
    Attr Store(const Attr& node, std::span<const std::string> path, const Attr& value) {
        if (path.empty()) {
            return value;
        }
        if (!node.IsDic()) {
            AttrList list = node.AsList();
            if (const auto index = MakeRoom(list, path.front())) {
                list.Set(*index, Store(list[*index], path.subspan(1), value));
                return list;
            }
        }
        // A segment that is no usable index turns a list into a dictionary keyed by position:
        // after a[0]=x, the piece a[k]=y makes a {0: x, k: y}.
        AttrDic dic = node.IsList() ? ToDictionary(node.AsList()) : node.AsDic();
        dic.Set(path.front(), Store(dic[path.front()], path.subspan(1), value));
        return dic;
    }

    /// Fills a list up to the position that a segment stands for. Nothing when it stands for none.
    std::optional<int> MakeRoom(AttrList& list, const std::string& segment) {
        // An empty segment, as in b[], stands for the position after the last element.
        const auto index = segment.empty() ? list.Count() : Support::Parse<int>(segment);
        if (!index || *index < 0 || *index - list.Count() > m_gapsLeft) {
            return std::nullopt;
        }
        // The allowance is shared by the whole query, so that many names cannot add up to huge
        // lists either. Index 5 in a list of 2 uses up 3 of it; an index already in the list uses
        // none.
        m_gapsLeft -= std::max(*index - list.Count(), 0);
        while (list.Count() <= *index) {
            list.Add("");
        }
        return index;
    }

    /// Unlike `AsDic` it copies nothing, so that converting at every level stays cheap.
    static AttrDic ToDictionary(const AttrList& list) {
        AttrDic dic;
        for (const Attr& element : list) {
            dic.Set(std::to_string(dic.Count()), element);
        }
        return dic;
    }

    AttrDic m_root;
    int m_gapsLeft = 10'000;
};

// Only leaves add a piece, so an empty container leaves no trace. {c: {d: [1, 2]}} gives c[d][]=1
// and c[d][]=2.
void CollectPieces(const Attr& attr, const std::string& name, std::vector<std::string>& pieces) {
    if (attr.IsDic()) {
        for (const auto& [key, child] : attr.AsDic()) {
            CollectPieces(child, name.empty() ? EscapeDataString(key) : name + '[' + EscapeDataString(key) + ']',
                          pieces);
        }
    } else if (attr.IsList()) {
        for (const Attr& element : attr.AsList()) {
            CollectPieces(element, name.empty() ? name : name + "[]", pieces);
        }
    } else {
        pieces.push_back((name.empty() ? name : name + '=') + EscapeDataString(attr.ToString()));
    }
}

} // namespace

std::optional<Attr> UrlQueryAttrParser::ParseString(std::string_view text) const {
    QueryTree tree;
    for (const std::string& untrimmed : Support::Split(Support::TrimStart(text, "?"), '&')) {
        const std::string_view piece = Support::Trim(untrimmed);
        if (const std::size_t assign = piece.find('='); assign != std::string_view::npos) {
            // Decoding comes after the cutting, so an escaped & or = stays part of its name or
            // value.
            tree.Add(UnescapeDataString(piece.substr(0, assign)), UnescapeDataString(piece.substr(assign + 1)));
        } else if (!piece.empty()) {
            tree.AddUnnamed(UnescapeDataString(piece));
        }
    }
    return tree.Root();
}

std::string UrlQueryAttrSerializer::SerializeString(const Attr& attr) const {
    std::vector<std::string> pieces;
    CollectPieces(attr, {}, pieces);
    return Support::Join(pieces, "&");
}

} // namespace Orvane::Attributes
