#pragma once
// Reading chunks back into a context: the whole payload is checked before
// any part of the context changes.
#include <cstdint>
#include <vector>

class SHELL;

// Sane bound of a stored backlog's capacity (the game uses 100); the ring is
// allocated at that size whatever the file holds.
inline constexpr uint32_t kMaxLogCapacity = 0x10000;

// Longest script name the context keeps, its NUL included.
inline constexpr uint32_t kMaxScriptNameBytes = 260;

// Replaces the parts of the context that mask selects with the chunks of the
// payload: 0, or ErrBadFile / ErrUnknownChunk / ErrLimit with the context
// unchanged.
int LoadChunks(SHELL& shell, const std::vector<uint8_t>& payload, uint32_t mask);
