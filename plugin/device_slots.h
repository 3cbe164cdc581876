#pragma once
// The device slots of the service table: for every slot of every device
// interface, in slot order, the count of 32-bit argument words it takes (the
// callee removes them), or its kind. The host's proxies forward exactly these
// words; each interface's header checks its methods against its row with
// SlotWordsMatch.
#include <cstddef>
#include <type_traits>

// Slot kinds besides a plain word count.
inline constexpr int kSlotDestructor = -1;    // no words; modules never call it
inline constexpr int kSlotReserved = -2;      // two words, always -1, never forwarded
inline constexpr int kSlotShutdownZero = -3;  // no words, forwarded, answers 0

// Word count a slot takes off the stack.
constexpr int SlotWords(int kind) { return kind >= 0 ? kind : kind == kSlotReserved ? 2 : 0; }

namespace device_slots {
inline constexpr int kFile[] = {kSlotDestructor, 3, 4, 4, 2, 2, 2, 1};
inline constexpr int kInput[] = {kSlotDestructor, 0, 1};
inline constexpr int kMouse[] = {kSlotDestructor, 1, 2, 1, 1};
inline constexpr int kKeyboard[] = {2};
inline constexpr int kVideo[] = {kSlotDestructor, 1};
inline constexpr int kSurface[] = {kSlotDestructor, 4, 1, 4, 1, 2, 2};
inline constexpr int kSurfaceRenderer[] = {kSlotDestructor, 9, 6, 5, 3, 2};
inline constexpr int kSurfaceAnimation[] = {2, 3, 3, 4, 3, 2, 1};
inline constexpr int kVideoLayer[] = {1, kSlotReserved, 1, 2, 1, kSlotDestructor, 3, 2, 2, 2, 3, 1};
inline constexpr int kVideoRenderer[] = {2, 2, 2, 2, 2, 3, 4, 7, 6, 2, 3};
inline constexpr int kVideoGroup[] = {2, 2, 3};
inline constexpr int kVideoCapture[] = {2, 2, 2};
inline constexpr int kAudio[] = {kSlotDestructor, kSlotShutdownZero};
inline constexpr int kAudioLayer[] = {1, kSlotReserved, 1, 2, 1, kSlotDestructor, 3, 2, 2, 2, 1, 1};
inline constexpr int kAudioRenderer[] = {2, 2, 2, 2, 2, 2};
inline constexpr int kAudioBuffer[] = {1, 1};
inline constexpr int kMovie[] = {kSlotDestructor, 0};
inline constexpr int kMovieBuffer[] = {1, 1};
inline constexpr int kResource[] = {kSlotDestructor, 3, 2};
inline constexpr int kFont[] = {kSlotDestructor, 1, 2, 2, 2, 1, 2, 2, 1, 2, 1, 1, 2, 1};
inline constexpr int kScript[] = {kSlotDestructor, 1, 2, 2, 1, 3, 3};
inline constexpr int kScriptRegister[] = {4, 4, 4, 4};
inline constexpr int kScriptLog[] = {2, 2, 2, 1, 5, 4};
inline constexpr int kScriptExtendedMemory[] = {2, 2, 4, 4, 1};
}  // namespace device_slots

// The 32-bit words one argument of type T takes in the 32-bit program: one
// for a pointer or reference, otherwise its size in words.
template <typename T>
inline constexpr int kArgumentWords =
    std::is_pointer_v<T> || std::is_reference_v<T> ? 1 : int((sizeof(T) + 3) / 4);

// The argument words of a member function, without its object.
template <typename Member>
struct MemberWords;
template <typename Class, typename Result, typename... Args>
struct MemberWords<Result (Class::*)(Args...)> {
  static constexpr int value = (0 + ... + kArgumentWords<Args>);
};

// True when the members, given in slot order, are as many as the row's slots
// and each takes its slot's words:
//   static_assert(SlotWordsMatch<&_IFile::Destroy, &_IFile::Open, ...>(device_slots::kFile));
template <auto... Members>
constexpr bool SlotWordsMatch(const int (&slots)[sizeof...(Members)]) {
  constexpr int words[] = {MemberWords<decltype(Members)>::value...};
  for (size_t slot = 0; slot < sizeof...(Members); ++slot)
    if (SlotWords(slots[slot]) != words[slot]) return false;
  return true;
}
