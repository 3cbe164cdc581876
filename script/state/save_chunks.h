#pragma once
// Writing a context's state as chunks.
#include <cstdint>
#include <vector>

class SHELL;

// The payload of the chunks that mask selects, in bit order. The context is
// only read.
std::vector<uint8_t> WriteChunks(const SHELL& shell, uint32_t mask);
