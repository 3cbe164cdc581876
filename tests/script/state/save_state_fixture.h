/*
 * Builds save payloads from words and chunks, stores them as complete files in memory, and runs
 * SaveState and LoadState on them. Tests join chunks into a payload, put it under a name with
 * PutPayload and load it by the same name. Fingerprints taken before and after show whether a load
 * changed the context.
 */
#pragma once
// Contexts, save files in memory and payload surgery for the save-state tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "script/state/chunk_bytes.h"
#include "script/state/load_chunks.h"
#include "script/state/save_chunks.h"
#include "script/state/save_file.h"
#include "script/state/save_state.h"
#include "tests/script/core/script_fixture.h"
#include "tests/script/state/memory_storage.h"

using Bytes = std::vector<uint8_t>;

// One bit per chunk kind: a count of 7 would give 0x7F.
inline constexpr uint32_t kAllChunks = (1u << kChunkCount) - 1;
// The game's system data and its save slots.
inline constexpr uint32_t kSystemDataChunks = kChunkMaskRegisters | kChunkMaskFlags | kChunkMaskStrings;
inline constexpr uint32_t kSlotChunks = kSystemDataChunks | kChunkMaskExecution;

// Everything a load can change, for checking that a refused load changed
// nothing.
inline Bytes Fingerprint(const SHELL& shell) {
  // The chunks leave out resume and codeBase, so both are added by hand. For codeBase only set or
  // null counts, not the address.
  Bytes print = WriteChunks(shell, kAllChunks);
  print.push_back(uint8_t(shell.resume));
  print.push_back(uint8_t(shell.codeBase != nullptr));
  return print;
}

inline Bytes Chunk(const char* tag, const Bytes& body) {
  Bytes chunk;
  ChunkWriter out(chunk);
  size_t start = out.BeginChunk(tag);
  out.Bytes(body.data(), body.size());
  out.EndChunk(start);
  return chunk;
}

inline Bytes Words(std::initializer_list<uint32_t> words) {
  Bytes bytes;
  ChunkWriter out(bytes);
  for (uint32_t word : words) out.Word(word);
  return bytes;
}

inline Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

class SaveStateTest : public ScriptTest {
 protected:
  void TearDown() override {
    // These contexts were built over host_, so they are released before the base class tears down.
    for (SHELL* shell : others_) shell->Release();
    ScriptTest::TearDown();
  }

  // Another context over the same files, released with the test.
  SHELL& NewShell() {
    // The list owns the context, so a test must not release it. The reference stays valid as the
    // list grows, because the list holds pointers.
    others_.push_back(new SHELL(host_));
    return *others_.back();
  }

  int Save(const SHELL& shell, const char* name, uint32_t mask) {
    return SaveState(shell, name, mask, storage_);
  }
  int Load(SHELL& shell, const char* name, uint32_t mask) {
    return LoadState(shell, name, mask, storage_);
  }
  // Save and Load take the bare name, while the storage key has the directory in front. A name
  // that was not saved makes at() throw.
  Bytes& File(const std::string& name) { return storage_.files.at("savedata\\" + name); }
  void PutPayload(const std::string& name, const Bytes& payload) {
    storage_.files["savedata\\" + name] = EncodeSaveFile(payload);
  }
  Bytes PayloadOf(const std::string& name) {
    Bytes payload;
    EXPECT_EQ(DecodeSaveFile(File(name).data(), uint32_t(File(name).size()), &payload), 0);
    return payload;
  }

  MemoryStorage storage_;
  std::vector<SHELL*> others_;
};
