/*
 * Checks the save file format from both sides: payloads are encoded, the files taken apart by hand
 * with HeaderOf and ScrambleBytes, then decoded again. A file is a 16-byte header followed by the
 * stored bytes, either the raw payload or its shorter range-coded form. Damaged copies must be
 * refused, and a write that fails must leave the earlier save readable.
 */
#include "script/state/save_file.h"

#include <gtest/gtest.h>

#include <cstring>

#include "script/state/key_stream.h"
#include "script/state/range_coder.h"
#include "tests/script/state/memory_storage.h"
#include "tests/support/coder_vectors.h"

namespace {

using Bytes = std::vector<uint8_t>;

SaveHeader HeaderOf(const Bytes& file) {
  SaveHeader header;
  std::memcpy(&header, file.data(), sizeof(header));
  return header;
}

// Overwrites one header word in place: offset 4 is the total size, 8 the payload size and 12 the
// stored size. All four bytes must lie inside the file.
void PutWord(Bytes& file, size_t offset, uint32_t value) { std::memcpy(&file[offset], &value, 4); }

TEST(SaveFileTest, StoresSmallOrFlatPayloadsRawAndScrambled) {
  for (const Bytes& payload : {coder_vectors::Sentence(100), coder_vectors::LcgBytes(5000, 4)}) {
    Bytes file = EncodeSaveFile(payload);
    SaveHeader header = HeaderOf(file);
    EXPECT_EQ(std::memcmp(header.magic, "save", 4), 0);
    EXPECT_EQ(header.totalSize, file.size());
    EXPECT_EQ(header.payloadSize, payload.size());
    EXPECT_EQ(header.storedSize, payload.size());
    Bytes body(file.begin() + 16, file.end());
    EXPECT_NE(body, payload);
    // The skip is the low byte of the total size: 116 for the 100-byte payload, and 5016 & 0xFF =
    // 152 for the 5000-byte one. A second pass with the same skip undoes the first.
    ScrambleBytes(header.totalSize & 0xFF, uint32_t(body.size()), body.data());
    EXPECT_EQ(body, payload);

    Bytes back;
    ASSERT_EQ(DecodeSaveFile(file.data(), uint32_t(file.size()), &back), 0);
    EXPECT_EQ(back, payload);
  }
}

TEST(SaveFileTest, CodesPayloadsThatShrinkAndScramblesOnlyTheirTable) {
  const Bytes payload = coder_vectors::Runs(4260);
  Bytes file = EncodeSaveFile(payload);
  SaveHeader header = HeaderOf(file);
  ASSERT_LT(header.storedSize, header.payloadSize);
  EXPECT_EQ(header.totalSize, 16 + header.storedSize);
  EXPECT_EQ(file.size(), header.totalSize);

  Bytes coded(payload.size());
  ASSERT_EQ(RangeEncode(payload.data(), coded.data(), uint32_t(payload.size())), header.storedSize);
  // The table is the first 256 stored bytes, file offsets 16 to 271. From offset 272 on, the file
  // must hold the coder's output unchanged.
  Bytes table(file.begin() + 16, file.begin() + 16 + 256);
  ScrambleBytes(header.totalSize & 0xFF, 256, table.data());
  EXPECT_TRUE(std::equal(table.begin(), table.end(), coded.begin()));
  EXPECT_TRUE(std::equal(file.begin() + 16 + 256, file.end(), coded.begin() + 256));

  Bytes back;
  ASSERT_EQ(DecodeSaveFile(file.data(), uint32_t(file.size()), &back), 0);
  EXPECT_EQ(back, payload);
}

TEST(SaveFileTest, RefusesMalformedFiles) {
  const Bytes raw = EncodeSaveFile(coder_vectors::Sentence(100));
  const Bytes coded = EncodeSaveFile(coder_vectors::Runs(4260));
  const uint32_t codedStored = HeaderOf(coded).storedSize;
  struct Case {
    const char* name;
    Bytes file;
  };
  std::vector<Case> cases;
  // Takes the file by value, so each case damages its own copy and raw and coded stay intact for
  // the next one.
  auto add = [&](const char* name, Bytes file, auto change) {
    change(file);
    cases.push_back({name, std::move(file)});
  };
  add("empty", raw, [](Bytes& f) { f.clear(); });
  add("header cut", raw, [](Bytes& f) { f.resize(15); });
  add("magic", raw, [](Bytes& f) { f[0] = 'S'; });
  add("shorter than its header says", raw, [](Bytes& f) { f.pop_back(); });
  add("total past the stored size", raw, [](Bytes& f) { PutWord(f, 4, uint32_t(f.size()) + 1); });
  // Both sizes become 1000 so that they still agree with each other; only the 116-byte file
  // contradicts them.
  add("stored past the file", raw, [](Bytes& f) {
    PutWord(f, 8, 1000);
    PutWord(f, 12, 1000);
  });
  add("stored beyond the payload", raw, [](Bytes& f) { PutWord(f, 8, 99); });
  add("payload beyond the bound", coded, [](Bytes& f) { PutWord(f, 8, kMaxSavePayload + 1); });
  // Total and stored size are lowered along with the file, so the header is consistent and only
  // decoding can find the 40 bytes gone.
  add("coded bytes run out", coded, [&](Bytes& f) {
    f.resize(f.size() - 40);
    PutWord(f, 4, uint32_t(f.size()));
    PutWord(f, 12, codedStored - 40);
  });
  add("coded shorter than its table", coded, [](Bytes& f) {
    f.resize(16 + 200);
    PutWord(f, 4, 16 + 200);
    PutWord(f, 12, 200);
  });
  for (const Case& c : cases) {
    Bytes payload;
    EXPECT_EQ(DecodeSaveFile(c.file.data(), uint32_t(c.file.size()), &payload), ErrBadFile) << c.name;
  }
}

TEST(SaveFileTest, AFailedWriteKeepsThePreviousFile) {
  MemoryStorage storage;
  ASSERT_EQ(WriteSaveFile(storage, "savedata\\a.sav", coder_vectors::Sentence(300)), 0);
  const Bytes previous = storage.files.at("savedata\\a.sav");
  EXPECT_EQ(storage.files.size(), 1u);  // the new file took the old one's place

  // The storage keeps the first 20 bytes under the path it was given and reports failure. The old
  // save survives only if the new one is first written under another name.
  storage.failWriteAfter = 20;
  EXPECT_EQ(WriteSaveFile(storage, "savedata\\a.sav", coder_vectors::Sentence(900)),
            ErrWriteOpenFailed);
  EXPECT_EQ(storage.files.at("savedata\\a.sav"), previous);
  EXPECT_EQ(storage.files.size(), 1u);  // the partial file is removed

  storage.failWriteAfter = MemoryStorage::kNoFailure;
  // Now the write succeeds and the step that moves the new file into place fails.
  storage.failReplace = true;
  EXPECT_EQ(WriteSaveFile(storage, "savedata\\a.sav", coder_vectors::Sentence(900)),
            ErrWriteOpenFailed);
  EXPECT_EQ(storage.files.at("savedata\\a.sav"), previous);

  Bytes payload;
  EXPECT_EQ(ReadSaveFile(storage, "savedata\\a.sav", &payload), 0);
  EXPECT_EQ(payload, coder_vectors::Sentence(300));
  EXPECT_EQ(ReadSaveFile(storage, "savedata\\missing.sav", &payload), ErrOpenFailed);
}

}  // namespace
