#pragma once

#include "multiplayer/physics/Rigid.h"
#include "multiplayer/physics/util/ResourcePool.h"

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

namespace Rigid::Collision {

template <class T>
struct DynamicTreeNode {
    static constexpr int NullNode = -1;

    RBBox AABB;
    /// The margin by which a leaf's box is fattened.
    float MinorRandomExtension = 0;
    int Child1 = NullNode;
    int Child2 = NullNode;
    int LeafCount = 0;
    /// The parent of a node in use, the next free node otherwise.
    int ParentOrNext = NullNode;
    T UserData{};

    [[nodiscard]] bool IsLeaf() const { return Child1 == NullNode; }
};

/// A binary tree of boxes. Its leaves, the proxies, are fattened so that small moves cost nothing, and keep their ids
/// for life. One thread uses it at a time.
template <class T>
class DynamicTree {
public:
    using Node = DynamicTreeNode<T>;

    static constexpr int NullNode = Node::NullNode;
    /// How many displacements ahead a moved proxy's box reaches.
    static constexpr float SettingsAABBMultiplier = 2;

    /// Margins are drawn at random below rndExtension, so that proxies that move together do not all leave at once.
    explicit DynamicTree(float rndExtension = 0.1f) : m_randomExtension(rndExtension) { Grow(16); }

    [[nodiscard]] int Root() const { return m_root; }
    [[nodiscard]] const std::vector<Node>& Nodes() const { return m_nodes; }
    [[nodiscard]] const T& GetUserData(int proxyId) const { return m_nodes.at(proxyId).UserData; }
    [[nodiscard]] const RBBox& GetFatAABB(int proxyId) const { return m_nodes.at(proxyId).AABB; }

    int AddProxy(RBBox aabb, T userData) {
        const int id = AllocateNode();
        Node& leaf = m_nodes[id];
        leaf.MinorRandomExtension = static_cast<float>(std::uniform_real_distribution()(m_random)) * m_randomExtension;
        leaf.AABB = aabb;
        leaf.AABB.Grow(RVector(leaf.MinorRandomExtension));
        leaf.UserData = std::move(userData);
        leaf.LeafCount = 1;
        InsertLeaf(id);
        return id;
    }

    void RemoveProxy(int proxyId) {
        RemoveLeaf(proxyId);
        FreeNode(proxyId);
    }

    /// False, with nothing changed, while the stored box still holds the new one.
    bool MoveProxy(int proxyId, RBBox aabb, const RVector& displacement) {
        if (GetFatAABB(proxyId).Contains(aabb) == RBBox::ContainmentType::Contains) {
            return false;
        }
        RemoveLeaf(proxyId);
        aabb.Grow(RVector(m_nodes[proxyId].MinorRandomExtension));
        aabb.Sweep(SettingsAABBMultiplier * displacement);
        m_nodes[proxyId].AABB = aabb;
        InsertLeaf(proxyId);
        return true;
    }

    /// Appends the proxies whose boxes overlap the box.
    void Query(const RBBox& aabb, std::vector<int>& result) const {
        Collect(result, [&](const RBBox& box) { return box.Overlaps(aabb); });
    }

    /// Appends the proxies whose boxes an endless ray hits.
    void Query(const RVector& origin, const RVector& direction, std::vector<int>& result) const {
        Collect(result, [&](const RBBox& box) { return box.RayIntersect(origin, direction); });
    }

    /// For each overlapping pair, appends this tree's proxy to `my` and the other tree's to `other`.
    void Query(std::vector<int>& other, std::vector<int>& my, const DynamicTree& tree) const {
        if (m_root == NullNode || tree.m_root == NullNode) {
            return;
        }
        const Borrowed stack(m_pairStackPool);
        stack->assign(1, {m_root, tree.m_root});
        while (!stack->empty()) {
            const auto [myId, otherId] = stack->back();
            stack->pop_back();
            const Node& a = m_nodes[myId];
            const Node& b = tree.m_nodes[otherId];
            if (!a.AABB.Overlaps(b.AABB)) {
                continue;
            }
            if (a.IsLeaf() && b.IsLeaf()) {
                my.push_back(myId);
                other.push_back(otherId);
            } else if (b.IsLeaf()) {
                stack->insert(stack->end(), {{a.Child1, otherId}, {a.Child2, otherId}});
            } else if (a.IsLeaf()) {
                stack->insert(stack->end(), {{myId, b.Child1}, {myId, b.Child2}});
            } else {
                stack->insert(stack->end(),
                              {{a.Child1, b.Child1}, {a.Child1, b.Child2}, {a.Child2, b.Child1}, {a.Child2, b.Child2}});
            }
        }
    }

    /// 0 for an empty tree and 1 for a single proxy.
    [[nodiscard]] int ComputeHeight() const { return Height(m_root); }

    [[nodiscard]] int CountLeaves(int nodeId) const {
        if (nodeId == NullNode) {
            return 0;
        }
        const Node& node = m_nodes.at(nodeId);
        return node.IsLeaf() ? 1 : CountLeaves(node.Child1) + CountLeaves(node.Child2);
    }

    /// Whether the root knows how many leaves lie below it.
    [[nodiscard]] bool Validate() const {
        return m_root == NullNode || CountLeaves(m_root) == m_nodes[m_root].LeafCount;
    }

private:
    [[nodiscard]] int Height(int id) const {
        return id == NullNode ? 0 : 1 + std::max(Height(m_nodes[id].Child1), Height(m_nodes[id].Child2));
    }

    void Grow(int capacity) {
        const int firstNew = static_cast<int>(m_nodes.size());
        m_nodes.resize(capacity);
        for (int id = capacity - 1; id >= firstNew; --id) {
            FreeNode(id);
        }
    }

    /// May move the nodes, so no reference to one survives it.
    int AllocateNode() {
        if (m_freeList == NullNode) {
            Grow(2 * static_cast<int>(m_nodes.size()));
        }
        return std::exchange(m_freeList, std::exchange(m_nodes[m_freeList].ParentOrNext, NullNode));
    }

    void FreeNode(int id) {
        m_nodes[id] = {};
        m_nodes[id].ParentOrNext = std::exchange(m_freeList, id);
    }

    /// How much surface the tree gains when the box goes below this node.
    [[nodiscard]] float DescentCost(int id, const RBBox& box) const {
        const Node& node = m_nodes[id];
        return RBBox::CreateMerged(box, node.AABB).Perimeter() - (node.IsLeaf() ? 0 : node.AABB.Perimeter());
    }

    /// Finds the leaf to pair a new box with, and makes room for it in the nodes on the way.
    int DescendToSibling(const RBBox& box) {
        int id = m_root;
        while (!m_nodes[id].IsLeaf()) {
            Node& node = m_nodes[id];
            node.AABB = RBBox::CreateMerged(node.AABB, box);
            ++node.LeafCount;
            id = DescentCost(node.Child1, box) < DescentCost(node.Child2, box) ? node.Child1 : node.Child2;
        }
        return id;
    }

    /// Hangs a node where another one hangs.
    void TakePlace(int newcomer, int incumbent) {
        const int parent = m_nodes[incumbent].ParentOrNext;
        m_nodes[newcomer].ParentOrNext = parent;
        if (parent == NullNode) {
            m_root = newcomer;
        } else if (m_nodes[parent].Child1 == incumbent) {
            m_nodes[parent].Child1 = newcomer;
        } else {
            m_nodes[parent].Child2 = newcomer;
        }
    }

    void Refit(int id) {
        Node& node = m_nodes[id];
        node.AABB = RBBox::CreateMerged(m_nodes[node.Child1].AABB, m_nodes[node.Child2].AABB);
        node.LeafCount = m_nodes[node.Child1].LeafCount + m_nodes[node.Child2].LeafCount;
    }

    void InsertLeaf(int leaf) {
        if (m_root == NullNode) {
            m_root = leaf;
            m_nodes[leaf].ParentOrNext = NullNode;
            return;
        }
        const int sibling = DescendToSibling(m_nodes[leaf].AABB);
        const int parent = AllocateNode();
        TakePlace(parent, sibling);
        m_nodes[parent].Child1 = sibling;
        m_nodes[parent].Child2 = leaf;
        m_nodes[sibling].ParentOrNext = parent;
        m_nodes[leaf].ParentOrNext = parent;
        Refit(parent);
    }

    void RemoveLeaf(int leaf) {
        if (leaf == m_root) {
            m_root = NullNode;
            return;
        }
        const int parent = m_nodes.at(leaf).ParentOrNext;
        const int sibling = m_nodes[parent].Child1 == leaf ? m_nodes[parent].Child2 : m_nodes[parent].Child1;
        TakePlace(sibling, parent);
        FreeNode(parent);
        for (int id = m_nodes[sibling].ParentOrNext; id != NullNode; id = m_nodes[id].ParentOrNext) {
            Refit(id);
        }
    }

    template <class Meets>
    void Collect(std::vector<int>& result, Meets meets) const {
        if (m_root == NullNode) {
            return;
        }
        const Borrowed stack(m_stackPool);
        stack->assign(1, m_root);
        while (!stack->empty()) {
            const int id = stack->back();
            stack->pop_back();
            const Node& node = m_nodes[id];
            if (!meets(node.AABB)) {
                continue;
            }
            if (node.IsLeaf()) {
                result.push_back(id);
            } else {
                stack->insert(stack->end(), {node.Child1, node.Child2});
            }
        }
    }

    std::vector<Node> m_nodes;
    int m_root = NullNode;
    int m_freeList = NullNode;
    float m_randomExtension;
    /// Always seeded alike, so that runs repeat.
    std::minstd_rand m_random;
    mutable ResourcePool<std::vector<int>> m_stackPool;
    mutable ResourcePool<std::vector<std::pair<int, int>>> m_pairStackPool;
};

} // namespace Rigid::Collision
