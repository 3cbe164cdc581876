/*
 * Checks the version, processor and device answers of the information service. The operating
 * system and processor tests read the real machine, so they check ranges and consistency. The
 * device tests install a fake driver made of bare slot tables and check that the service calls the
 * right slot with the right object and argument and returns its answer unchanged. The installed
 * driver is shared state, which the fixture clears after each test.
 */
#include "host/services/information_service.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>

#include "host/services/timer_service.h"
#include "plugin/directx.h"
#include "plugin/sound.h"

namespace {

// A driver root of the real layout whose graphics part (slot 33) and sound
// part (slot 20) record what reaches them.
struct FakeDriver {
  // Stands for the driver object. The constructor writes a table pointer at each part's offset, so
  // a part looks like an object that begins with its slot table.
  alignas(4) uint8_t bytes[kDirectXSize] = {};
  void* graphicsSlots[34] = {};
  void* soundSlots[21] = {};

  // Static because the slot functions have no FakeDriver to write to; each call overwrites what
  // the one before it left.
  static inline void* self = nullptr;
  static inline void* argument = nullptr;

  // With thiscall the object pointer arrives as in a member call, so a static function can fill a
  // slot and receive the part as its first argument.
  __attribute__((thiscall)) static int DisplayInfo(void* part, DisplayDeviceInfo* info) {
    self = part;
    argument = info;
    // Differs from the -2 of SoundInfo, so a call that went to the wrong part shows in the answer.
    return 33;
  }
  __attribute__((thiscall)) static int SoundInfo(void* part, SoundDeviceInfo* info) {
    self = part;
    argument = info;
    return -2;
  }

  FakeDriver() {
    graphicsSlots[33] = reinterpret_cast<void*>(&DisplayInfo);
    soundSlots[20] = reinterpret_cast<void*>(&SoundInfo);
    void* graphicsTable = graphicsSlots;
    void* soundTable = soundSlots;
    // Stores the address of the table, four bytes in a 32-bit build. A copied FakeDriver would
    // still point at the tables of the first one.
    std::memcpy(bytes + kDirectXGraphicsOffset, &graphicsTable, 4);
    std::memcpy(bytes + kDirectXSoundOffset, &soundTable, 4);
  }
  _IDirectX* root() { return reinterpret_cast<_IDirectX*>(bytes); }
};

class InformationServiceTest : public testing::Test {
 protected:
  TimerService timer;  // GetCPUInfo sleeps through the timer
  InformationService information;
  void TearDown() override { SetInformationDriver(nullptr); }
};

TEST_F(InformationServiceTest, HostVersion) {
  // Starts from nines so that parts the service failed to write would show.
  HostVersion version = {{9, 9, 9, 9}};
  EXPECT_EQ(information.GetVersion(&version), 0);
  EXPECT_EQ(version.part[0] | version.part[1] | version.part[2], 0u);
  EXPECT_EQ(version.part[3], 1854u);
  EXPECT_EQ(information.GetVersion(nullptr), -1);
}

TEST_F(InformationServiceTest, OsVersionBytesAreConsistent) {
  OsVersion os = {9, 9, 9, 9};
  EXPECT_EQ(information.GetOSVersion(&os), 0);
  EXPECT_EQ(os.zero, 0);
  if (os.version != 0) {
    // Versions 1 to 3 belong to family 1 and higher ones to family 2; for an unknown system every
    // byte stays 0.
    EXPECT_EQ(os.family, os.version <= 3 ? 1 : 2);
    EXPECT_TRUE(os.edition == 1 || os.edition == 2);
  } else {
    EXPECT_EQ(os.family | os.edition, 0);
  }
  EXPECT_EQ(information.GetOSVersion(nullptr), -1);
}

TEST_F(InformationServiceTest, CpuInfoMeasuresTheClock) {
  SYSTEM_INFO system;
  GetSystemInfo(&system);
  CpuInfo cpu = {};
  ASSERT_EQ(information.GetCPUInfo(&cpu), 0);
  // Stops here for an unknown vendor, because the record is then all zero and the checks below
  // would fail for that reason alone.
  ASSERT_NE(cpu.vendor, 0u) << "this machine's vendor is expected to be known";
  EXPECT_LE(cpu.vendor, 6u);
  EXPECT_EQ(cpu.processors, system.dwNumberOfProcessors);
  EXPECT_NE(cpu.signature, 0u);
  EXPECT_GT(cpu.clockMHz, 100u);
  EXPECT_LT(cpu.clockMHz, 10000u);
}

TEST_F(InformationServiceTest, DeviceInfoWithoutADriverIsRefused) {
  DisplayDeviceInfo display;
  SoundDeviceInfo sound;
  EXPECT_EQ(information.GetDisplayDeviceInfo(&display), -1);
  EXPECT_EQ(information.GetSoundDeviceInfo(&sound), -1);
}

TEST_F(InformationServiceTest, DeviceInfoReachesTheDriversParts) {
  FakeDriver driver;
  SetInformationDriver(driver.root());
  DisplayDeviceInfo display;
  EXPECT_EQ(information.GetDisplayDeviceInfo(&display), 33);
  // The object passed must be the part inside the driver, not the start of the driver.
  EXPECT_EQ(FakeDriver::self, driver.bytes + kDirectXGraphicsOffset);
  EXPECT_EQ(FakeDriver::argument, &display);

  SoundDeviceInfo sound;
  EXPECT_EQ(information.GetSoundDeviceInfo(&sound), -2);
  EXPECT_EQ(FakeDriver::self, driver.bytes + kDirectXSoundOffset);
  EXPECT_EQ(FakeDriver::argument, &sound);
}

}  // namespace
