// The list order, swaps and the hidden-by-ancestor rule of groups.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "video/layer_list.h"

namespace {

class LayerListTest : public testing::Test {
 protected:
  // Child nodes are heap objects hanging off their parent's record, so they are freed here before
  // the records themselves go. The next pointer is saved before the node is deleted.
  ~LayerListTest() override {
    for (auto& record : records_) {
      while (LayerChildNode* node = record->children) {
        record->children = node->next;
        delete node;
      }
    }
  }
  // The list links the records themselves and does not own them. Each record sits behind a
  // unique_ptr, so growth of the vector moves only the pointers and the addresses in the list stay
  // valid.
  LayerRecord* Add(uint32_t number) {
    records_.push_back(std::make_unique<LayerRecord>());
    records_.back()->number = number;
    list_.Insert(records_.back().get());
    return records_.back().get();
  }
  std::vector<uint32_t> Numbers() const {
    std::vector<uint32_t> numbers;
    for (LayerRecord* record = list_.Head(); record; record = record->next) {
      // The walk follows only next, so the back links are checked along the way; a faulty previous
      // would otherwise go unseen.
      if (record->next) {
        EXPECT_EQ(record->next->previous, record);
      }
      numbers.push_back(record->number);
    }
    return numbers;
  }

  LayerList list_;
  std::vector<std::unique_ptr<LayerRecord>> records_;
};

TEST_F(LayerListTest, KeepsUnsignedNumberOrderThroughInsertsSwapsAndUnlinks) {
  Add(3);
  // As a signed number this would be negative and sort before 3, so its place at the end proves
  // the unsigned comparison.
  Add(0x80000001u);
  Add(10);
  EXPECT_EQ(Numbers(), (std::vector<uint32_t>{3, 10, 0x80000001u}));

  list_.Swap(3, 0x80000001u);
  EXPECT_EQ(Numbers(), (std::vector<uint32_t>{3, 10, 0x80000001u}));
  // The numbers look the same after the swap, but the records behind them have changed: layer 3 is
  // now the record added second.
  EXPECT_EQ(list_.Find(3), records_[1].get());
  list_.Swap(10, 9);  // no layer 9: layer 10 moves to the free number
  EXPECT_EQ(Numbers(), (std::vector<uint32_t>{3, 9, 0x80000001u}));
  EXPECT_EQ(list_.Find(10), nullptr);

  list_.Unlink(list_.Head());
  EXPECT_EQ(Numbers(), (std::vector<uint32_t>{9, 0x80000001u}));
}

TEST_F(LayerListTest, FindsByNameOnlyWithinFifteenCharacters) {
  LayerRecord* named = Add(4);
  // Fifteen characters and the terminator take 16 bytes. A longer name is not cut to fit when
  // searched for, so the one with an extra x finds nothing.
  std::strcpy(named->name, "fifteen_chars__");
  EXPECT_EQ(list_.FindByName("fifteen_chars__"), named);
  EXPECT_EQ(list_.FindByName("fifteen_chars__x"), nullptr);
  EXPECT_EQ(list_.FindByName("Fifteen_chars__"), nullptr);
}

TEST_F(LayerListTest, HidingAParentHidesEveryDescendantAndShowingRestoresThem) {
  LayerRecord* parent = Add(1);
  LayerRecord* child = Add(2);
  LayerRecord* grandchild = Add(3);
  AttachChild(parent, child);
  AttachChild(child, grandchild);

  ApplyVisibility(parent, 0);
  EXPECT_EQ(parent->hidden, kLayerHiddenSelf);
  EXPECT_EQ(child->hidden, kLayerHiddenByAncestor);
  EXPECT_EQ(grandchild->hidden, kLayerHiddenByAncestor);
  // Cleared so that the flags seen at the end can come only from showing the parent again.
  grandchild->dirty = 0;

  ApplyVisibility(parent, 1);
  EXPECT_EQ(child->hidden, 0u);
  EXPECT_EQ(grandchild->hidden, 0u);
  EXPECT_EQ(grandchild->dirty, kLayerDirtyLook | kLayerDirtyVisibility);
}

TEST_F(LayerListTest, DetachingAChildRecomputesItsWholeSubtree) {
  LayerRecord* parent = Add(1);
  LayerRecord* child = Add(2);
  LayerRecord* grandchild = Add(3);
  AttachChild(parent, child);
  AttachChild(child, grandchild);
  ApplyVisibility(parent, 0);
  ASSERT_EQ(grandchild->hidden, kLayerHiddenByAncestor);

  // The parent is still hidden at this point, so the child becomes visible only because the link
  // is gone. The grandchild follows although its own link is untouched.
  DetachChild(parent, child);
  EXPECT_EQ(parent->childCount, 0);
  EXPECT_EQ(child->parent, nullptr);
  EXPECT_EQ(child->hidden, 0u);
  EXPECT_EQ(grandchild->hidden, 0u);  // no hidden ancestor any more
  EXPECT_EQ(grandchild->parent, child);
}

TEST_F(LayerListTest, ChildrenAreIndexedNewestFirst) {
  LayerRecord* parent = Add(1);
  LayerRecord* first = Add(2);
  LayerRecord* second = Add(3);
  AttachChild(parent, first);
  AttachChild(parent, second);
  // A new child goes to the front, so index 0 is the one attached last. An index below zero or
  // past the end gives null.
  EXPECT_EQ(ChildAt(parent, 0), second);
  EXPECT_EQ(ChildAt(parent, 1), first);
  EXPECT_EQ(ChildAt(parent, 2), nullptr);
  EXPECT_EQ(ChildAt(parent, -1), nullptr);
  // The 2 is a layer number and not an index, which would be out of range here.
  EXPECT_EQ(FindChild(parent, 2), first);
  EXPECT_TRUE(IsSelfOrAncestor(parent, first));
  EXPECT_FALSE(IsSelfOrAncestor(first, parent));
}

}  // namespace
