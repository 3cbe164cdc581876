#pragma once
// The DirectX version text of the registry ("4.09.00.0904") as four numbers.
#include <cstdint>
#include <string_view>

// Each non-empty part between dots, in order, as atoi reads it, into the
// next of the four words; missing parts stay 0, parts beyond four are
// ignored.
void ParseDirectXVersion(std::string_view text, int32_t (&parts)[4]);
