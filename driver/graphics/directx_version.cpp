/*
 * Splits a dotted version text into four numbers: "4.09.00.0904" gives 4, 9, 0 and 904.
 */
#include "driver/graphics/directx_version.h"

#include <cstdlib>
#include <string>

void ParseDirectXVersion(std::string_view text, int32_t (&parts)[4]) {
  for (int32_t& part : parts) part = 0;
  int stored = 0;
  size_t start = 0;
  while (stored < 4 && start <= text.size()) {
    size_t end = text.find('.', start);
    if (end == std::string_view::npos) end = text.size();
    // Empty parts use up no slot: "4..9" gives 4, 9, 0, 0.
    if (end > start) parts[stored++] = std::atoi(std::string(text.substr(start, end - start)).c_str());
    start = end + 1;
  }
}
