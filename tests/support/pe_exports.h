#pragma once
// Reads the export names of a 32-bit PE file from its bytes.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace testsupport {

struct PeExports {
  bool hasExportDirectory = false;
  std::vector<std::string> names;
};

// Empty when the bytes are not a well-formed 32-bit PE image.
std::optional<PeExports> ReadPeExports(std::span<const uint8_t> file);

std::vector<uint8_t> ReadWholeFile(const std::string& path);

}  // namespace testsupport
