// A game module that reads the fixture archive's members through the file
// device and the host's file search, and answers the number of the first
// check that failed (0: none).
#include <windows.h>

#include <cstring>

#include "plugin/module_entry.h"
#include "tests/codecs/merge/merge_fixture.h"

namespace {

// Reads each fixture member by its own name and in upper case, then asks the search for its size
// and time. Probe numbers the checks as it goes and returns at the first failure, and Main passes
// that number on as the module's result. The expected bytes are made again from the fixture's
// rules, so nothing has to be handed over from the test.
bool SameContent(_IFile* files, const char* name, const std::vector<uint8_t>& expected) {
  _IBaseFile* file = nullptr;
  if (files->Open(&file, name, 0) != 0 || !file) return false;
  uint32_t size = 0;
  bool same = files->GetSize(file, &size) == 0 && size == expected.size();
  if (same && size > 0) {
    FileView* view = nullptr;
    same = files->Map(file, &view, 0, 0) == 0 && view->size == size &&
           std::memcmp(view->data, expected.data(), size) == 0;
    // A view may exist although its size or bytes differ, so it is unmapped whatever the
    // comparison gave.
    if (view) files->Unmap(file, view);
  }
  files->Close(file);
  return same;
}

bool ReportsSizeAndLocalTime(_ISearch* search, const char* name, const ArchiveMember& m) {
  FileInfo info;
  if (search->FindFile(name, &info, uint32_t(-1)) != 0) return false;
  const FILETIME utc = {DWORD(m.fileTime), DWORD(m.fileTime >> 32)};
  FILETIME local;
  SYSTEMTIME expected;
  if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &expected)) return false;
  SYSTEMTIME universal;
  if (!FileTimeToSystemTime(&utc, &universal)) return false;
  // The program runs nine hours east of UTC, so local time shows.
  return info.size == m.data.size() && std::strcmp(info.name, name) == 0 &&
         std::memcmp(&info.lastWrite, &expected, sizeof expected) == 0 &&
         info.lastWrite.hour == (universal.wHour + 9) % 24;
}

int Probe(ServiceTable* services) {
  // Each member takes three numbers: a result of 5 means the second member failed under its
  // upper-case name.
  int check = 0;
  for (const ArchiveMember& m : merge_fixture::Members()) {
    std::string upper = m.name;
    for (char& c : upper)
      if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    ++check;
    if (!SameContent(services->File(), m.name.c_str(), m.data)) return check;
    ++check;
    if (!SameContent(services->File(), upper.c_str(), m.data)) return check;
    ++check;
    if (!ReportsSizeAndLocalTime(services->Search(), upper.c_str(), m)) return check;
  }
  ++check;
  // The last check needs an answer of exactly -1 for a name that is in no archive.
  _IBaseFile* file = nullptr;
  if (services->File()->Open(&file, "missing.bin", 0) != -1) return check;
  return 0;
}

}  // namespace

extern "C" __declspec(dllexport) int Main() { return Probe(Host().services); }

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) { return GameModuleEntry(module, reason); }
