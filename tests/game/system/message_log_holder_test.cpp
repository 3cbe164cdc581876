// The message log holder over the real engine: the ring keeps the newest
// entries with the extra record as it was at each append, and a slot save
// carries the log.
#include <cstring>

#include "game/system/message_log_holder.h"
#include "game/system/script_context.h"
#include "tests/game/system/framework_fixture.h"

namespace {

using MessageLogHolderTest = FrameworkTest;

// Copies the bytes instead of casting the address, because texts vary in length and later words in
// a chunk need not be aligned.
uint32_t Word(const std::vector<uint8_t>& bytes, size_t at) {
  uint32_t value = 0;
  bytes.at(at + 3);  // throws past the end
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}

// Adds COUNT entries "message N", each with its number in the extra record.
void AddMessages(_BACKLOG& log, int count) {
  for (int i = 0; i < count; ++i) {
    // The record is filled before AddEntry, which keeps it with the text. Clearing it first leaves
    // nothing behind from the previous entry.
    std::memset(log.Extra(), 0, kBacklogExtraBytes);
    std::memcpy(log.Extra(), &i, sizeof i);
    // A mark in the final byte shows that the whole record is kept; entry 100 gets 0xA0 + 4 =
    // 0xA4.
    log.Extra()[kBacklogExtraBytes - 1] = uint8_t(0xA0 + i % 16);
    ASSERT_EQ(log.AddEntry(("message " + std::to_string(i)).c_str()), 1);
  }
}

TEST_F(MessageLogHolderTest, NullTextAddsNothing) {
  ScriptContext context;
  _BACKLOG log(context, 100);
  EXPECT_EQ(log.AddEntry(nullptr), 0);
  // Starts at 9 so that the zero has to come from GetCount.
  uint32_t count = 9;
  EXPECT_EQ(log.GetCount(&count), 1);
  EXPECT_EQ(count, 0u);
}

TEST_F(MessageLogHolderTest, RingKeepsTheNewestWithTheirExtraRecords) {
  ScriptContext context;
  _BACKLOG log(context, 100);
  // One entry over the capacity pushes out message 0, so 0 back is message 100 and 99 back is
  // message 1.
  AddMessages(log, 101);
  uint32_t count = 0;
  log.GetCount(&count);
  EXPECT_EQ(count, 100u);
  for (const auto& [back, number] : {std::pair{0u, 100}, std::pair{99u, 1}}) {
    char* text = nullptr;
    void* extra = nullptr;
    uint32_t extraBytes = 0;
    ASSERT_EQ(log.GetEntry(back, &text, &extra, &extraBytes), 1);
    EXPECT_EQ(extraBytes, kBacklogExtraBytes);
    EXPECT_EQ(std::string(text), "message " + std::to_string(number));
    int32_t stored = -1;
    std::memcpy(&stored, extra, sizeof stored);
    EXPECT_EQ(stored, number);
    EXPECT_EQ(static_cast<uint8_t*>(extra)[kBacklogExtraBytes - 1], uint8_t(0xA0 + number % 16));
  }
  char* text = nullptr;
  EXPECT_EQ(log.GetEntry(100, &text, nullptr), 0);

  EXPECT_EQ(log.Clear(), 1);
  log.GetCount(&count);
  EXPECT_EQ(count, 0u);
}

TEST_F(MessageLogHolderTest, SlotSaveHoldsTheLogAndLoadBringsItBack) {
  ScriptContext context;
  _BACKLOG log(context, 100);
  AddMessages(log, 120);
  ASSERT_EQ(log.Save("save01"), 1);

  const auto chunks = Chunks("save01.sav");
  for (const char* tag : {".reg", ".flg", ".nrg", ".mes", ".log"}) EXPECT_EQ(chunks.count(tag), 1u) << tag;
  EXPECT_EQ(chunks.count(".his"), 0u);
  const std::vector<uint8_t>& body = chunks.at(".log");
  EXPECT_EQ(Word(body, 0), 100u);  // capacity
  ASSERT_EQ(Word(body, 4), 100u);  // count
  // Entries start after three header words, the first two of which are checked above.
  size_t at = 12;
  for (int i = 0; i < 100; ++i) {
    const uint32_t textBytes = Word(body, at);
    ASSERT_EQ(Word(body, at + 4), kBacklogExtraBytes) << i;
    // The chunk runs from newest to oldest: 120 messages in 100 places leave 119 first and 20
    // last.
    const std::string expected = "message " + std::to_string(119 - i);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&body.at(at + 8))), expected);
    // An entry is two length words, the text with its terminator, then the record.
    at += 8 + textBytes + kBacklogExtraBytes;
  }
  EXPECT_EQ(at, body.size());

  // A fresh context and an empty log, so the count can only come from the file.
  ScriptContext other;
  _BACKLOG loaded(other, 100);
  EXPECT_EQ(loaded.Load("save01.sav"), 1);
  uint32_t count = 0;
  loaded.GetCount(&count);
  EXPECT_EQ(count, 100u);
  EXPECT_EQ(loaded.Save(nullptr), 0);
  EXPECT_EQ(loaded.Load(nullptr), 0);
}

}  // namespace
