/*
 * Runs the read-ahead stream over an in-memory file whose reader callback counts its calls. Each
 * test builds a PatternFile, hands its size and Reader() to a stream, then seeks and reads and
 * compares the result with the file's own bytes. The refill and read counts show whether the
 * buffer served a request or the file was read again. The callback keeps a pointer to the
 * PatternFile, so the file has to outlive the stream.
 */
#include "driver/filters/read_ahead.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A file of position-dependent bytes that counts the reads made of it.
struct PatternFile {
  explicit PatternFile(uint32_t size) : bytes(size) {
    // The product alone repeats every 256 bytes. The block number added to it makes byte 2048 hold
    // 1 where byte 0 holds 0, so data taken from the wrong buffer offset shows.
    for (uint32_t i = 0; i < size; ++i) bytes[i] = uint8_t(i * 7 + (i >> 11));
  }
  ReadAheadStream::ReadAt Reader() {
    return [this](void* buffer, uint32_t offset, uint32_t count) {
      ++reads;
      // A range that passes the end fails as a whole, so the stream has to clip its own reads. The
      // sum is 64 bits wide because a 32-bit one could wrap to a small value and pass.
      if (failing || offset + uint64_t(count) > bytes.size()) return false;
      std::memcpy(buffer, bytes.data() + offset, count);
      return true;
    };
  }
  std::vector<uint8_t> bytes;
  int reads = 0;
  bool failing = false;
};

TEST(ReadAheadStream, PointerBoundsAndReadsThatRunPastTheEnd) {
  PatternFile file(3000);
  ReadAheadStream stream(3000, file.Reader());
  EXPECT_EQ(stream.Size(), 3000);
  EXPECT_EQ(stream.SetPointer(3000), 1);
  EXPECT_EQ(stream.SetPointer(-1), 1);
  ASSERT_EQ(stream.SetPointer(2999), 0);
  uint8_t out[16] = {};
  uint32_t read = 99;
  ASSERT_EQ(stream.Read(out, 16, &read), 0);
  EXPECT_EQ(read, 1u);
  EXPECT_EQ(out[0], file.bytes[2999]);
  ASSERT_EQ(stream.SetPointer(2990), 0);
  ASSERT_EQ(stream.Read(out, 16, &read), 0);
  EXPECT_EQ(read, 10u);
  EXPECT_EQ(std::memcmp(out, file.bytes.data() + 2990, 10), 0);
  EXPECT_EQ(file.reads, 1);  // the whole file came in the first fill
}

TEST(ReadAheadStream, SeeksWithinTheFirst992KilobytesCostNothing) {
  const uint32_t size = 3 * ReadAheadStream::kBufferBytes;
  PatternFile file(size);
  ReadAheadStream stream(size, file.Reader());
  // The constructor has already filled the buffer once, before a seek or read.
  ASSERT_EQ(stream.Refills(), 1);
  ASSERT_EQ(stream.SetPointer(ReadAheadStream::kSeekReach - 1), 0);
  EXPECT_EQ(stream.Refills(), 1);
  // The reach is exclusive: kSeekReach - 1 from the buffer's start stays in it, kSeekReach itself
  // refills.
  ASSERT_EQ(stream.SetPointer(ReadAheadStream::kSeekReach), 0);
  EXPECT_EQ(stream.Refills(), 2);
  // The new buffer starts at the seek: the same rule from there.
  ASSERT_EQ(stream.SetPointer(ReadAheadStream::kSeekReach + 1000), 0);
  EXPECT_EQ(stream.Refills(), 2);
  ASSERT_EQ(stream.SetPointer(100), 0);  // before the buffer
  EXPECT_EQ(stream.Refills(), 3);
}

TEST(ReadAheadStream, EveryReadGivesTheFilesBytes) {
  const uint32_t size = 2 * ReadAheadStream::kBufferBytes + 12345;
  PatternFile file(size);
  ReadAheadStream stream(size, file.Reader());
  struct Step {
    int64_t at;  // -1 reads on from where the last read ended
    uint32_t bytes;
  };
  // Order matters, since each step meets the buffer that the one before left. The last step
  // crosses offset 1048576, with 6 bytes before it and 14 after.
  const Step steps[] = {
      {0, 100},       {-1, 4096},    {-1, 0x100000}, {-1, 70000},   {2000000, 65536},
      {-1, 65536},    {500, 1},      {-1, 999999},   {0, 0x180000},  // larger than the buffer
      {-1, 32},       {size - 5, 5}, {1048570, 20},
  };
  std::vector<uint8_t> out;
  for (const Step& step : steps) {
    if (step.at >= 0) ASSERT_EQ(stream.SetPointer(step.at), 0);
    const int64_t from = stream.Position();
    out.assign(step.bytes, 0);
    uint32_t read = 0;
    ASSERT_EQ(stream.Read(out.data(), step.bytes, &read), 0);
    const uint32_t expected = uint32_t(std::min<int64_t>(step.bytes, size - from));
    ASSERT_EQ(read, expected) << from;
    EXPECT_EQ(std::memcmp(out.data(), file.bytes.data() + from, read), 0) << from;
    EXPECT_EQ(stream.Position(), from + read);
  }
}

TEST(ReadAheadStream, AFailingFileFailsTheRead) {
  PatternFile file(2 * ReadAheadStream::kBufferBytes);
  // Set before the stream exists, so its first fill fails too. The failed read must not move the
  // pointer: the retry has to return the bytes from offset 0.
  file.failing = true;
  ReadAheadStream stream(uint32_t(file.bytes.size()), file.Reader());
  uint8_t out[8];
  uint32_t read = 5;
  EXPECT_EQ(stream.Read(out, 8, &read), -1);
  EXPECT_EQ(read, 0u);
  file.failing = false;
  EXPECT_EQ(stream.Read(out, 8, &read), 0);
  EXPECT_EQ(read, 8u);
  EXPECT_EQ(out[3], file.bytes[3]);
}

}  // namespace
