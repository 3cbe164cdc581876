// The driver library as the host finds it in the program folder: no exports,
// the vertex shader resource that the device loads, and a root that stays
// out of the hand-over slot when no host is there.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "driver/graphics/vertex_shader.h"
#include "tests/driver/graphics/graphics_window.h"
#include "tests/support/pe_exports.h"
#include "tests/support/program_run.h"

namespace {

std::string DriverPath() { return testsupport::DistFolder() + "device\\driver\\dxbridge.dll"; }

TEST(DxbridgeLibrary, ExportsNothing) {
  const auto exports = testsupport::ReadPeExports(testsupport::ReadWholeFile(DriverPath()));
  ASSERT_TRUE(exports.has_value());
  EXPECT_TRUE(exports->names.empty());
}

TEST(DxbridgeLibrary, HoldsTheVertexShaderAsResource512Id1001) {
  HMODULE image = LoadLibraryExA(DriverPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(image, nullptr);
  HRSRC resource = FindResourceA(image, MAKEINTRESOURCEA(kVertexShaderResourceId),
                                 MAKEINTRESOURCEA(kVertexShaderResourceType));
  ASSERT_NE(resource, nullptr);
  const std::vector<uint32_t> tokens = VertexShaderTokens();
  ASSERT_EQ(SizeofResource(image, resource), tokens.size() * 4);
  const void* bytes = LockResource(LoadResource(image, resource));
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(std::memcmp(bytes, tokens.data(), tokens.size() * 4), 0);
  FreeLibrary(image);
}

TEST(DxbridgeLibrary, WithoutDirect3DTheHostEndsWithMinusTwoAndNoBox) {
  // The host under a name of its own, for which Wine leaves d3d9 out: the
  // driver loads, finds no Direct3D, and the start check refuses silently.
  const char kProgram[] = "marquell_without_d3d9.exe";
  const std::string folder = testsupport::MakeProgramFolder("dxbridge_without_d3d9");
  testsupport::CopyInto(testsupport::DistFolder() + "marquell.exe", folder + kProgram);
  testsupport::CopyInto(DriverPath(), folder + "device\\driver\\dxbridge.dll");
  graphicstest::DisabledLibrary noDirect3D(kProgram, "d3d9");
  const testsupport::ProgramResult result = testsupport::RunProgram(folder + kProgram, "", 60000);
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, -2);
  EXPECT_TRUE(result.boxes.empty()) << result.boxes.front().title;
}

TEST(DxbridgeLibrary, LoadsAndUnloadsWithoutAHost) {
  HMODULE library = LoadLibraryA(DriverPath().c_str());
  ASSERT_NE(library, nullptr);
  EXPECT_TRUE(FreeLibrary(library));
}

}  // namespace
