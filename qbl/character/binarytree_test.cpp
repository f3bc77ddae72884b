#include <gtest/gtest.h>

#include "qbl/character/binarytree.h"

namespace {

using NODE = GENERIC_BINARY_TREE_NODE;

// Hand-built trees: nodes are linked by the test, missing children are the
// tree's leaf.
class TreeSteps : public testing::Test {
protected:
    NODE* Make(NODE& node, uint32_t colour, NODE* left = nullptr, NODE* right = nullptr) {
        node.Colour = colour;
        node.SetLeft(left ? left : m_Tree.GetLeaf());
        node.SetRight(right ? right : m_Tree.GetLeaf());
        if (left) left->SetParent(&node);
        if (right) right->SetParent(&node);
        return &node;
    }
    void SetRoot(NODE* root) {
        m_Tree.Root = root;
        root->SetParent(nullptr);
    }
    // Black nodes on every path down to a missing child; -1 when the paths
    // disagree or a red node has a red child.
    int BlackHeight(const NODE* node) {
        if (m_Tree.IsLeaf(node)) return 1;
        if (node->Colour == TREE_RED &&
            ((!m_Tree.IsLeaf(node->GetLeft()) && node->GetLeft()->Colour == TREE_RED) ||
             (!m_Tree.IsLeaf(node->GetRight()) && node->GetRight()->Colour == TREE_RED)))
            return -1;
        int left = BlackHeight(node->GetLeft());
        int right = BlackHeight(node->GetRight());
        if (left < 0 || left != right) return -1;
        return left + (node->Colour == TREE_BLACK ? 1 : 0);
    }

    GENERIC_BINARY_TREE m_Tree;
    NODE a, b, c, d, e, f, g;
};

TEST_F(TreeSteps, LeafIsBlackAndIgnoresWrites) {
    NODE* leaf = m_Tree.GetLeaf();
    leaf->SetColour(TREE_RED);
    leaf->SetParent(&a);
    leaf->SetLeft(&a);
    EXPECT_EQ(leaf->GetColour(), TREE_BLACK);
    EXPECT_EQ(leaf->GetParent(), nullptr);
    EXPECT_EQ(leaf->GetLeft(), nullptr);
    EXPECT_EQ(leaf->GetSibling(), nullptr);
}

TEST_F(TreeSteps, GrandparentStepRotatesRightOnlyForTheLeftLeftCase) {
    // g = a (black) with left child p = b (red), whose left child n = c is red.
    SetRoot(Make(a, TREE_BLACK, Make(b, TREE_RED, Make(c, TREE_RED)), Make(d, TREE_BLACK)));
    m_Tree.InsertRotateGrandparent(&c);
    EXPECT_EQ(m_Tree.Root, &b);
    EXPECT_EQ(b.Colour, TREE_BLACK);
    EXPECT_EQ(a.Colour, TREE_RED);
    EXPECT_EQ(b.GetLeft(), &c);
    EXPECT_EQ(b.GetRight(), &a);
    EXPECT_EQ(a.GetParent(), &b);
}

TEST_F(TreeSteps, GrandparentStepOnAnInnerGrandchildStillRotatesLeft) {
    // g = a with right child p = b, whose left child n = c: an inner grandchild.
    SetRoot(Make(a, TREE_BLACK, nullptr, Make(b, TREE_RED, Make(c, TREE_RED))));
    m_Tree.InsertRotateGrandparent(&c);
    EXPECT_EQ(b.Colour, TREE_BLACK);
    EXPECT_EQ(a.Colour, TREE_RED);
    EXPECT_EQ(m_Tree.Root, &b);
    EXPECT_EQ(b.GetLeft(), &a);
    EXPECT_EQ(a.GetRight(), &c);  // p's former left child moved under g
    EXPECT_EQ(c.GetParent(), &a);
    EXPECT_EQ(b.GetParent(), nullptr);
}

TEST_F(TreeSteps, ParentStepStraightensAnInnerGrandchildFirst) {
    SetRoot(Make(a, TREE_BLACK, Make(b, TREE_RED, nullptr, Make(c, TREE_RED))));
    m_Tree.InsertRotateParent(&c);
    EXPECT_EQ(m_Tree.Root, &c);
    EXPECT_EQ(c.GetLeft(), &b);
    EXPECT_EQ(c.GetRight(), &a);
    EXPECT_EQ(c.Colour, TREE_BLACK);
    EXPECT_GT(BlackHeight(m_Tree.Root), 0);
}

TEST_F(TreeSteps, RebalanceAtTheRootChangesNothing) {
    SetRoot(Make(a, TREE_BLACK, Make(b, TREE_RED), Make(c, TREE_BLACK)));
    m_Tree.RemoveRebalance(&a);
    EXPECT_EQ(m_Tree.Root, &a);
    EXPECT_EQ(a.Colour, TREE_BLACK);
    EXPECT_EQ(b.Colour, TREE_RED);
    EXPECT_EQ(c.Colour, TREE_BLACK);
    EXPECT_EQ(a.GetLeft(), &b);
    EXPECT_EQ(a.GetRight(), &c);
}

TEST_F(TreeSteps, RebalanceBelowTheRootRunsTheRemovalChain) {
    // n = b lost a black node below it: its path is one black short of c's.
    SetRoot(Make(a, TREE_BLACK, Make(b, TREE_BLACK), Make(c, TREE_BLACK, Make(d, TREE_BLACK), Make(e, TREE_BLACK))));
    m_Tree.RemoveRebalance(&b);
    // Parent, sibling and nephews black: the sibling turns red and the
    // shortage moves to the root, where it is shared.
    EXPECT_EQ(c.Colour, TREE_RED);
    EXPECT_EQ(m_Tree.Root, &a);
}

TEST_F(TreeSteps, InnerRedNephewBecomesOuterThenTheParentRotates) {
    // n = b (black) is one black short of its sibling s = c (black), whose
    // inner child d is red and outer child g black.
    SetRoot(Make(a, TREE_RED, Make(b, TREE_BLACK),
                 Make(c, TREE_BLACK, Make(d, TREE_RED, Make(e, TREE_BLACK), Make(f, TREE_BLACK)), Make(g, TREE_BLACK))));
    ASSERT_EQ(BlackHeight(a.GetLeft()) + 1, BlackHeight(a.GetRight()));
    m_Tree.RemoveRotateSibling(&b);
    EXPECT_EQ(m_Tree.Root, &d);  // the nephew moved up twice
    EXPECT_EQ(d.Colour, TREE_RED);  // takes the parent's colour
    EXPECT_EQ(d.GetLeft(), &a);
    EXPECT_EQ(d.GetRight(), &c);
    EXPECT_EQ(a.Colour, TREE_BLACK);
    EXPECT_EQ(c.Colour, TREE_BLACK);
    EXPECT_EQ(a.GetLeft(), &b);
    EXPECT_EQ(a.GetRight(), &e);
    EXPECT_EQ(c.GetLeft(), &f);
    // The shortage is gone: both sides hold the same number of black nodes.
    EXPECT_GT(BlackHeight(&d), 0);
}

TEST_F(TreeSteps, MirroredInnerNephewOnTheRight) {
    SetRoot(Make(a, TREE_BLACK, Make(c, TREE_BLACK, nullptr, Make(d, TREE_RED)), Make(b, TREE_BLACK)));
    m_Tree.RemoveRotateSibling(&b);
    EXPECT_EQ(m_Tree.Root, &d);
    EXPECT_EQ(d.GetLeft(), &c);
    EXPECT_EQ(d.GetRight(), &a);
    EXPECT_EQ(d.Colour, TREE_BLACK);
    EXPECT_EQ(c.Colour, TREE_BLACK);
    EXPECT_EQ(a.Colour, TREE_BLACK);
    EXPECT_EQ(a.GetRight(), &b);
}

TEST_F(TreeSteps, RedSiblingGoesStraightToTheFinalStep) {
    SetRoot(Make(a, TREE_BLACK, Make(b, TREE_BLACK), Make(c, TREE_RED, Make(d, TREE_RED))));
    m_Tree.RemoveRotateSibling(&b);
    // No rotation at the sibling: the final step rotates at the parent, the
    // sibling takes its colour and the parent turns black.
    EXPECT_EQ(m_Tree.Root, &c);
    EXPECT_EQ(c.Colour, TREE_BLACK);
    EXPECT_EQ(c.GetLeft(), &a);
    EXPECT_EQ(a.GetRight(), &d);
    EXPECT_EQ(d.Colour, TREE_RED);
}

}  // namespace
