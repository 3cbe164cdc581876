/*
 * Brings up the host, runs the game on its own thread and tears everything down again. The
 * constructor hands the allocator, driver, codecs and registry to their users, then builds the
 * service table in storage that is already published. Run checks the start conditions, starts
 * codecs and video, launches the game thread and pumps messages on the main thread. When the game
 * thread ends, the loop posts WM_DESTROY; a nonzero PumpMessages result ends the loop.
 */
#include "host/system_object.h"

#include <commctrl.h>

#include <cstring>

#include "host/eudc_font.h"
#include "host/fault_guard.h"
#include "host/game_module.h"
#include "host/host_context.h"
#include "host/registry.h"
#include "host/search.h"
#include "host/service_table.h"
#include "host/services/heap_memory_service.h"
#include "host/services/information_service.h"
#include "host/slot_call.h"
#include "plugin/directx.h"

namespace {

constexpr char kMissingDirectXTitle[] = "[QX-14] Video Device Error!!";
constexpr char kMissingDirectXText[] =
    "システムが必要とする DirectX がインストールされていません。\n"
    "取扱説明書を確認の上、DirectX をインストールして下さい。";
constexpr char kExceptionHaltTitle[] = "[QX-14] System Exception Halt!!";
constexpr char kExceptionHaltText[] = "実行中に例外エラーが発生しました。";

// Lives on Run's stack and is shared with the game thread. The result is -1 unless Main returns or
// throws an int.
struct GameThreadRecord {
  HANDLE thread = nullptr;
  GameModule::Entry entry = nullptr;
  _IDriver* driver = nullptr;
  int result = -1;
};

// 0 when Main returned or threw an int (the result), -1 for any other C++
// exception.
int RunMain(void* argument) noexcept {
  auto* record = static_cast<GameThreadRecord*>(argument);
  try {
    record->result = record->entry();
  } catch (int thrown) {
    record->result = thrown;
  } catch (...) {
    return -1;
  }
  return 0;
}

DWORD WINAPI GameThread(void* argument) {
  auto* record = static_cast<GameThreadRecord*>(argument);
  ServiceTable* services = HostServices();
  record->driver->SetThreadProcessor(record->thread, kRoleGameThread);
  record->result = -1;
  if (record->entry) {
    // A hardware fault in the game ends like any other exception.
    int outcome = -1;
    // Either a nonzero guard result or a nonzero outcome is a failure. An int thrown by Main is
    // not: it ends the game quietly with that result.
    if (RunUnderFaultGuard(&RunMain, record, &outcome) != 0 || outcome != 0) {
      record->result = -1;
      void* window = nullptr;
      services->Window()->GetHandle(&window);
      MessageBoxA(static_cast<HWND>(window), kExceptionHaltText, kExceptionHaltTitle,
                  MB_ICONERROR | MB_TOPMOST);
    }
  }
  // Raised after success and failure alike; the quit signal is allowed here although this is not
  // the main thread.
  services->Signal()->Raise(kSignalQuit);
  return DWORD(record->result);
}

}  // namespace

int QueryObject::QueryInterface(InterfaceId id, void** out) {
  if (SameInterfaceId(id, IID_IDriver)) *out = driver_;
  else if (SameInterfaceId(id, IID_ICodec)) *out = codecs_;
  else if (SameInterfaceId(id, IID_IMemory)) *out = (*services_)->AsTable();
  else if (SameInterfaceId(id, IID_ISystem)) *out = system_;
  else if (SameInterfaceId(id, IID_AddWindowHook)) *out = reinterpret_cast<void*>(&AddWindowHook);
  else return -1;
  return 0;
}

SystemObject::TableStorage::TableStorage()
    : table(static_cast<HostServiceTable*>(::operator new(sizeof(HostServiceTable)))) {
  // Published before the entries are constructed, so code that runs while the table is being built
  // can already reach it through HostServices.
  SetHostServices(table->AsTable());
}

SystemObject::TableStorage::~TableStorage() {
  SetHostServices(nullptr);
  ::operator delete(table);
}

SystemObject::SystemObject()
    : query_(this, &driver_, &codecs_, &services_), block_(&query_) {
  SetServiceAllocator(&allocator_);
  SetHostDriverRoot(driver_.root);
  SetSearchCodecs(&codecs_);
  SetInformationDriver(driver_.root);
  SetHostRegistry(&registry_);
  new (services_) HostServiceTable();
  query_.SetCount(1);
}

SystemObject::~SystemObject() {
  // Runs the entries' destructors while HostServices still gives the table; the storage member
  // withdraws the pointer and frees the memory afterwards.
  services_->~HostServiceTable();
  SetHostRegistry(nullptr);
  SetSearchCodecs(nullptr);
}

int SystemObject::CheckStart() {
  if (!driver_.root) {
    MessageBoxA(nullptr, kMissingDirectXText, kMissingDirectXTitle, MB_ICONERROR | MB_TOPMOST);
    return 1;
  }
  if (DirectXGraphics(driver_.root)->HasDirect3D() != 0) return 1;
  if (block_.Preexisting()) return 1;
  return 0;
}

int SystemObject::Run() {
  if (CheckStart() != 0) return -2;
  ServiceTable* services = services_->AsTable();
  driver_.SetProcessAffinity(GetCurrentProcess());
  driver_.SetThreadProcessor(GetCurrentThread(), kRoleMainThread);

  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_COOL_CLASSES};
  InitCommonControlsEx(&controls);
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);

  // The font is looked for once the codecs run, so that the search through
  // the archives can find it too.
  codecs_.Start();
  FileInfo font{};
  // Installation is tried only once the file is found, and the flag limits the later restore to a
  // successful install.
  const bool fontInstalled =
      services->Search()->FindFile("eudc.tte", &font, kSearchEverywhere) == 0 && InstallEudcFont(font.fullPath) == 0;
  CallSlot(services->Video(), 1, -1);  // _IVideo::Control: hook and render thread

  GameModule game;
  // Named before the game starts: Main reads the window position through it.
  registry_.SetName(game.GetName());
  GameThreadRecord record{nullptr, game.GetEntry(), &driver_};
  if (record.entry) {
    // Created suspended because GameThread reads record.thread, which is assigned only after
    // CreateThread returns.
    record.thread = CreateThread(nullptr, 0, GameThread, &record, CREATE_SUSPENDED, nullptr);
    if (record.thread) ResumeThread(record.thread);
  }

  bool destroyPosted = false;
  for (;;) {
    // Without a thread, WM_DESTROY is posted on the first pass. A failed post leaves the flag
    // false, so the next pass tries again.
    if (!destroyPosted && (!record.thread || WaitForSingleObject(record.thread, 0) == WAIT_OBJECT_0)) {
      void* window = nullptr;
      services->Window()->GetHandle(&window);
      destroyPosted = PostMessageA(static_cast<HWND>(window), WM_DESTROY, 0, 0) != 0;
    }
    const int pump = PumpMessages();
    if (pump != 0) services->Signal()->Raise(kSignalQuit);
    driver_.Tick();
    services->Timer()->Sleep(1);
    if (pump != 0) break;
  }

  CallSlot(services->Video(), 1, -2);  // render thread stopped
  services->Media()->Shutdown();
  CallSlot(services->Audio(), 1);      // _IAudio::Shutdown
  codecs_.Stop();
  if (fontInstalled) RestoreEudcFont();

  int exitCode = -1;
  if (record.thread) {
    // The thread uses record and game, both locals, so it must finish before Run returns. A result
    // of -1 travels as 0xFFFFFFFF and converts back to -1.
    WaitForSingleObject(record.thread, INFINITE);
    DWORD code = DWORD(-1);
    GetExitCodeThread(record.thread, &code);
    exitCode = int(code);
    CloseHandle(record.thread);
  }
  return exitCode;
}
