/*
 * Checks that a MovieDevice takes its buffers from a factory and takes them down again, with a
 * counting factory and a recording unbind function in place of the real ones. The device gets the
 * factory through TestFactory, which reads a global pointer, so the test can take the factory away
 * while the device lives. The calls leave their pointers in vectors, which the test compares with
 * the buffers it was handed.
 */
#include "devices/movie/movie_device.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A factory that hands out numbered resources and records what it destroys.
class CountingFactory final : public _IDirectShow {
 public:
  int Destroy(uint32_t) override { return 0; }
  int Initialize() override { return 0; }
  int Shutdown() override { return 0; }
  int CreatePlayer(_MEDIARESOURCE** out) override {
    if (failing) {
      *out = nullptr;
      return 0;  // allocation failed: null with 0, as the driver answers
    }
    made.push_back(_MEDIARESOURCE{kMediaMovie, nullptr, nullptr, nullptr});
    *out = &made.back();
    return 0;
  }
  int DestroyPlayer(_MEDIARESOURCE* player) override {
    destroyed.push_back(player);
    return 0;
  }
  int Unsupported(void*) override { return -1; }
  int PlayerPlay(_MEDIARESOURCE*, int) override { return 0; }
  int PlayerStop(_MEDIARESOURCE* player) override {
    stopped.push_back(player);
    return 0;
  }
  int PlayerPause(_MEDIARESOURCE*) override { return 0; }
  int PlayerSetRate(_MEDIARESOURCE*, int) override { return 0; }

  bool failing = false;
  std::vector<_MEDIARESOURCE> made = std::vector<_MEDIARESOURCE>();
  std::vector<_MEDIARESOURCE*> destroyed;
  std::vector<_MEDIARESOURCE*> stopped;
};

CountingFactory* factory = nullptr;
_IDirectShow* TestFactory() { return factory; }
std::vector<_MEDIARESOURCE*> unbound;
void RecordUnbind(_MEDIARESOURCE* buffer) { unbound.push_back(buffer); }

// Each buffer goes stopped, with its layers, then destroyed.
TEST(MovieDevice, BuffersAreTheFactorysPlayersAndShutdownDestroysThoseLeft) {
  CountingFactory counting;
  // CreatePlayer hands out addresses of elements in this vector; room for eight keeps it from
  // moving them when it grows.
  counting.made.reserve(8);
  factory = &counting;
  MovieDevice device(TestFactory, RecordUnbind);
  _MEDIARESOURCE* first = nullptr;
  _MEDIARESOURCE* second = nullptr;
  ASSERT_EQ(device.CreateBuffer(&first), 0);
  ASSERT_EQ(device.CreateBuffer(&second), 0);
  EXPECT_EQ(first, &counting.made[0]);
  EXPECT_EQ(device.DeleteBuffer(first), 0);
  EXPECT_EQ(device.DeleteBuffer(first), -1);  // already gone
  _MEDIARESOURCE stranger{kMediaMovie, nullptr, nullptr, nullptr};
  EXPECT_EQ(device.DeleteBuffer(&stranger), -1);
  EXPECT_EQ(device.DeleteBuffer(nullptr), -1);
  EXPECT_EQ(device.Shutdown(), 0);
  // The first was destroyed by DeleteBuffer and the second by Shutdown; each appears once, so
  // Shutdown does not repeat a deleted buffer.
  const std::vector<_MEDIARESOURCE*> both{first, second};
  EXPECT_EQ(counting.destroyed, both);
  EXPECT_EQ(counting.stopped, both);
  EXPECT_EQ(unbound, both);

  counting.failing = true;
  // Starts as a valid pointer, so the null below shows that CreateBuffer wrote it.
  _MEDIARESOURCE* none = &stranger;
  EXPECT_EQ(device.CreateBuffer(&none), -1);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(device.CreateBuffer(nullptr), -1);
  factory = nullptr;
  EXPECT_EQ(device.CreateBuffer(&none), -1);  // no driver
  factory = nullptr;
}

}  // namespace
