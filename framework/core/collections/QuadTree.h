#pragma once

#include "framework/core/collections/QuadTreeRect.h"
#include "support/Event.h"

#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <unordered_map>
#include <vector>

namespace Orvane::Utils {

/// The quadrants of a node. North is towards smaller y.
enum class Direction { NW, NE, SW, SE };

/// Something with a rectangle. It must leave its trees before it is destroyed.
class IQuadObject : public virtual Support::Object {
public:
    /// Raised by the object after it has moved or changed its size.
    Support::Event<IQuadObject&> BoundsChanged;

    [[nodiscard]] virtual QuadTreeRect Bounds() const = 0;
};

/// A rectangle of a quad tree, with the objects that fit into none of its quadrants. It has four children or none.
class QuadTreeNode {
public:
    QuadTreeNode(int id, const QuadTreeRect& bounds) : m_id(id), m_bounds(bounds) {}

    /// Unique within the tree.
    [[nodiscard]] int ID() const { return m_id; }
    [[nodiscard]] const QuadTreeRect& Bounds() const { return m_bounds; }
    [[nodiscard]] const QuadTreeNode* Parent() const { return m_parent; }
    [[nodiscard]] std::span<IQuadObject* const> Objects() const { return m_objects; }
    [[nodiscard]] bool HasChildNodes() const { return !m_nodes.empty(); }
    /// Null for a leaf.
    const QuadTreeNode* operator[](Direction direction) const;

private:
    friend class QuadTreeBase;

    int m_id;
    QuadTreeRect m_bounds;
    QuadTreeNode* m_parent = nullptr;
    std::vector<std::unique_ptr<QuadTreeNode>> m_nodes;
    std::vector<IQuadObject*> m_objects;
};

/// The part of a `QuadTree` that does not depend on the class of its objects.
class QuadTreeBase : public Support::Object {
public:
    /// With `sort`, queries answer in the order of insertion.
    QuadTreeBase(QuadTreeSize minLeafSize, int maxObjectsPerLeaf, bool sort = false);

    /// Null until the first insertion.
    [[nodiscard]] const QuadTreeNode* Root() const;
    /// The object's insertion number; -1 when it has none.
    [[nodiscard]] int GetSortOrder(const IQuadObject& object) const;
    [[nodiscard]] int GetObjectCount() const;
    [[nodiscard]] int GetNodeCount() const;
    /// Depth first.
    [[nodiscard]] std::vector<const QuadTreeNode*> GetAllNodes() const;
    /// Outlines every node with debug lines on the horizontal plane.
    void Draw() const;

protected:
    void Insert(IQuadObject& object);
    void Remove(IQuadObject& object);
    [[nodiscard]] std::vector<IQuadObject*> Query(const QuadTreeRect& area) const;

private:
    struct Filing {
        QuadTreeNode* node;
        int sortOrder;
    };

    void OnBoundsChanged(IQuadObject& object);
    void GrowToContain(const QuadTreeRect& bounds);
    void ExpandRoot(const QuadTreeRect& towards);
    std::unique_ptr<QuadTreeNode> MakeNode(const QuadTreeRect& bounds);
    void SetupChildNodes(QuadTreeNode& node);
    void InsertNodeObject(QuadTreeNode& node, IQuadObject& object);
    void Split(QuadTreeNode& node);
    void CheckChildNodes(QuadTreeNode* node);
    void AddQuadObjectToNode(QuadTreeNode& node, IQuadObject& object);
    QuadTreeNode& RemoveQuadObjectFromNode(IQuadObject& object);

    static QuadTreeNode* ChildContaining(const QuadTreeNode& node, const QuadTreeRect& bounds);
    /// Depth first. The children of a node for which `visit` answers false are skipped.
    static void Walk(const QuadTreeNode* node, const std::function<bool(const QuadTreeNode&)>& visit);

    QuadTreeSize m_minLeafSize;
    std::size_t m_maxObjectsPerLeaf;
    bool m_sort;
    mutable std::recursive_mutex m_mutex;
    std::unique_ptr<QuadTreeNode> m_root;
    std::unordered_map<const IQuadObject*, Filing> m_filings;
    int m_nextSortOrder = 0;
    int m_nextNodeId = 0;
};

/// A spatial index of rectangular objects, which it does not own. Its root grows to take in whatever is inserted, and
/// objects that move are filed anew. It may be used from several threads.
template <std::derived_from<IQuadObject> T>
class QuadTree : public QuadTreeBase {
public:
    using QuadTreeBase::QuadTreeBase;

    /// Throws for an object that is in the tree already, or whose bounds are not finite.
    void Insert(T& object) { QuadTreeBase::Insert(object); }
    /// Throws for an object that is not in the tree.
    void Remove(T& object) { QuadTreeBase::Remove(object); }

    /// The objects that intersect the area.
    [[nodiscard]] std::vector<T*> Query(const QuadTreeRect& area) const {
        std::vector<T*> found;
        for (IQuadObject* object : QuadTreeBase::Query(area)) {
            found.push_back(static_cast<T*>(object));
        }
        return found;
    }
};

} // namespace Orvane::Utils
