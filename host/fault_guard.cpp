#include "host/fault_guard.h"

#include <windows.h>

namespace {

// An exception registration record as the system walks it, followed by the
// place to resume at.
struct GuardFrame {
  GuardFrame* next;
  void* handler;
  void* resume[5];  // __builtin_setjmp buffer
};

GuardFrame* RegisteredFrame() {
  GuardFrame* frame;
  asm volatile("movl %%fs:0, %0" : "=r"(frame));
  return frame;
}

void Register(GuardFrame* frame) { asm volatile("movl %0, %%fs:0" : : "r"(frame) : "memory"); }

// Runs the unwind handlers of every frame inside FRAME and leaves FRAME the
// innermost one. RtlUnwind keeps neither ebx, esi nor edi, so it is called
// with all three marked as clobbered.
__attribute__((noinline)) void UnwindTo(GuardFrame* frame, EXCEPTION_RECORD* record) {
  void* unwind = reinterpret_cast<void*>(&RtlUnwind);
  asm volatile(
      "pushl $0\n\t"
      "pushl %%ecx\n\t"
      "pushl $0\n\t"
      "pushl %%eax\n\t"
      "call *%%edx"
      : "+a"(frame), "+c"(record), "+d"(unwind)
      :
      : "ebx", "esi", "edi", "memory", "cc");
}

EXCEPTION_DISPOSITION __cdecl GuardHandler(EXCEPTION_RECORD* record, void* established, CONTEXT*, void*) {
  if (record->ExceptionFlags & EXCEPTION_UNWIND) return ExceptionContinueSearch;
  auto* frame = static_cast<GuardFrame*>(established);
  UnwindTo(frame, record);
  __builtin_longjmp(frame->resume, 1);
}

}  // namespace

int RunUnderFaultGuard(int (*body)(void*) noexcept, void* argument, int* result) {
  GuardFrame frame{RegisteredFrame(), reinterpret_cast<void*>(&GuardHandler), {}};
  if (__builtin_setjmp(frame.resume) != 0) {
    Register(frame.next);
    return -1;
  }
  Register(&frame);
  const int answer = body(argument);
  Register(frame.next);
  *result = answer;
  return 0;
}
