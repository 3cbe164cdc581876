// Reading and checking the chunks of a payload.
#include <cstring>

#include "script/core/name_hash.h"
#include "script/state/chunk_bytes.h"
#include "script/state/load_chunks.h"
#include "script/state/loaded_state.h"

namespace {

// A name of nameBytes bytes with its NUL at the end and nowhere before.
bool ReadName(ChunkReader& in, uint32_t nameBytes, std::string* out) {
  const uint8_t* data;
  // nameBytes counts the NUL, so "abc" is stored with 4 and a length of 0 cannot be a name.
  if (nameBytes == 0 || nameBytes > kMaxScriptNameBytes || !in.Bytes(nameBytes, &data)) return false;
  // The NUL is looked for only inside the name's bytes: a name at the end of
  // the payload may have none.
  const void* nul = std::memchr(data, 0, nameBytes);
  if (nul == nullptr) return false;
  out->assign(reinterpret_cast<const char*>(data), static_cast<const uint8_t*>(nul) - data);
  // memchr finds the first NUL, and it must be the last byte. Four bytes holding "abc" and a NUL
  // give 3 + 1 == 4; with a NUL already after "a" the sum is 2 and the name is refused.
  return out->size() + 1 == nameBytes;
}

// characters, byte count and text; a text ends with a NUL.
bool ReadStringSlot(ChunkReader& in, StringSlot* out) {
  uint32_t bytes;
  if (!in.Word(&out->characters) || !in.Word(&bytes) || !in.CopyBytes(bytes, &out->text)) return false;
  out->bytes = bytes;
  // An empty text carries no NUL. The zero test has to come first, because back() on an empty
  // container is undefined.
  return bytes == 0 || out->text.back() == 0;
}

// The count must equal the context's own, and the body must hold exactly four bytes per register:
// 3 registers leave 12. With that checked before the loop, the results of Int need no test there.
int ReadRegisters(const SHELL& shell, ChunkReader& in, LoadedState* state) {
  uint32_t count;
  if (!in.Word(&count) || count != shell.registerCount || in.left() != size_t(count) * 4)
    return ErrBadFile;
  state->registers.resize(count);
  for (int32_t& value : state->registers) in.Int(&value);
  return 0;
}

int ReadFlags(const SHELL& shell, ChunkReader& in, LoadedState* state) {
  uint32_t count;
  if (!in.Word(&count) || count != shell.flagCount) return ErrBadFile;
  // Flags are packed eight to a byte, rounded up: 10 flags take 2 bytes.
  return in.CopyBytes((size_t(count) + 7) / 8, &state->flags) ? 0 : ErrBadFile;
}

// The table is sparse: each record names its slot, and only slots below kFirstTempString belong
// here. Temporary strings come with the execution chunk.
int ReadStrings(const SHELL&, ChunkReader& in, LoadedState* state) {
  uint32_t used;
  if (!in.Word(&used) || used > kFirstTempString) return ErrBadFile;
  uint32_t next = 0;  // slots stand in ascending order
  for (uint32_t i = 0; i < used; ++i) {
    uint32_t slot;
    // next is one past the last slot read, so a repeated slot fails as well as a step back: after
    // slot 5, both 5 and 3 are refused. The range test must precede the indexing below.
    if (!in.Word(&slot) || slot < next || slot >= kFirstTempString) return ErrBadFile;
    if (!ReadStringSlot(in, &state->strings[slot]) || state->strings[slot].empty()) return ErrBadFile;
    next = slot + 1;
  }
  return 0;
}

// The code size of an owner of the loaded execution state; false when the
// owner names no code there.
bool LoadedCodeSize(const LoadedExecution& e, uint32_t owner, uint32_t* size) {
  // Each accepted owner is rebuilt from its tag and slot and compared whole, so an owner with a
  // stray bit set matches nothing. Script images count without their header, since program
  // counters start behind it; macros have no header to subtract.
  const uint32_t slot = owner & kOwnerSlotMask;
  if (owner == kOwnerMain) {
    if (!e.hasMain) return false;
    *size = uint32_t(e.mainImage.size()) - kScriptHeaderSize;
    return true;
  }
  if (slot >= kScriptSlotCount) return false;
  if (owner == (kOwnerSubScript | slot)) {
    // An empty image or empty code marks a slot that the file did not fill.
    if (e.subScripts[slot].image.empty()) return false;
    *size = uint32_t(e.subScripts[slot].image.size()) - kScriptHeaderSize;
    return true;
  }
  if (owner == (kOwnerMacro | slot)) {
    if (e.macros[slot].code.empty()) return false;
    *size = uint32_t(e.macros[slot].code.size());
    return true;
  }
  return false;
}

// Checks nothing itself: call it only with an owner that LoadedCodeSize accepted. Both must leave
// out the same header, or offsets would be measured against the wrong bytes.
const uint8_t* LoadedCode(const LoadedExecution& e, uint32_t owner) {
  const uint32_t slot = owner & kOwnerSlotMask;
  if (owner == kOwnerMain) return e.mainImage.data() + kScriptHeaderSize;
  if (owner & kOwnerSubScript) return e.subScripts[slot].image.data() + kScriptHeaderSize;
  return e.macros[slot].code.data();
}

// kind, owner, return pc and three extra words.
constexpr size_t kFrameRecordBytes = 24;

// The kind is a raw number from the file, so only the listed kinds pass. A new frame kind must be
// added here too, or states that contain it will not load.
bool IsFrameKind(int32_t kind) {
  switch (kind) {
    case kFrameSelect: case kFrameIf: case kFrameLoop: case kFrameIfChain:
    case kFrameIfEach: case kFrameGosub: case kFrameCall: case kFrameMacro:
      return true;
    default:
      return false;
  }
}

int ReadScriptSlots(ChunkReader& in, LoadedExecution& e) {
  uint32_t count;
  if (!in.Word(&count) || count > kScriptSlotCount) return ErrBadFile;
  uint32_t next = 0;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t slot, nameBytes, imageSize;
    if (!in.Word(&slot) || !in.Word(&nameBytes) || !in.Word(&imageSize)) return ErrBadFile;
    if (slot < next || slot >= kScriptSlotCount) return ErrBadFile;
    // The record is read straight into its slot. That is possible because a failure makes the
    // whole read fail, and the slot number has been checked by now.
    SubScriptSlot& script = e.subScripts[slot];
    if (!ReadName(in, nameBytes, &script.name) || !in.CopyBytes(imageSize, &script.image))
      return ErrBadFile;
    // The image will run: it passes the checks of a loaded script file.
    if (CheckScriptHeader(script.image) != 0) return ErrBadFile;
    next = slot + 1;
  }
  return 0;
}

int ReadMacroSlots(ChunkReader& in, LoadedExecution& e) {
  uint32_t count;
  if (!in.Word(&count) || count > kScriptSlotCount) return ErrBadFile;
  uint32_t next = 0;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t slot, nameBytes, codeSize;
    MacroSlot macro;
    if (!in.Word(&slot) || !in.Word(&nameBytes) || !in.Word(&codeSize) ||
        !in.Word(&macro.messageCount))
      return ErrBadFile;
    // Code of size 0 is refused because empty code means an undefined macro to LoadedCodeSize.
    if (slot < next || slot >= kScriptSlotCount || codeSize == 0) return ErrBadFile;
    if (!ReadName(in, nameBytes, &macro.name) || !in.CopyBytes(codeSize, &macro.code))
      return ErrBadFile;
    // The macro is assembled in a local and moved in only when its name and code are complete.
    e.macros[slot] = std::move(macro);
    next = slot + 1;
  }
  return 0;
}

// Script, macro and main images are read first, because the owner, the program counter, literal
// arguments and frames that follow are all checked against the size of the code they refer to.
int ReadExecution(const SHELL&, ChunkReader& in, LoadedState* state) {
  LoadedExecution& e = state->execution;
  if (int result = ReadScriptSlots(in, e)) return result;
  if (int result = ReadMacroSlots(in, e)) return result;

  uint32_t mainImageSize, mainNameBytes;
  if (!in.Word(&e.owner) || !in.Word(&mainImageSize) || !in.Word(&e.pc) ||
      !in.Word(&e.farCallNesting) || !in.Word(&e.gosubNesting) || !in.Word(&e.statementStart) ||
      !in.Word(&mainNameBytes))
    return ErrBadFile;
  if (e.farCallNesting > kNestLimit || e.gosubNesting > kNestLimit) return ErrBadFile;
  // The name length doubles as the flag for a main script: a real name has at least its NUL, so 0
  // is free to mean none.
  e.hasMain = mainNameBytes != 0;
  if (e.hasMain) {
    if (!ReadName(in, mainNameBytes, &e.mainName) || !in.CopyBytes(mainImageSize, &e.mainImage) ||
        CheckScriptHeader(e.mainImage) != 0)
      return ErrBadFile;
  } else if (mainImageSize != 0 || e.owner != kOwnerMain || e.pc != 0 || e.statementStart != 0) {
    // Without a main script nothing runs.
    return ErrBadFile;
  }

  // Stays 0 without a main script, which fits the zero pc and statementStart demanded above.
  uint32_t codeSize = 0;
  if (e.hasMain && !LoadedCodeSize(e, e.owner, &codeSize)) return ErrBadFile;
  // A position equal to codeSize is the end of the code and is allowed here.
  if (e.pc > codeSize || e.statementStart > codeSize) return ErrBadFile;
  // A pending statement runs again from its first byte.
  if (e.pc != 0 && e.statementStart >= codeSize) return ErrBadFile;

  uint32_t records;
  // At least one argument record is required; the writer stores lastArgument + 1 of them.
  if (!in.Word(&records) || records == 0 || records > kArgumentCapacity) return ErrBadFile;
  e.arguments.resize(records);
  for (StatementArg& arg : e.arguments) {
    int32_t value;
    if (!in.Int(&arg.type) || !in.Int(&value)) return ErrBadFile;
    if (arg.type < kArgNone || arg.type > kArgString) return ErrBadFile;
    arg.value = value;
    if (arg.type == kArgLiteral) {
      // The text must end inside the code it points into.
      const uint32_t offset = uint32_t(value);
      // A negative value becomes a very large unsigned offset and fails the same comparison. The
      // value stays an offset in the loaded state.
      if (!e.hasMain || offset >= codeSize) return ErrBadFile;
      const uint8_t* code = LoadedCode(e, e.owner);
      // Looks for the NUL without leaving the code. With 100 bytes of code and offset 98, two
      // nonzero bytes bring end to 100 and the argument is refused.
      uint32_t end = offset;
      while (end < codeSize && code[end] != 0) ++end;
      if (end == codeSize) return ErrBadFile;
    }
  }

  uint32_t temporaries;
  // Temporaries carry no slot number: the first belongs to kFirstTempString, and the bound is the
  // number of slots from there to the end of the table.
  if (!in.Word(&temporaries) || temporaries > kStringSlotCount - kFirstTempString) return ErrBadFile;
  e.temporaries.resize(temporaries);
  for (StringSlot& slot : e.temporaries) {
    if (!ReadStringSlot(in, &slot)) return ErrBadFile;
  }

  uint32_t depth;
  if (!in.Word(&depth) || depth > kFrameCapacity || (depth != 0 && !e.hasMain)) return ErrBadFile;
  // Frames close the chunk, so the rest of the body must be exactly their records: depth 2 needs
  // 48 bytes. This is why the loop ignores the results of Int and Word.
  if (in.left() != size_t(depth) * kFrameRecordBytes) return ErrBadFile;
  e.frames.resize(depth);
  for (ScriptFrame& frame : e.frames) {
    uint32_t returnLimit;
    in.Int(&frame.kind);
    in.Word(&frame.owner);
    in.Word(&frame.returnPc);
    for (int32_t& word : frame.extra) in.Int(&word);
    // A return pc is measured against the code of the frame's own owner, not the running one.
    // LoadedCodeSize sets returnLimit before the last comparison reads it.
    if (!IsFrameKind(frame.kind) || !LoadedCodeSize(e, frame.owner, &returnLimit) ||
        frame.returnPc > returnLimit)
      return ErrBadFile;
  }
  return 0;
}

int ReadHistory(const SHELL&, ChunkReader& in, LoadedState* state) {
  LoadedHistory& h = state->history;
  uint32_t entries;
  if (!in.Word(&h.nextFreeReadBit) || !in.Word(&entries) ||
      h.nextFreeReadBit > ReadTextIndex::kBitCount)
    return ErrBadFile;
  // Only the bits handed out so far are stored, rounded up to whole bytes.
  if (!in.CopyBytes((size_t(h.nextFreeReadBit) + 7) / 8, &h.bitmap)) return ErrBadFile;
  uint32_t previousBucket = 0;
  for (uint32_t i = 0; i < entries; ++i) {
    uint32_t bucket, nameBytes;
    NameIndexEntry entry;
    if (!in.Word(&bucket) || !in.Word(&nameBytes) || !in.Word(&entry.firstReadBit) ||
        !ReadName(in, nameBytes, &entry.name))
      return ErrBadFile;
    // Buckets come in order, each name in the bucket of its hash, inside
    // the bits handed out so far.
    if (bucket < previousBucket || bucket != HashScriptName(entry.name.c_str()) ||
        entry.firstReadBit >= h.nextFreeReadBit)
      return ErrBadFile;
    // Unlike slots, buckets may repeat, since several names can share a hash. Appending keeps the
    // order in which the writer walked the chain. The index comes from the file, but it has just
    // been matched with the hash of the name.
    h.buckets[bucket].push_back(std::move(entry));
    previousBucket = bucket;
  }
  return 0;
}

int ReadLog(const SHELL&, ChunkReader& in, LoadedState* state) {
  MessageLog& log = state->log;
  uint32_t capacity;
  if (!in.Word(&capacity) || !in.Word(&log.count) || !in.Word(&log.head)) return ErrBadFile;
  if (capacity > kMaxLogCapacity || log.count > capacity) return ErrBadFile;
  // head must index the ring; an empty ring has no valid index, so 0 is required there.
  if (capacity == 0 ? log.head != 0 : log.head >= capacity) return ErrBadFile;
  log.ring.resize(capacity);
  for (uint32_t back = 0; back < log.count; ++back) {
    // Entries are stored from head backwards. Adding capacity first keeps the unsigned difference
    // from going below 0: capacity 8, head 2 and back 5 give slot 5. A capacity of 0 forces count
    // to 0, so the modulo is not reached.
    LogEntry& entry = log.ring[(log.head + capacity - back) % capacity];
    if (!in.Word(&entry.textBytes) || !in.Word(&entry.extraBytes) || entry.textBytes == 0)
      return ErrBadFile;
    // Summed in 64 bits: 0xFFFFFFFF + 2 would wrap to 1 in 32 bits and pass the size test.
    const uint64_t bytes = uint64_t(entry.textBytes) + entry.extraBytes;
    if (bytes > in.left() || !in.CopyBytes(size_t(bytes), &entry.buffer)) return ErrBadFile;
    // The text's NUL sits at textBytes - 1, with the extra bytes behind it. The index cannot wrap
    // because textBytes of 0 was refused above.
    if (entry.buffer[entry.textBytes - 1] != 0) return ErrBadFile;
  }
  return 0;
}

int ReadExtMemory(const SHELL&, ChunkReader& in, LoadedState* state) {
  uint32_t size;
  if (!in.Word(&size)) return ErrBadFile;
  return in.CopyBytes(size, &state->extMemory) ? 0 : ErrBadFile;
}

}  // namespace

// Walks the payload chunk by chunk. Unselected chunks are stepped over with their bodies unread,
// yet an unknown tag fails the read whatever the mask. On an error state may be partly filled, so
// use it only after an answer of 0.
int ReadChunks(const SHELL& shell, const std::vector<uint8_t>& payload, uint32_t mask,
               LoadedState* state) {
  using Reader = int (*)(const SHELL&, ChunkReader&, LoadedState*);
  // Indexed by ScriptChunk, so the order must match that enumeration and the writer table of
  // WriteChunks.
  static constexpr Reader kReaders[kChunkCount] = {ReadRegisters, ReadFlags, ReadStrings,
                                                   ReadExecution, ReadHistory, ReadLog,
                                                   ReadExtMemory};
  size_t position = 0;
  while (position < payload.size()) {
    const size_t left = payload.size() - position;
    if (left < kChunkHeadSize) return ErrBadFile;
    const uint8_t* head = payload.data() + position;
    const ScriptChunk chunk = FindChunk(head);
    if (chunk == kChunkCount) return ErrUnknownChunk;
    // The size is little-endian and includes the head: bytes 2C 01 00 00 mean 300.
    const uint32_t size = uint32_t(head[4]) | uint32_t(head[5]) << 8 | uint32_t(head[6]) << 16 |
                          uint32_t(head[7]) << 24;
    // A size below the head would never move the walk on.
    if (size < kChunkHeadSize || size > left) return ErrBadFile;
    if (ChunkSelected(mask, chunk)) {
      // A writer puts each chunk once; a second copy would mix into the first.
      if (state->Has(chunk)) return ErrBadFile;
      ChunkReader body(head + kChunkHeadSize, size - kChunkHeadSize);
      if (int result = kReaders[chunk](shell, body, state)) return result;
      // Each reader must use up its body; leftover bytes mean that its counts and the chunk size
      // disagree.
      if (body.left() != 0) return ErrBadFile;
      state->present |= 1u << chunk;
    }
    position += size;
  }
  return 0;
}
