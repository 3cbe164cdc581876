/*
 * Serialises the selected parts of a context into one byte payload. WriteChunks goes through the
 * chunk bits in ascending order and calls the matching writer from a table, each appending its
 * body to one shared ChunkWriter between BeginChunk and EndChunk. Counts precede their records,
 * and sparse tables store a slot number with each used slot. The readers behind ReadChunks consume
 * the same fields in the same order and reject leftovers, so a change to a writer needs the same
 * change there.
 */
#include "script/state/save_chunks.h"

#include <algorithm>

#include "script/core/shell.h"
#include "script/state/chunk_bytes.h"
#include "script/state/chunk_table.h"

namespace {

void WriteRegisters(const SHELL& shell, ChunkWriter& out) {
  out.Word(shell.registerCount);
  // The cast keeps the bit pattern of negative values; ReadRegisters takes them back as signed.
  for (uint32_t i = 0; i < shell.registerCount; ++i) out.Word(uint32_t(shell.registers[i]));
}

void WriteFlags(const SHELL& shell, ChunkWriter& out) {
  out.Word(shell.flagCount);
  // Rounds up to whole bytes: 17 flags take 3.
  out.Bytes(shell.flags.data(), (shell.flagCount + 7) / 8);
}

void WriteStringSlot(const StringSlot& slot, ChunkWriter& out) {
  out.Word(slot.characters);
  // The size covers the text's closing NUL, which ReadStringSlot demands of any text that is not
  // empty.
  out.Word(uint32_t(slot.text.size()));
  out.Bytes(slot.text.data(), slot.text.size());
}

void WriteStrings(const SHELL& shell, ChunkWriter& out) {
  auto first = shell.strings.begin(), end = first + kFirstTempString;
  // The count and the loop below must use the same emptiness test, or the reader would expect a
  // different number of records.
  out.Word(uint32_t(std::count_if(first, end, [](const StringSlot& s) { return !s.empty(); })));
  for (uint32_t slot = 0; slot < kFirstTempString; ++slot) {
    if (shell.strings[slot].empty()) continue;
    out.Word(slot);
    WriteStringSlot(shell.strings[slot], out);
  }
}

// Code goes out before whatever refers to it, because ReadExecution checks owners, offsets and
// frames against images it has already read.
void WriteExecution(const SHELL& shell, ChunkWriter& out) {
  auto loaded = [](const SubScriptSlot& s) { return !s.image.empty(); };
  out.Word(uint32_t(std::count_if(shell.subScripts.begin(), shell.subScripts.end(), loaded)));
  for (uint32_t slot = 0; slot < kScriptSlotCount; ++slot) {
    const SubScriptSlot& script = shell.subScripts[slot];
    if (!loaded(script)) continue;
    out.Word(slot);
    // Name lengths include the NUL, as ReadName expects: "abc" is written with 4.
    out.Word(uint32_t(script.name.size() + 1));
    out.Word(uint32_t(script.image.size()));
    out.Text(script.name);
    out.Bytes(script.image.data(), script.image.size());
  }

  auto defined = [](const MacroSlot& m) { return !m.code.empty(); };
  out.Word(uint32_t(std::count_if(shell.macros.begin(), shell.macros.end(), defined)));
  for (uint32_t slot = 0; slot < kScriptSlotCount; ++slot) {
    const MacroSlot& macro = shell.macros[slot];
    if (!defined(macro)) continue;
    out.Word(slot);
    out.Word(uint32_t(macro.name.size() + 1));
    out.Word(uint32_t(macro.code.size()));
    out.Word(macro.messageCount);
    out.Text(macro.name);
    out.Bytes(macro.code.data(), macro.code.size());
  }

  const bool hasMain = !shell.mainImage.empty();
  out.Word(shell.owner);
  out.Word(uint32_t(shell.mainImage.size()));
  out.Word(shell.pc);
  out.Word(shell.farCallNesting);
  out.Word(shell.gosubNesting);
  out.Word(shell.statementStart);
  // A length of 0 tells the reader that there is no main script; the name and image are then left
  // out altogether.
  out.Word(hasMain ? uint32_t(shell.mainName.size() + 1) : 0);
  if (hasMain) {
    out.Text(shell.mainName);
    out.Bytes(shell.mainImage.data(), shell.mainImage.size());
  }

  // lastArgument is an index, so 4 means five records. The cap keeps the count within what the
  // array holds and the reader accepts.
  const uint32_t records = std::min(shell.lastArgument + 1, kArgumentCapacity);
  out.Word(records);
  for (uint32_t i = 0; i < records; ++i) {
    // A copy, so that turning a pointer into an offset leaves the context as it was.
    StatementArg arg = shell.arguments[i];
    if (arg.type == kArgLiteral) {
      // Literals are kept as offsets into the running code; one that points
      // elsewhere is left over from code that no longer runs.
      const uint8_t* text = reinterpret_cast<const uint8_t*>(arg.value);
      if (shell.codeBase != nullptr && text >= shell.codeBase &&
          text < shell.codeBase + shell.codeSize) {
        // With the code at address 1000, a text at 1040 is stored as 40, which holds wherever the
        // code is loaded next time.
        arg.value = text - shell.codeBase;
      } else {
        arg = StatementArg{};
      }
    }
    out.Word(uint32_t(arg.type));
    // A literal is an offset by now and survives the cut to 32 bits, which its address might not.
    out.Word(uint32_t(arg.value));
  }

  const uint32_t tempEnd = std::min(shell.nextTempString, kStringSlotCount);
  // nextTempString must be at least kFirstTempString, or this unsigned difference would wrap; when
  // they are equal the count is 0. Empty temporaries are written too, since position alone tells
  // their slot.
  out.Word(tempEnd - kFirstTempString);
  for (uint32_t slot = kFirstTempString; slot < tempEnd; ++slot)
    WriteStringSlot(shell.strings[slot], out);

  // Frames have to stay last: the reader requires the remaining bytes to be exactly depth records
  // of 24 bytes.
  out.Word(shell.frameDepth);
  for (uint32_t i = 0; i < shell.frameDepth; ++i) {
    const ScriptFrame& frame = shell.frames[i];
    out.Word(uint32_t(frame.kind));
    out.Word(frame.owner);
    out.Word(frame.returnPc);
    for (int32_t word : frame.extra) out.Word(uint32_t(word));
  }
}

void WriteHistory(const SHELL& shell, ChunkWriter& out) {
  const ReadTextIndex& index = shell.readText;
  size_t entries = 0;
  for (const auto& chain : index.buckets) entries += chain.size();
  out.Word(index.nextFreeReadBit);
  out.Word(uint32_t(entries));
  out.Bytes(index.bitmap.data(), (index.nextFreeReadBit + 7) / 8);
  // Ascending buckets are what ReadHistory insists on. Names within one bucket keep their chain
  // order.
  for (uint32_t bucket = 0; bucket < ReadTextIndex::kBucketCount; ++bucket) {
    for (const NameIndexEntry& entry : index.buckets[bucket]) {
      out.Word(bucket);
      out.Word(uint32_t(entry.name.size() + 1));
      out.Word(entry.firstReadBit);
      out.Text(entry.name);
    }
  }
}

void WriteLog(const SHELL& shell, ChunkWriter& out) {
  const MessageLog& log = shell.log;
  const uint32_t capacity = uint32_t(log.ring.size());
  out.Word(capacity);
  out.Word(log.count);
  out.Word(log.head);
  for (uint32_t back = 0; back < log.count; ++back) {
    // Walks from head backwards: capacity 4 and head 1 give slots 1, 0, 3, 2. The reader repeats
    // this formula to put each entry back in its place.
    const LogEntry& entry = log.ring[(log.head + capacity - back) % capacity];
    out.Word(entry.textBytes);
    out.Word(entry.extraBytes);
    // The buffer must be textBytes + extraBytes long, because the reader takes exactly that many.
    out.Bytes(entry.buffer.data(), entry.buffer.size());
  }
}

void WriteExtMemory(const SHELL& shell, ChunkWriter& out) {
  out.Word(uint32_t(shell.extMemory.size()));
  out.Bytes(shell.extMemory.data(), shell.extMemory.size());
}

}  // namespace

std::vector<uint8_t> WriteChunks(const SHELL& shell, uint32_t mask) {
  using Writer = void (*)(const SHELL&, ChunkWriter&);
  // Indexed by chunk bit, in step with kChunkTags and the reader table of ReadChunks.
  static constexpr Writer kWriters[kChunkCount] = {WriteRegisters, WriteFlags,  WriteStrings,
                                                   WriteExecution, WriteHistory, WriteLog,
                                                   WriteExtMemory};
  std::vector<uint8_t> payload;
  ChunkWriter out(payload);
  for (uint32_t bit = 0; bit < kChunkCount; ++bit) {
    if (!ChunkSelected(mask, ScriptChunk(bit))) continue;
    // Without a block the extended-memory chunk is left out.
    if (bit == kChunkExtMemory && shell.extMemory.empty()) continue;
    size_t start = out.BeginChunk(kChunkTags[bit]);
    kWriters[bit](shell, out);
    out.EndChunk(start);
  }
  return payload;
}
