#pragma once
// A save-state payload read back and checked, not yet applied.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "script/core/shell.h"
#include "script/state/chunk_table.h"

// The execution state of a ".mes" chunk; literal arguments hold offsets
// into the owner's code.
struct LoadedExecution {
  std::array<SubScriptSlot, kScriptSlotCount> subScripts;
  std::array<MacroSlot, kScriptSlotCount> macros;
  uint32_t owner = 0, pc = 0, farCallNesting = 0, gosubNesting = 0, statementStart = 0;
  bool hasMain = false;
  std::string mainName;
  std::vector<uint8_t> mainImage;
  std::vector<StatementArg> arguments;
  std::vector<StringSlot> temporaries;
  std::vector<ScriptFrame> frames;
};

struct LoadedHistory {
  uint32_t nextFreeReadBit = 0;
  std::vector<uint8_t> bitmap;
  std::array<std::vector<NameIndexEntry>, ReadTextIndex::kBucketCount> buckets;
};

// A read-bit base that the history chunk gives a running owner again.
struct Rebase {
  uint32_t owner;
  uint32_t bit;
};

// What a load puts into the context, read and checked in full first.
struct LoadedState {
  uint32_t present = 0;  // chunks read
  std::vector<int32_t> registers;
  std::vector<uint8_t> flags;
  std::array<StringSlot, kFirstTempString> strings;
  LoadedExecution execution;
  LoadedHistory history;
  MessageLog log;
  std::vector<uint8_t> extMemory;

  // Built from the chunks before anything is applied.
  std::unique_ptr<ReadTextIndex> index;
  uint32_t mainFirstReadBit = 0;
  std::vector<Rebase> rebases;

  bool Has(ScriptChunk chunk) const { return ChunkSelected(present, chunk); }
};

// Reads the chunks that mask selects into state and passes over the others:
// 0, or ErrBadFile / ErrUnknownChunk for anything malformed.
int ReadChunks(const SHELL& shell, const std::vector<uint8_t>& payload, uint32_t mask,
               LoadedState* state);
