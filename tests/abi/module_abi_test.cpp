// How every module is built and linked: exceptions cross module boundaries,
// global new and delete stay per module, plug-ins export nothing, the game
// module exports Main, and interface slots are called through raw tables.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/abi/probe_module.h"
#include "tests/support/pe_exports.h"

namespace {

template <typename Fn>
Fn Export(HMODULE module, const char* name) {
  // EXPECT rather than ASSERT, since ASSERT needs a function returning void. A missing name is
  // recorded as a failure and the null pointer still goes back to the caller.
  auto fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  EXPECT_NE(fn, nullptr) << name;
  return fn;
}

class ProbeModule : public testing::Test {
 protected:
  void SetUp() override {
    module_ = LoadLibraryA("abi_probe.dll");
    ASSERT_NE(module_, nullptr) << "error " << GetLastError();
  }
  // Runs even when the assertion in SetUp has failed, so the handle may still be null here.
  void TearDown() override {
    if (module_) FreeLibrary(module_);
  }
  HMODULE module_ = nullptr;
};

TEST_F(ProbeModule, IntThrownInModuleIsCaughtByType) {
  auto throwInt = Export<ThrowIntFn>(module_, "ThrowInt");
  int caught = 0;
  // A handler matches an int only by its exact type, without widening to long. The long handler
  // stands first so that a wrong match would show.
  try {
    throwInt(7);
  } catch (long) {
    ADD_FAILURE() << "caught as long";
  } catch (int value) {
    caught = value;
  }
  EXPECT_EQ(caught, 7);
}

TEST_F(ProbeModule, ClassThrownInModuleIsCaughtByType) {
  auto throwError = Export<ThrowErrorFn>(module_, "ThrowError");
  std::string message;
  int line = 0;
  try {
    throwError("boom", 42);
  } catch (int) {
    ADD_FAILURE() << "caught as int";
  } catch (const ProbeError& error) {
    message = error.message;
    line = error.line;
  }
  EXPECT_EQ(message, "boom");
  EXPECT_EQ(line, 42);
}

TEST_F(ProbeModule, GlobalNewIsReplaceablePerModule) {
  auto allocate = Export<AllocateFn>(module_, "AllocateInModule");
  auto count = Export<CountFn>(module_, "ModuleAllocations");
  const int before = count();
  allocate();
  // new int, the string's buffer and the vector's buffer at least.
  EXPECT_GE(count() - before, 3);

  const int beforeOwn = count();
  // 200 characters do not fit inside the string object, so both the object and its buffer come
  // from this program's operator new. The module's count must not move for either.
  delete new std::string(200, 'y');
  EXPECT_EQ(count(), beforeOwn) << "this program's new reached the module's allocator";
}

// Slot 0 deletes the probe, so its call has to stay last. The earlier calls share state: Store(1,
// 2, 3) keeps 1 * 100 + 2 * 10 + 3 = 123, which Sum then returns through the raw table and through
// the ordinary virtual call.
TEST_F(ProbeModule, MemberSlotsAreCalledThroughRawTable) {
  IProbeSlots* probe = Export<CreateProbeFn>(module_, "CreateProbe")();
  ASSERT_NE(probe, nullptr);
  // The object starts with its table pointer, so reading its first word gives the slots.
  void** table = *reinterpret_cast<void***>(probe);
  using AddSlot = int(__attribute__((thiscall)) *)(void*, int, int);
  using StoreSlot = int(__attribute__((thiscall)) *)(void*, int, int, int);
  using NoArgSlot = int(__attribute__((thiscall)) *)(void*);
  EXPECT_EQ(reinterpret_cast<AddSlot>(table[1])(probe, 2, 3), 5);
  EXPECT_EQ(reinterpret_cast<StoreSlot>(table[2])(probe, 1, 2, 3), 0);
  EXPECT_EQ(reinterpret_cast<NoArgSlot>(table[3])(probe), 123);
  EXPECT_EQ(probe->Sum(), 123);
  // Slot 0 is the one member in place of a destructor, not a destructor pair.
  EXPECT_EQ(reinterpret_cast<NoArgSlot>(table[0])(probe), 99);
}

int __stdcall Twice(int value, void* user) {
  *static_cast<int*>(user) += 1;
  return value * 2;
}

TEST_F(ProbeModule, StdcallCallbackReceivesItsArguments) {
  auto invoke = Export<InvokeCallbackFn>(module_, "InvokeCallback");
  int calls = 0;
  // Twice returns 40 and the module adds 1, which shows that the result came back through the
  // module. The counter behind the user pointer shows that the callback ran once.
  EXPECT_EQ(invoke(&Twice, 20, &calls), 41);
  EXPECT_EQ(calls, 1);
}

TEST(ModuleExports, PluginExportsNothing) {
  const auto exports = testsupport::ReadPeExports(testsupport::ReadWholeFile("abi_plugin.dll"));
  ASSERT_TRUE(exports.has_value());
  // The streamed message is evaluated only on failure, so front() is not reached while the list is
  // empty.
  EXPECT_TRUE(exports->names.empty()) << exports->names.front();
}

TEST(ModuleExports, GameModuleExportsMainUndecorated) {
  const auto exports = testsupport::ReadPeExports(testsupport::ReadWholeFile("abi_game.dll"));
  ASSERT_TRUE(exports.has_value());
  // Comparing the whole list catches a decorated Main as well as an exported GameHelper.
  EXPECT_EQ(exports->names, std::vector<std::string>{"Main"});
  HMODULE game = LoadLibraryA("abi_game.dll");
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(Export<CountFn>(game, "Main")(), 5);
  FreeLibrary(game);
}

}  // namespace
