#pragma once
// Records shared by layout between the host and the modules.
#include <cstddef>
#include <cstdint>

// Same layout as the Windows SYSTEMTIME.
struct SystemTime {
  uint16_t year, month, dayOfWeek, day, hour, minute, second, milliseconds;
};
static_assert(sizeof(SystemTime) == 16);

// Filled by the host's file search and by the archive codec.
struct FileInfo {
  char name[260];
  char folder[260];      // no trailing backslash
  char fullPath[260];    // folder, a backslash, name
  SystemTime lastWrite;  // local time
  uint32_t size;         // low 32 bits
};
static_assert(sizeof(FileInfo) == 800);
static_assert(offsetof(FileInfo, folder) == 260);
static_assert(offsetof(FileInfo, fullPath) == 520);
static_assert(offsetof(FileInfo, lastWrite) == 780);
static_assert(offsetof(FileInfo, size) == 796);

// The local time, each field widened to 32 bits.
struct LocalTime {
  uint32_t year, month, day, dayOfWeek, hour, minute, second, milliseconds;
};
static_assert(sizeof(LocalTime) == 32);

struct OsVersion {
  uint8_t version;  // 1 95, 2 98, 3 Me, 4 NT 4, 5 2000, 6 XP, 7 Server 2003, 0 other
  uint8_t family;   // 1 the 9x family, 2 the NT family
  uint8_t edition;  // 1; 2 for the workstation edition of version 5.2
  uint8_t zero;
};
static_assert(sizeof(OsVersion) == 4);

struct CpuInfo {
  uint32_t vendor;     // 1-based place in the known vendor list, 0 unknown
  uint32_t signature;  // CPUID leaf 1 EAX
  uint32_t clockMHz;
  uint32_t processors;
};
static_assert(sizeof(CpuInfo) == 16);

struct HostVersion {
  uint32_t part[4];
};
static_assert(sizeof(HostVersion) == 16);

struct MediaInfo {
  uint32_t kind;  // 0x10000 picture or video, 0x20000 sound, 0x40000 movie
  uint32_t width, height, bitDepth;
  uint32_t sampleRate, bitsPerSample, channels;
};
static_assert(sizeof(MediaInfo) == 28);

inline constexpr uint32_t kMediaPicture = 0x10000;
inline constexpr uint32_t kMediaSound = 0x20000;
inline constexpr uint32_t kMediaMovie = 0x40000;
