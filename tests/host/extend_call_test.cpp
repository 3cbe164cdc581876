// The extend call object's Command slot as the contract lays it out: the call
// object on the stack before the command and the va_list, all three removed
// by the caller.
#include <gtest/gtest.h>

#include <cstdarg>

#include "host/extend_dispatcher.h"

namespace {

// A call object made from the contract alone: nine table words, slot 4 a
// plain cdecl function; the slots not called here stay empty.
struct ContractCall {
  const void* const* table;
  int command = 0;
  int first = 0;
  int second = 0;
};

int __cdecl ContractCommand(void* call, int command, va_list arguments) {
  auto* self = static_cast<ContractCall*>(call);
  self->command = command;
  self->first = va_arg(arguments, int);
  self->second = va_arg(arguments, int);
  return 77;
}

const void* const kContractTable[9] = {nullptr, nullptr, nullptr, nullptr,
                                       reinterpret_cast<const void*>(&ContractCommand)};

TEST(ExtendCall, DispatcherCallsAContractCommandSlot) {
  ExtendDispatcher dispatcher;
  _IExtend* extend = &dispatcher;
  ContractCall call{kContractTable};
  EXPECT_EQ(extend->Call(&call, 4, 11, 22), 77);
  EXPECT_EQ(call.command, 4);
  EXPECT_EQ(call.first, 11);
  EXPECT_EQ(call.second, 22);
  EXPECT_EQ(extend->Call(nullptr, 4, 11, 22), -1);
}

// A call class written with the contract header's base.
class RecordingCall final : public ExtendCallObject<RecordingCall> {
 public:
  int Destroy() { return 0; }
  int Release() { return 0; }
  int AttachLayer(LayerRecord*) { return 0; }
  int DetachLayer(LayerRecord*) { return 0; }
  int Command(int command, va_list arguments) {
    this->command = command;
    first = va_arg(arguments, int);
    second = va_arg(arguments, int);
    return 55;
  }
  int IsRunning(int* out) { *out = 1; return 0; }
  int Control(uint32_t mode) { return int(mode) + 100; }
  int OnFrame(LayerRecord*) { return 0; }
  int Tick() { return 0; }
  int command = 0;
  int first = 0;
  int second = 0;
};

// Calls SLOT with WORDS[0..2] pushed as its stack arguments and answers how
// many bytes of them are still on the stack when it returns: the caller's to
// remove.
int BytesLeftForTheCaller(const void* slot, const uint32_t (&words)[3], int* answer) {
  int left = 0;
  asm volatile(
      "movl %%esp, %%esi\n\t"
      "pushl 8(%%edi)\n\t"
      "pushl 4(%%edi)\n\t"
      "pushl (%%edi)\n\t"
      "call *%%ebx\n\t"
      "movl %%esi, %%ecx\n\t"
      "subl %%esp, %%ecx\n\t"
      "movl %%esi, %%esp"
      : "=a"(*answer), "=c"(left)
      : "b"(slot), "D"(words)
      : "edx", "esi", "memory", "cc");
  return left;
}

TEST(ExtendCall, ClassSlotTakesTheObjectOnTheStackAndLeavesTheRemovalToTheCaller) {
  RecordingCall call;
  _IExtendCall* object = &call;
  const void* const* table = *reinterpret_cast<const void* const* const*>(object);
  int arguments[2] = {31, 32};
  const uint32_t words[3] = {uint32_t(reinterpret_cast<uintptr_t>(object)), 9,
                             uint32_t(reinterpret_cast<uintptr_t>(arguments))};
  int answer = 0;
  EXPECT_EQ(BytesLeftForTheCaller(table[4], words, &answer), 12);
  EXPECT_EQ(answer, 55);
  EXPECT_EQ(call.command, 9);
  EXPECT_EQ(call.first, 31);
  EXPECT_EQ(call.second, 32);
  // The member slots around it stay member slots.
  int running = 0;
  EXPECT_EQ(object->IsRunning(&running), 0);
  EXPECT_EQ(running, 1);
  EXPECT_EQ(object->Control(2), 102);
}

}  // namespace
