// A game module that runs the commands of "probe.txt" in its program folder
// against the host services and logs each answer:
//   find NAME FLAGS | findall PATTERN | create KEY |
//   control KEY | call KEY | cursor FILE | icon FILE | classicon | eudc |
//   minimise | altenter | eudcbackup | fault null | fault divide | input |
//   mediashutdown | windowrect | displaychange DEPTH
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "plugin/input.h"
#include "plugin/module_entry.h"
#include "tests/host/spy_log.h"

namespace {

// Bars part the fields, so an empty one still shows in the log. The callers zero info first, which
// leaves blanks where a failed search wrote nothing.
void LogInfo(const char* what, int result, const FileInfo& info) {
  SpyLog("%s %d %s|%s|%s|%u", what, result, info.name, info.folder, info.fullPath, info.size);
}

// The cursor the window class shows once the main thread has pumped.
void LogClassCursor(ServiceTable* services) {
  void* window = nullptr;
  services->Window()->GetHandle(&window);
  // Commands run on the game thread, so this wait gives the main thread time to apply the cursor.
  services->Timer()->Sleep(100);
  HCURSOR cursor = reinterpret_cast<HCURSOR>(GetClassLongA(static_cast<HWND>(window), GCL_HCURSOR));
  ICONINFO info{};
  // The system arrow is a shared handle, so comparing handles identifies it; any other cursor is
  // told by its hot spot.
  if (cursor == LoadCursorA(nullptr, IDC_ARROW)) SpyLog("class cursor arrow");
  else if (GetIconInfo(cursor, &info)) SpyLog("class cursor %lu %lu", info.xHotspot, info.yHotspot);
  else SpyLog("class cursor none");
}

// Runs one line of the script: the first word picks the branch and the branch reads its own
// arguments. Keys and flags are read as hexadecimal, the display depth as decimal. An unknown
// command does nothing and logs nothing.
void Run(ServiceTable* services, const std::string& line) {
  std::istringstream in(line);
  std::string command, name;
  in >> command;
  if (command == "find") {
    unsigned flags = 0;
    in >> name >> std::hex >> flags;
    FileInfo info{};
    LogInfo("find", services->Search()->FindFile(name.c_str(), &info, flags), info);
  } else if (command == "findall") {
    in >> name;
    FileInfo info{};
    // FindAll yields the first match and FindNext each later one, until a result other than 0.
    for (int result = services->Search()->FindAll(name.c_str(), &info); result == 0;
         result = services->Search()->FindNext(&info))
      LogInfo("match", 0, info);
    // Asks once more after the end, to log how a finished search answers.
    SpyLog("findall end %d", services->Search()->FindNext(&info));
  } else if (command == "create" || command == "control" || command == "call") {
    unsigned key = 0;
    in >> std::hex >> key;
    _IExtend* extend = services->Extend();
    if (command == "control") {
      // Passes no call object, so nothing is created first.
      SpyLog("control %d", extend->Control(nullptr, int(key)));
      return;
    }
    void* call = nullptr;
    const int created = extend->Create(&call, key);
    SpyLog("create %d %s", created, call ? "call" : "none");
    // Takes one call object through its whole life, logging each answer. Release comes last
    // because the steps before it still use the object.
    if (command == "call" && call) {
      SpyLog("command %d", extend->Call(call, 4, 321));
      int running = 0;
      const int answer = extend->IsRunning(call, &running);
      SpyLog("running %d %d", answer, running);
      SpyLog("start %d", extend->Control(call, 0));
      SpyLog("release %d", extend->Release(call));
    }
  } else if (command == "cursor") {
    in >> name;
    // "-" stands for a null file name, which the script could not otherwise express.
    SpyLog("cursor %d", services->Window()->SetCursorFile(name == "-" ? nullptr : name.c_str()));
    LogClassCursor(services);
  } else if (command == "minimise") {
    // The clock stands still while minimised and runs again once activated.
    HWND window = nullptr;
    services->Window()->GetHandle(reinterpret_cast<void**>(&window));
    uint32_t before = 0, after = 0;
    // Posted, not sent, so the window's own thread handles it in its pump; the sleep after it lets
    // that happen before the first clock reading.
    PostMessageA(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    Sleep(100);
    services->Timer()->GetClock(&before);
    Sleep(150);
    services->Timer()->GetClock(&after);
    SpyLog("minimised clock advanced %u", after - before);
    PostMessageA(window, WM_ACTIVATE, WA_ACTIVE, 0);
    Sleep(100);
    services->Timer()->GetClock(&before);
    Sleep(150);
    services->Timer()->GetClock(&after);
    // 150 ms are slept but 100 are enough, which allows for a coarse clock. Logging yes or no
    // keeps the line the same from run to run.
    SpyLog("active clock advanced %s", after - before >= 100 ? "yes" : "no");
  } else if (command == "altenter") {
    // Alt+Enter asks for full screen; the main thread's pump applies it.
    HWND window = nullptr;
    services->Window()->GetHandle(reinterpret_cast<void**>(&window));
    // Bit 29 of lParam is the context code, which says that Alt was down with the key.
    PostMessageA(window, WM_SYSKEYUP, VK_RETURN, 1 << 29);
    Sleep(200);
    // Starts at -1, so the log shows if GetFullScreen wrote nothing.
    int full = -1;
    services->Window()->GetFullScreen(&full);
    RECT rect{};
    GetWindowRect(window, &rect);
    SpyLog("full screen %d at %ld %ld", full, rect.left, rect.top);
    // Goes back to a window, so later commands don't start in full screen.
    SpyLog("windowed %d", services->Window()->SetFullScreen(0));
    services->Window()->GetFullScreen(&full);
    SpyLog("full screen %d", full);
  } else if (command == "classicon") {
    void* window = nullptr;
    services->Window()->GetHandle(&window);
    SpyLog("class icon %s", GetClassLongA(static_cast<HWND>(window), GCL_HICON) ? "set" : "none");
  } else if (command == "eudc") {
    char value[MAX_PATH] = {};
    // One byte is held back, so the zeroed buffer keeps a terminator.
    DWORD size = sizeof value - 1;
    const LONG result = RegGetValueA(HKEY_CURRENT_USER, "EUDC\\932", "SystemDefaultEUDCFont", RRF_RT_REG_SZ,
                                     nullptr, value, &size);
    SpyLog("eudc %s", result == ERROR_SUCCESS ? value : "(none)");
  } else if (command == "eudcbackup") {
    char value[MAX_PATH] = {};
    DWORD size = sizeof value - 1;
    // A missing value and one that isn't a string both log as (none).
    const LONG result = RegGetValueA(HKEY_CURRENT_USER, "SOFTWARE\\Tavik\\Marquell\\EudcLinks",
                                     "SystemDefaultEUDCFont", RRF_RT_REG_SZ, nullptr, value, &size);
    SpyLog("eudc backup %s", result == ERROR_SUCCESS ? value : "(none)");
  } else if (command == "input") {
    SpyLog("input reset %d", services->Input()->Reset());
    // Passes null in place of a state buffer, to log how the call answers.
    SpyLog("mouse state %d", services->Mouse()->GetState(nullptr));
  } else if (command == "mediashutdown") {
    SpyLog("media shutdown %d", services->Media()->Shutdown());  // on the game thread
  } else if (command == "windowrect") {
    void* window = nullptr;
    services->Window()->GetHandle(&window);
    RECT rect{};
    GetWindowRect(static_cast<HWND>(window), &rect);
    // Position, then size; right and bottom lie just outside the window, so the differences are
    // its width and height.
    SpyLog("window %ld %ld %ld %ld", rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  } else if (command == "displaychange") {
    unsigned depth = 0;
    in >> depth;
    void* window = nullptr;
    services->Window()->GetHandle(&window);
    // Only the message is posted, with the depth in wParam and the size in lParam; the screen's
    // real mode stays as it is.
    PostMessageA(static_cast<HWND>(window), WM_DISPLAYCHANGE, depth, MAKELPARAM(800, 600));
    Sleep(300);
    SpyLog("display changed");
  } else if (command == "fault") {
    // Hardware faults that nothing in the game handles.
    in >> name;
    // Logged before the fault, so the log shows how far the game got if the process ends here.
    SpyLog("fault %s", name.c_str());
    if (name == "null") {
      // The volatile pointer keeps the compiler from seeing the null and dropping the store.
      int* volatile nowhere = nullptr;
      *nowhere = 1;
    } else if (name == "divide") {
      // volatile makes the division happen at run time, where a zero divisor raises a processor
      // exception.
      volatile int dividend = 7, zero = 0;
      SpyLog("quotient %d", dividend / zero);
    }
    // Reached if the name matched neither fault, or if execution resumes after one.
    SpyLog("fault survived");
  } else if (command == "icon") {
    in >> name;
    SpyLog("icon %d", services->Window()->SetIconFile(name.c_str()));
  }
}

}  // namespace

// Shows the window, then runs the script line by line, each command finishing before the next is
// read. Returns 99 without a service table, otherwise 0.
extern "C" __declspec(dllexport) int Main() {
  ServiceTable* services = Host().services;
  if (!services) return 99;
  // Comes before the script because many commands ask for the window's handle.
  services->Window()->Show(800, 600);
  char folder[MAX_PATH] = {};
  services->Search()->GetBaseDirectory(folder, sizeof folder);
  std::ifstream commands(std::string(folder) + "\\probe.txt");
  // Blank lines are skipped. If the script can't be opened the loop body never runs, and only the
  // closing line is logged.
  for (std::string line; std::getline(commands, line);)
    if (!line.empty()) Run(services, line);
  SpyLog("probe done");
  return 0;
}

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) { return GameModuleEntry(module, reason); }
