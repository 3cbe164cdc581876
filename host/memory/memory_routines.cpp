/*
 * Fills and copies memory with stores as wide as the processor supports. Each level has a pair of
 * routines in kRoutines, and ActiveMemoryRoutines picks one pair from CPUID. The pairs follow one
 * path: HeadBytes measures the stretch up to an aligned target address, byte loops handle that
 * stretch and the remainder, and a unit loop covers the middle. Only the target gets aligned; the
 * source is read at whatever address results.
 */
#include "host/memory/memory_routines.h"

#include <emmintrin.h>

#include <cstring>

namespace {

// Bytes before the first address of p that is a multiple of unit, at most size.
size_t HeadBytes(const void* p, size_t unit, size_t size) {
  // unit must be a power of two for this mask. An address ending in hex 5 with unit 16 has
  // misalignment 5 and head 11; if size is only 4, the head is cut to 4 and nothing is left for
  // the unit loop.
  size_t misalignment = reinterpret_cast<uintptr_t>(p) & (unit - 1);
  size_t head = misalignment ? unit - misalignment : 0;
  return head < size ? head : size;
}

void FillBytes(uint8_t* p, uint8_t value, size_t size) {
  for (; size; --size) *p++ = value;
}

void CopyBytes(uint8_t* target, const uint8_t* source, size_t size) {
  for (; size; --size) *target++ = *source++;
}

void FillPlain(void* target, uint8_t value, size_t size) {
  auto* p = static_cast<uint8_t*>(target);
  size_t head = HeadBytes(p, 4, size);
  FillBytes(p, value, head);
  p += head;
  size -= head;
  // Repeats the byte in all four positions: 0xAB becomes 0xABABABAB.
  const uint32_t word = value * 0x01010101u;
  for (; size >= 4; size -= 4, p += 4) std::memcpy(p, &word, 4);
  FillBytes(p, value, size);
}

void CopyPlain(void* target, const void* source, size_t size) {
  auto* d = static_cast<uint8_t*>(target);
  auto* s = static_cast<const uint8_t*>(source);
  size_t head = HeadBytes(d, 4, size);
  CopyBytes(d, s, head);
  d += head, s += head, size -= head;
  for (; size >= 4; size -= 4, d += 4, s += 4) {
    uint32_t word;
    // s may be unaligned here, since the head aligned only d; memcpy permits such a read.
    std::memcpy(&word, s, 4);
    std::memcpy(d, &word, 4);
  }
  CopyBytes(d, s, size);
}

// The 8-byte variants are written in assembly: compiled from intrinsics they
// end up in SSE2 registers, which the processors these variants serve lack.
// Each loop takes units >= 1 and leaves the MMX state empty.
void FillUnitsMmx(uint8_t* p, uint64_t pattern, size_t units, bool nonTemporal) {
  // The loops decrement before they test, so 0 units would wrap and run on; FillEight guards
  // against that with size >= 8. The assembly advances this function's own copy of p, so the
  // caller's pointer stays at the first unit.
  if (nonTemporal) {
    __asm__ volatile(
        "movq %[pattern], %%mm0\n"
        "1:\n\t"
        "movntq %%mm0, (%[p])\n\t"
        "add $8, %[p]\n\t"
        "dec %[units]\n\t"
        "jnz 1b\n\t"
        "sfence\n\t"
        "emms"
        : [p] "+r"(p), [units] "+r"(units)
        : [pattern] "m"(pattern)
        : "mm0", "memory", "cc");
  } else {
    __asm__ volatile(
        "movq %[pattern], %%mm0\n"
        "1:\n\t"
        "movq %%mm0, (%[p])\n\t"
        "add $8, %[p]\n\t"
        "dec %[units]\n\t"
        "jnz 1b\n\t"
        "emms"
        : [p] "+r"(p), [units] "+r"(units)
        : [pattern] "m"(pattern)
        : "mm0", "memory", "cc");
  }
}

void CopyUnitsMmx(uint8_t* d, const uint8_t* s, size_t units, bool nonTemporal) {
  if (nonTemporal) {
    __asm__ volatile(
        "1:\n\t"
        "movq (%[s]), %%mm0\n\t"
        "movntq %%mm0, (%[d])\n\t"
        "add $8, %[s]\n\t"
        "add $8, %[d]\n\t"
        "dec %[units]\n\t"
        "jnz 1b\n\t"
        "sfence\n\t"
        "emms"
        : [d] "+r"(d), [s] "+r"(s), [units] "+r"(units)
        :
        : "mm0", "memory", "cc");
  } else {
    __asm__ volatile(
        "1:\n\t"
        "movq (%[s]), %%mm0\n\t"
        "movq %%mm0, (%[d])\n\t"
        "add $8, %[s]\n\t"
        "add $8, %[d]\n\t"
        "dec %[units]\n\t"
        "jnz 1b\n\t"
        "emms"
        : [d] "+r"(d), [s] "+r"(s), [units] "+r"(units)
        :
        : "mm0", "memory", "cc");
  }
}

void FillEight(void* target, uint8_t value, size_t size, bool nonTemporal) {
  auto* p = static_cast<uint8_t*>(target);
  size_t head = HeadBytes(p, 8, size);
  FillBytes(p, value, head);
  p += head;
  size -= head;
  // The tail is located from the size because p has not moved. For 31 bytes at an address ending
  // in hex 3, the head is 5, 26 remain, 3 units cover 24 and the tail is 2.
  if (size >= 8) FillUnitsMmx(p, value * 0x0101010101010101ull, size / 8, nonTemporal);
  FillBytes(p + (size & ~size_t(7)), value, size & 7);
}

void CopyEight(void* target, const void* source, size_t size, bool nonTemporal) {
  auto* d = static_cast<uint8_t*>(target);
  auto* s = static_cast<const uint8_t*>(source);
  size_t head = HeadBytes(d, 8, size);
  CopyBytes(d, s, head);
  d += head, s += head, size -= head;
  if (size >= 8) CopyUnitsMmx(d, s, size / 8, nonTemporal);
  size_t done = size & ~size_t(7);
  CopyBytes(d + done, s + done, size & 7);
}

void FillMmx(void* target, uint8_t value, size_t size) { FillEight(target, value, size, false); }
void CopyMmx(void* target, const void* source, size_t size) { CopyEight(target, source, size, false); }
void FillSse(void* target, uint8_t value, size_t size) { FillEight(target, value, size, true); }
void CopySse(void* target, const void* source, size_t size) { CopyEight(target, source, size, true); }

// MOVNTDQ faults on an address that is not a multiple of 16, hence the head.
__attribute__((target("sse2"))) void FillSse2(void* target, uint8_t value, size_t size) {
  auto* p = static_cast<uint8_t*>(target);
  size_t head = HeadBytes(p, 16, size);
  FillBytes(p, value, head);
  p += head;
  size -= head;
  const __m128i unit = _mm_set1_epi8(static_cast<char>(value));
  // When this loop ends p has reached the tail and size is below 16, so the last FillBytes needs
  // no offset.
  for (; size >= 16; size -= 16, p += 16) _mm_stream_si128(reinterpret_cast<__m128i*>(p), unit);
  _mm_sfence();
  FillBytes(p, value, size);
}

__attribute__((target("sse2"))) void CopySse2(void* target, const void* source, size_t size) {
  auto* d = static_cast<uint8_t*>(target);
  auto* s = static_cast<const uint8_t*>(source);
  size_t head = HeadBytes(d, 16, size);
  CopyBytes(d, s, head);
  d += head, s += head, size -= head;
  for (; size >= 16; size -= 16, d += 16, s += 16) {
    // The load is the unaligned form because the head aligned d, not s.
    _mm_stream_si128(reinterpret_cast<__m128i*>(d),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(s)));
  }
  _mm_sfence();
  CopyBytes(d, s, size);
}

// The row order must match the CpuLevel values 0 to 3, since the level is used directly as the
// index.
constexpr MemoryRoutines kRoutines[] = {
    {FillPlain, CopyPlain},
    {FillMmx, CopyMmx},
    {FillSse, CopySse},
    {FillSse2, CopySse2},
};

}  // namespace

const MemoryRoutines& MemoryRoutinesFor(CpuLevel level) { return kRoutines[static_cast<int>(level)]; }

const MemoryRoutines& ActiveMemoryRoutines() {
  // The initialiser of a local static runs once even when several threads arrive first together;
  // later calls just return the reference.
  static const MemoryRoutines& active = [] () -> const MemoryRoutines& {
    CpuIdentity cpu = ReadCpuIdentity();
    return MemoryRoutinesFor(CpuLevelFromFeatures(cpu.features, cpu.extendedFeatures));
  }();
  return active;
}
