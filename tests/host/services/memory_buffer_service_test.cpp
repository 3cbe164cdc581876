/*
 * Checks filling, zeroing and copying on small buffers whose neighbouring bytes show a write
 * outside the range, and that null pointers and zero sizes answer -1.
 */
#include "host/services/memory_buffer_service.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(MemoryBufferServiceTest, FillUsesTheLowByteOfTheValue) {
  MemoryBufferService service;
  uint8_t bytes[8];
  std::memset(bytes, 0x11, sizeof(bytes));
  // Of 0x1FF the low byte 0xFF is used, and it goes to bytes 1 to 3.
  EXPECT_EQ(service.Fill(bytes + 1, 0x1FF, 3), 0);
  const uint8_t expected[8] = {0x11, 0xFF, 0xFF, 0xFF, 0x11, 0x11, 0x11, 0x11};
  EXPECT_EQ(std::memcmp(bytes, expected, 8), 0);
  // Clears bytes 2 to 6, so the filled byte 1 and the old byte 7 must survive.
  EXPECT_EQ(service.Zero(bytes + 2, 5), 0);
  const uint8_t zeroed[8] = {0x11, 0xFF, 0, 0, 0, 0, 0, 0x11};
  EXPECT_EQ(std::memcmp(bytes, zeroed, 8), 0);
}

TEST(MemoryBufferServiceTest, CopyAtOddAddresses) {
  MemoryBufferService service;
  uint8_t source[101], target[104] = {};
  for (int i = 0; i < 101; ++i) source[i] = uint8_t(i + 1);
  // The target starts 3 bytes in and 3 + 101 = 104, so the copy ends exactly at the last byte of
  // the array.
  EXPECT_EQ(service.Copy(target + 3, source, 101), 0);
  EXPECT_EQ(std::memcmp(target + 3, source, 101), 0);
  EXPECT_EQ(target[2], 0);
}

TEST(MemoryBufferServiceTest, NullPointersAndZeroSizesAreRefusedUntouched) {
  MemoryBufferService service;
  uint8_t source[4] = {1, 2, 3, 4}, target[4] = {9, 9, 9, 9};
  EXPECT_EQ(service.Copy(target, source, 0), -1);
  EXPECT_EQ(service.Copy(nullptr, source, 4), -1);
  EXPECT_EQ(service.Copy(target, nullptr, 4), -1);
  EXPECT_EQ(service.Fill(target, 0, 0), -1);
  EXPECT_EQ(service.Fill(nullptr, 0, 4), -1);
  EXPECT_EQ(service.Zero(target, 0), -1);
  EXPECT_EQ(service.Zero(nullptr, 4), -1);
  const uint8_t untouched[4] = {9, 9, 9, 9};
  EXPECT_EQ(std::memcmp(target, untouched, 4), 0);
}

}  // namespace
