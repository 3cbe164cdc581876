// The input device in the real host and window: a program folder with the
// host, the driver, the input device and a probe game whose Main runs the
// window tests (window_probe.cpp) against input sent through SendInput.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/support/program_run.h"

namespace {

using testsupport::CopyInto;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(InputWindow, ProbeGamePassesEveryWindowTest) {
  const std::string folder = testsupport::MakeProgramFolder("input_window");
  const std::string dist = testsupport::DistFolder();
  CopyInto(dist + "marquell.exe", folder + "marquell.exe");
  CopyInto(dist + "device\\driver\\dxbridge.dll", folder + "device\\driver\\dxbridge.dll");
  CopyInto(dist + "device\\input.dll", folder + "device\\input.dll");
  CopyInto(testsupport::TestBinFolder() + "input_modules\\game.dll", folder + "game.dll");
  // Without a window manager the X server refuses Wine's pointer grab, and
  // Wine then drops every clip; without the grab the clip is the system's
  // own, as on Windows.
  HKEY x11 = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Wine\\X11 Driver", 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                            &x11, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(x11, "GrabPointer", 0, REG_SZ, reinterpret_cast<const BYTE*>("N"), 2);
  const std::string log = folder + "probe.log";
  SetEnvironmentVariableA("INPUT_PROBE_LOG", log.c_str());
  const testsupport::ProgramResult result = testsupport::RunProgram(folder + "marquell.exe", "", 120000);
  SetEnvironmentVariableA("INPUT_PROBE_LOG", nullptr);
  RegDeleteValueA(x11, "GrabPointer");
  RegCloseKey(x11);
  const std::string report = ReadAll(log);
  EXPECT_FALSE(result.timedOut) << report;
  EXPECT_TRUE(result.boxes.empty());
  EXPECT_EQ(result.exitCode, 0) << report;
  EXPECT_NE(report.find("[  PASSED  ] 9 tests."), std::string::npos) << report;
}

}  // namespace
