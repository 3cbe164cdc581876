// Every device entry of the service table forwards its slot's words to the
// same slot of the device's interface and hands back its answer, and answers
// -1 while the device is absent.
#include <gtest/gtest.h>

#include <vector>

#include "host/device_proxy.h"
#include "host/slot_call.h"
#include "tests/host/spy_interfaces.h"

namespace {

// One call as a spy interface saw it: the table offset of the interface, the slot and the words
// passed.
struct RecordedCall {
  uint32_t offset;
  int slot;
  std::vector<uint32_t> words;
};
// Lives outside the fixture because the recorder is a plain function pointer and has no fixture
// object to write to.
std::vector<RecordedCall> recorded;

void Record(uint32_t offset, int slot, const uint32_t* words, int count) {
  // Copies the words, so the record does not depend on how long WORDS stays valid.
  recorded.push_back({offset, slot, std::vector<uint32_t>(words, words + count)});
}

// CallSlot takes the words as separate arguments, so a count known at run time needs one
// written-out call for each length. A slot kind with a count not listed here, such as 8, fails the
// test until a case is added.
int CallWithWords(void* object, int slot, const uint32_t* w, int count) {
  switch (count) {
    case 0: return CallSlot(object, slot);
    case 1: return CallSlot(object, slot, w[0]);
    case 2: return CallSlot(object, slot, w[0], w[1]);
    case 3: return CallSlot(object, slot, w[0], w[1], w[2]);
    case 4: return CallSlot(object, slot, w[0], w[1], w[2], w[3]);
    case 5: return CallSlot(object, slot, w[0], w[1], w[2], w[3], w[4]);
    case 6: return CallSlot(object, slot, w[0], w[1], w[2], w[3], w[4], w[5]);
    case 7: return CallSlot(object, slot, w[0], w[1], w[2], w[3], w[4], w[5], w[6]);
    case 9: return CallSlot(object, slot, w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7], w[8]);
  }
  ADD_FAILURE() << "no caller for " << count << " words";
  return 0;
}

class DeviceProxies : public testing::Test {
 protected:
  void SetUp() override {
    recorded.clear();
    SetSpyRecorder(&Record);
  }
  void TearDown() override {
    // The device roots outlive a test, while the spy roots are locals of the test body and are
    // gone by now. Clearing the pointers keeps them from dangling and gives the absent-device test
    // its starting state.
    for (int group = 0; group < kDeviceGroupCount; ++group) SetDeviceRoot(DeviceGroup(group), nullptr);
    SetSpyRecorder(nullptr);
  }
};

TEST_F(DeviceProxies, EverySlotForwardsItsWordsAndAnswer) {
  std::vector<SpyRoot> roots;
  roots.reserve(kDeviceGroupCount);
  for (int group = 0; group < kDeviceGroupCount; ++group) roots.emplace_back(DeviceGroup(group));
  // Addresses are handed out once all roots are built, because a vector that grew afterwards could
  // move them.
  for (int group = 0; group < kDeviceGroupCount; ++group) SetDeviceRoot(DeviceGroup(group), &roots[group]);

  for (size_t i = 0; i < kProxyInterfaceCount; ++i) {
    const ProxyInterface& proxy = kProxyInterfaces[i];
    ProxyEntry entry(i);
    for (int slot = 0; slot < int(proxy.slotCount); ++slot) {
      const int kind = proxy.slots[slot];
      const int count = SlotWords(kind);
      std::vector<uint32_t> words;
      // Each word encodes its own place, so a swapped, lost or misrouted word shows up in the
      // comparison. For offset 0x10, slot 3, word 2 is 0x100302.
      for (int w = 0; w < count; ++w) words.push_back(proxy.tableOffset << 16 | uint32_t(slot) << 8 | uint32_t(w));
      recorded.clear();
      const int answer = CallWithWords(&entry, slot, words.data(), count);
      SCOPED_TRACE(testing::Message() << "offset 0x" << std::hex << proxy.tableOffset << " slot " << std::dec << slot);
      // The proxy answers these two kinds itself, 0 for a destructor and -1 for a reserved slot,
      // and the device must see no call.
      if (kind == kSlotDestructor || kind == kSlotReserved) {
        EXPECT_EQ(answer, kind == kSlotReserved ? -1 : 0);
        EXPECT_TRUE(recorded.empty());
        continue;
      }
      // A kSlotShutdownZero slot still forwards its words, but its answer is 0 whatever the device
      // returned.
      EXPECT_EQ(answer, kind == kSlotShutdownZero ? 0 : SpyAnswer(proxy.tableOffset, slot));
      ASSERT_EQ(recorded.size(), 1u);
      EXPECT_EQ(recorded[0].offset, proxy.tableOffset);
      EXPECT_EQ(recorded[0].slot, slot);
      EXPECT_EQ(recorded[0].words, words);
    }
  }
}

TEST_F(DeviceProxies, AbsentDeviceAnswersMinusOne) {
  for (size_t i = 0; i < kProxyInterfaceCount; ++i) {
    const ProxyInterface& proxy = kProxyInterfaces[i];
    ProxyEntry entry(i);
    for (int slot = 0; slot < int(proxy.slotCount); ++slot) {
      const int kind = proxy.slots[slot];
      // A destructor slot answers 0 in the test above, so the rule of -1 is not asked of it.
      if (kind == kSlotDestructor) continue;
      // Nine is the largest count CallWithWords handles; SlotWords decides how many of them are
      // passed.
      const uint32_t words[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
      EXPECT_EQ(CallWithWords(&entry, slot, words, SlotWords(kind)), -1)
          << "offset 0x" << std::hex << proxy.tableOffset << " slot " << slot;
    }
  }
  EXPECT_TRUE(recorded.empty());
}

}  // namespace
