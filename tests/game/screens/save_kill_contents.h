#pragma once
// What the save-kill probe writes: every file of a round holds the round's
// version v in register 0 and, in the registers it names, words that follow
// from v, so a file holds one whole version or is damaged.
#include <cstdint>
#include <initializer_list>

namespace savekill {

inline constexpr char kSavingEvent[] = "save_kill_probe_saving";
inline constexpr char kSlotNames[][8] = {"save01", "save02", "save03"};
// Registers, flags, strings and execution as the game's slots, and a large
// block of extended memory that does not pack, so the copy into the file
// takes long enough for kills to fall inside it.
inline constexpr uint32_t kSlotChunks = 15 | 64;
inline constexpr uint32_t kSlotRegisters = 256;
inline constexpr uint32_t kSlotFlags = 64;
inline constexpr uint32_t kSlotMemoryBytes = 512u << 10;

inline int32_t Word(uint32_t version, uint32_t index) { return int32_t(version ^ (index * 0x9E3779B1u)); }
inline int32_t Bit(uint32_t version, uint32_t index) { return int32_t(version >> (index % 24) & 1); }
inline void FillPattern(uint32_t version, uint8_t* bytes, uint32_t size) {
  uint32_t state = version * 2654435761u | 1;
  for (uint32_t i = 0; i < size; ++i) {
    state ^= state << 13, state ^= state >> 17, state ^= state << 5;
    bytes[i] = uint8_t(state);
  }
}

// The system data registers the probe sets through the game's records, by
// register: 0 windowDensity (the version), 1 skipMode, 4 musicVolume,
// 7 voiceVolume, 9 autoSpeed.
inline constexpr std::initializer_list<uint32_t> kSystemRegisters = {1, 4, 7, 9};

}  // namespace savekill
