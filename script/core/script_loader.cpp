// Script files as the main script or in sub-script slots.
#include <cstring>
#include <new>

#include "script/core/shell.h"

namespace {

constexpr char kScriptMagic[8] = {'L', 'o', 'r', 'v', 'a', 'n', 'c', 'e'};

uint32_t HeaderWord(const std::vector<uint8_t>& image, size_t offset) {
  return uint32_t(image[offset]) | uint32_t(image[offset + 1]) << 8 |
         uint32_t(image[offset + 2]) << 16 | uint32_t(image[offset + 3]) << 24;
}

}  // namespace

int CheckScriptHeader(const std::vector<uint8_t>& image) {
  if (image.size() < kScriptHeaderSize) return ErrBadFile;
  if (std::memcmp(image.data(), kScriptMagic, sizeof kScriptMagic) != 0) return ErrBadFile;
  if (HeaderWord(image, 16) == 0) return ErrBadFile;
  return 0;
}

uint32_t ScriptMessageCount(const std::vector<uint8_t>& image) { return HeaderWord(image, 28); }

int SHELL::Load(const char* file, uint32_t selector) {
  if (file == nullptr) return ErrBadArgument;
  // The name may live in the code that this load replaces.
  const std::string name = file;
  std::vector<uint8_t> image;
  try {
    if (!host.ReadFile(name.c_str(), image)) return ErrOpenFailed;
  } catch (const std::bad_alloc&) {
    return ErrOpenFailed;  // a file too large to hold
  }
  // The selector is judged once the file is read.
  if (selector >= 2 * kOwnerSubScript) return ErrBadArgument;
  if (selector >= kOwnerSubScript) {
    return LoadScriptSlot(name.c_str(), selector & kOwnerSlotMask, std::move(image));
  }
  mainName = name;
  Reset();
  if (int result = CheckScriptHeader(image)) return result;
  uint32_t firstBit = 0;
  if (int result = readText.Register(name.c_str(), ScriptMessageCount(image), &firstBit)) {
    return result;
  }
  mainFirstReadBit = firstBit;
  mainImage = std::move(image);
  mainImageSize = uint32_t(mainImage.size());
  SelectCode(kOwnerMain);
  return 0;
}

bool SHELL::CodeInUse(uint32_t codeOwner) const {
  if (codeBase != nullptr && owner == codeOwner) return true;
  for (uint32_t i = 0; i < frameDepth; ++i) {
    if (frames[i].owner == codeOwner) return true;
  }
  return false;
}

int SHELL::LoadScriptSlot(const char* name, uint32_t slot, std::vector<uint8_t>&& image) {
  if (slot >= kScriptSlotCount) return ErrSlotNumber;
  if (int result = CheckScriptHeader(image)) return result;
  // Replacing code that runs or that a frame returns into would leave it
  // pointing at freed memory.
  if (CodeInUse(kOwnerSubScript | slot)) return ErrBadArgument;
  uint32_t firstBit = 0;
  if (int result = readText.Register(name, ScriptMessageCount(image), &firstBit)) return result;
  SubScriptSlot& record = subScripts[slot];
  record.name = name;
  record.image = std::move(image);
  record.firstReadBit = firstBit;
  return 0;
}

int SHELL::EnterScriptSlot(uint32_t slot) {
  if (slot >= kScriptSlotCount) return ErrSlotNumber;
  if (subScripts[slot].image.empty()) return ErrScriptSlotEmpty;
  pc = 0;
  statementStart = 0;
  SelectCode(kOwnerSubScript | slot);
  return 0;
}
