#include "qbl/character/binarytree.h"

namespace {

using NODE = GENERIC_BINARY_TREE_NODE;

// A missing child reads as black.
uint32_t ColourOf(const NODE* node) { return node ? node->Colour : TREE_BLACK; }
bool IsBlack(const NODE* node) { return ColourOf(node) == TREE_BLACK; }
bool IsRed(const NODE* node) { return ColourOf(node) == TREE_RED; }

// The leaf's colour never changes.
void Paint(NODE* node, uint32_t colour) {
    if (node) node->SetColour(colour);
}

bool IsLeftChild(const NODE* node) {
    const NODE* parent = node->GetParent();
    return parent && parent->GetLeft() == node;
}
bool IsRightChild(const NODE* node) {
    const NODE* parent = node->GetParent();
    return parent && parent->GetRight() == node;
}

}  // namespace

NODE* GENERIC_BINARY_TREE_NODE::GetGrandparent() const {
    NODE* parent = GetParent();
    return parent ? parent->GetParent() : nullptr;
}

NODE* GENERIC_BINARY_TREE_NODE::GetUncle() const {
    NODE* parent = GetParent();
    return parent ? parent->GetSibling() : nullptr;
}

NODE* GENERIC_BINARY_TREE_NODE::GetSibling() const {
    NODE* parent = GetParent();
    if (!parent) return nullptr;
    return parent->GetLeft() == this ? parent->GetRight() : parent->GetLeft();
}

int GENERIC_BINARY_TREE_NODE::Compare(const NODE& other) const {
    return this == &other ? 0 : (this < &other ? -1 : 1);
}

// Rotation toward one side: the child on the other side takes the node's
// place and the node becomes that child's child on this side.
void GENERIC_BINARY_TREE::Rotate(NODE* node, bool left) {
    auto outer_child = [left](const NODE* n) { return left ? n->GetRight() : n->GetLeft(); };
    auto inner_child = [left](const NODE* n) { return left ? n->GetLeft() : n->GetRight(); };
    auto set_outer = [left](NODE* n, NODE* child) { left ? n->SetRight(child) : n->SetLeft(child); };
    auto set_inner = [left](NODE* n, NODE* child) { left ? n->SetLeft(child) : n->SetRight(child); };

    NODE* y = outer_child(node);
    if (IsLeaf(y)) return;
    NODE* parent = node->GetParent();
    NODE* inner = inner_child(y);
    set_outer(node, inner);
    if (!IsLeaf(inner)) inner->SetParent(node);
    if (!parent)
        Root = y;
    else if (parent->GetLeft() == node)
        parent->SetLeft(y);
    else
        parent->SetRight(y);
    set_inner(y, node);
    node->SetParent(y);
    y->SetParent(parent);
}

void GENERIC_BINARY_TREE::RotateLeft(NODE* node) { Rotate(node, true); }
void GENERIC_BINARY_TREE::RotateRight(NODE* node) { Rotate(node, false); }

void GENERIC_BINARY_TREE::InsertRotateParent(NODE* node) {
    NODE* parent = node->GetParent();
    NODE* grandparent = node->GetGrandparent();
    if (parent && grandparent) {
        if (IsRightChild(node) && grandparent->GetLeft() == parent) {
            RotateLeft(parent);
            node = parent;
        } else if (IsLeftChild(node) && grandparent->GetRight() == parent) {
            RotateRight(parent);
            node = parent;
        }
    }
    InsertRotateGrandparent(node);
}

void GENERIC_BINARY_TREE::InsertRotateGrandparent(NODE* node) {
    NODE* grandparent = node->GetGrandparent();
    NODE* parent = node->GetParent();
    if (!parent || !grandparent) return;
    Paint(parent, TREE_BLACK);
    Paint(grandparent, TREE_RED);
    if (IsLeftChild(node) && grandparent->GetLeft() == parent)
        RotateRight(grandparent);
    else
        RotateLeft(grandparent);
}

void GENERIC_BINARY_TREE::RemoveRebalance(NODE* node) {
    // At the root the shortage is shared by every path: nothing to do.
    if (node->GetParent()) RemoveRedSibling(node);
}

void GENERIC_BINARY_TREE::RemoveRedSibling(NODE* node) {
    NODE* sibling = node->GetSibling();
    NODE* parent = node->GetParent();
    if (IsRed(sibling)) {
        Paint(parent, TREE_RED);
        Paint(sibling, TREE_BLACK);
        if (IsLeftChild(node))
            RotateLeft(parent);
        else
            RotateRight(parent);
    }
    RemoveBlackSibling(node);
}

void GENERIC_BINARY_TREE::RemoveBlackSibling(NODE* node) {
    NODE* parent = node->GetParent();
    NODE* sibling = node->GetSibling();
    if (IsBlack(parent) && IsBlack(sibling) && sibling && IsBlack(sibling->GetLeft()) &&
        IsBlack(sibling->GetRight())) {
        Paint(sibling, TREE_RED);
        RemoveRebalance(parent);
    } else {
        RemoveRedParent(node);
    }
}

void GENERIC_BINARY_TREE::RemoveRedParent(NODE* node) {
    NODE* parent = node->GetParent();
    NODE* sibling = node->GetSibling();
    if (IsRed(parent) && IsBlack(sibling) && sibling && IsBlack(sibling->GetLeft()) && IsBlack(sibling->GetRight())) {
        Paint(sibling, TREE_RED);
        Paint(parent, TREE_BLACK);
    } else {
        RemoveRotateSibling(node);
    }
}

void GENERIC_BINARY_TREE::RemoveRotateSibling(NODE* node) {
    NODE* sibling = node->GetSibling();
    if (sibling && IsBlack(sibling)) {
        if (IsLeftChild(node) && IsBlack(sibling->GetRight()) && IsRed(sibling->GetLeft())) {
            Paint(sibling, TREE_RED);
            Paint(sibling->GetLeft(), TREE_BLACK);
            RotateRight(sibling);
        } else if (IsRightChild(node) && IsBlack(sibling->GetLeft()) && IsRed(sibling->GetRight())) {
            Paint(sibling, TREE_RED);
            Paint(sibling->GetRight(), TREE_BLACK);
            RotateLeft(sibling);
        }
    }
    RemoveRotateParent(node);
}

void GENERIC_BINARY_TREE::RemoveRotateParent(NODE* node) {
    NODE* parent = node->GetParent();
    NODE* sibling = node->GetSibling();
    if (!parent || !sibling) return;
    Paint(sibling, ColourOf(parent));
    Paint(parent, TREE_BLACK);
    if (IsLeftChild(node)) {
        Paint(sibling->GetRight(), TREE_BLACK);
        RotateLeft(parent);
    } else {
        Paint(sibling->GetLeft(), TREE_BLACK);
        RotateRight(parent);
    }
}
