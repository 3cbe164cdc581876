#pragma once
// A readable listing of compiled script code, one statement a line with its
// code offset, in the words of the source texts (source_assembler.h); for
// messages of failing tests and for looking into script files.
#include <cstdint>
#include <string>
#include <vector>

// code: the bytes after the 32-byte header. Bytes the listing cannot read
// are shown as "?? 0xNN" and the listing goes on after them.
std::string DisassembleCode(const std::vector<uint8_t>& code);
