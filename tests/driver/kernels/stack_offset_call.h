#pragma once
// Calls a cdecl function with its stack only 4-byte aligned, as threads of the
// system's media filters call into the driver. 32-bit x86 only.
#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__i386__)
// Calls fn(args[0], ..., args[count − 1]) with the stack pointer at
// 16n − misalignment just before the call (GCC expects 16n).
extern "C" void CallWithStackOffset(const void* fn, const uint32_t* args, int count,
                                    int misalignment);

template <class... Args>
void CallMisaligned(int misalignment, void (*fn)(Args...), std::type_identity_t<Args>... args) {
  static_assert(((sizeof(Args) == 4) && ...), "word-sized arguments only");
  uint32_t words[sizeof...(Args) + 1];
  int i = 0;
  ((std::memcpy(&words[i++], &args, 4)), ...);
  CallWithStackOffset(reinterpret_cast<const void*>(fn), words, int(sizeof...(Args)), misalignment);
}
#endif
