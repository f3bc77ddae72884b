// The balanced (red-black) binary search tree that the character binding's
// static dictionaries keep their entries in. Every node is red or black, the
// root is black, a red node has no red child, and every path down to a
// missing child passes the same number of black nodes. Insertion and removal
// restore these rules through a chain of case steps, one configuration each.
#pragma once

#include <cstdint>

constexpr uint32_t TREE_RED = 0;
constexpr uint32_t TREE_BLACK = 1;

class GENERIC_BINARY_TREE_NODE {
public:
    virtual ~GENERIC_BINARY_TREE_NODE() = default;

    virtual GENERIC_BINARY_TREE_NODE* GetParent() const { return m_Parent; }
    virtual GENERIC_BINARY_TREE_NODE* GetLeft() const { return m_Left; }
    virtual GENERIC_BINARY_TREE_NODE* GetRight() const { return m_Right; }
    virtual void SetParent(GENERIC_BINARY_TREE_NODE* node) { m_Parent = node; }
    virtual void SetLeft(GENERIC_BINARY_TREE_NODE* node) { m_Left = node; }
    virtual void SetRight(GENERIC_BINARY_TREE_NODE* node) { m_Right = node; }
    virtual uint32_t GetColour() const { return Colour; }
    virtual void SetColour(uint32_t colour) { Colour = colour; }
    // Null without a parent (or grandparent).
    GENERIC_BINARY_TREE_NODE* GetGrandparent() const;
    GENERIC_BINARY_TREE_NODE* GetUncle() const;
    GENERIC_BINARY_TREE_NODE* GetSibling() const;
    // Orders nodes: below 0 when this one sorts first.
    virtual int Compare(const GENERIC_BINARY_TREE_NODE& other) const;

    // 0 red, 1 black; the steps read and write it directly.
    uint32_t Colour = TREE_RED;

private:
    GENERIC_BINARY_TREE_NODE* m_Parent = nullptr;
    GENERIC_BINARY_TREE_NODE* m_Left = nullptr;
    GENERIC_BINARY_TREE_NODE* m_Right = nullptr;
};

class GENERIC_BINARY_TREE {
public:
    // Stands for every missing child: always black, no links, and its
    // setters do nothing.
    class LEAF_NODE : public GENERIC_BINARY_TREE_NODE {
    public:
        LEAF_NODE() { Colour = TREE_BLACK; }
        GENERIC_BINARY_TREE_NODE* GetParent() const override { return nullptr; }
        GENERIC_BINARY_TREE_NODE* GetLeft() const override { return nullptr; }
        GENERIC_BINARY_TREE_NODE* GetRight() const override { return nullptr; }
        void SetParent(GENERIC_BINARY_TREE_NODE*) override {}
        void SetLeft(GENERIC_BINARY_TREE_NODE*) override {}
        void SetRight(GENERIC_BINARY_TREE_NODE*) override {}
        void SetColour(uint32_t) override {}
    };

    GENERIC_BINARY_TREE_NODE* GetLeaf() { return &m_Leaf; }
    bool IsLeaf(const GENERIC_BINARY_TREE_NODE* node) const { return !node || node == &m_Leaf; }

    void RotateLeft(GENERIC_BINARY_TREE_NODE* node);
    void RotateRight(GENERIC_BINARY_TREE_NODE* node);

    // Insertion steps, after the red-uncle step.
    void InsertRotateParent(GENERIC_BINARY_TREE_NODE* node);
    void InsertRotateGrandparent(GENERIC_BINARY_TREE_NODE* node);

    // Removal steps, in chain order; RemoveRebalance starts the chain again
    // one level up.
    void RemoveRebalance(GENERIC_BINARY_TREE_NODE* node);
    void RemoveRedSibling(GENERIC_BINARY_TREE_NODE* node);
    void RemoveBlackSibling(GENERIC_BINARY_TREE_NODE* node);
    void RemoveRedParent(GENERIC_BINARY_TREE_NODE* node);
    void RemoveRotateSibling(GENERIC_BINARY_TREE_NODE* node);
    void RemoveRotateParent(GENERIC_BINARY_TREE_NODE* node);

    GENERIC_BINARY_TREE_NODE* Root = nullptr;
    uint32_t Count = 0;

private:
    void Rotate(GENERIC_BINARY_TREE_NODE* node, bool left);

    LEAF_NODE m_Leaf;
};
