#pragma once
// The archive index's name hash: the low 13 bits pick a bucket, all 32 bits
// seed the key streams. a to z count upper-cased (the first byte's seed too),
// '.' is skipped and bytes count as signed 8-bit values.
#include <cstdint>

uint32_t HashMemberName(const char* name);

inline constexpr uint32_t kMergeBuckets = 8192;
inline uint32_t MemberBucket(const char* name) { return HashMemberName(name) & (kMergeBuckets - 1); }

// The name part of a path: what follows its last backslash.
const char* FileNamePart(const char* path);
