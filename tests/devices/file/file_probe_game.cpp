// A game module that uses the file device through the host's service table
// and answers the number of the first check that failed (0: none).
#include <windows.h>

#include <cstring>

#include "plugin/module_entry.h"
#include "tests/support/probe_check.h"

namespace {

// The whole file through Map(0, 0) compared with TEXT.
bool HoldsText(_IFile* files, const char* name, const char* text) {
  // Reads through mode 0, where WriteBytes uses mode 1. A name that cannot be opened counts as a
  // plain mismatch.
  _IBaseFile* file = nullptr;
  if (files->Open(&file, name, 0) != 0 || !file) return false;
  FileView* view = nullptr;
  bool same = false;
  // A size of 0 asks for everything from the offset on. A failed Map leaves the result false, and
  // the file is still closed below.
  if (files->Map(file, &view, 0, 0) == 0 && view) {
    // The sizes are compared first, so memcmp stays inside both buffers. A longer file that merely
    // begins with the text does not match.
    same = view->size == std::strlen(text) && std::memcmp(view->data, text, view->size) == 0;
    files->Unmap(file, view);
  }
  files->Close(file);
  return same;
}

// Writes SIZE bytes of VALUE through one mapped view.
bool WriteBytes(_IFile* files, const char* name, uint32_t size, char value) {
  _IBaseFile* file = nullptr;
  if (files->Open(&file, name, 1) != 0 || !file) return false;
  FileView* view = nullptr;
  bool written = files->Map(file, &view, 0, size) == 0 && view && view->size == size;
  // The view is filled before Unmap, whose answer counts here because the write is not done until
  // it succeeds.
  if (written) {
    std::memset(view->data, value, size);
    written = files->Unmap(file, view) == 0;
  }
  files->Close(file);
  return written;
}

int Probe(ServiceTable* services) {
  _IFile* files = services->File();
  int check = 0;

  PROBE_CHECK(HoldsText(files, "story.txt", "story text"));
  // The story file lies at data\deep\er, so a bare name must be found in nested folders, whatever
  // its case.
  PROBE_CHECK(HoldsText(files, "STORY.TXT", "story text"));
  PROBE_CHECK(HoldsText(files, "data\\deep\\er\\story.txt", "story text"));
  // No such file is on disk; the text can come only from the codec's archive member.
  PROBE_CHECK(HoldsText(files, "packed.bin", "member of the archive"));

  _IBaseFile* file = nullptr;
  // The test creates this file before the run, so -1 means a refused path and not an absent file.
  PROBE_CHECK(files->Open(&file, "..\\file_program_outside.txt", 0) == -1);
  PROBE_CHECK(files->Open(&file, "..\\file_program_outside.txt", 1) == -1);
  PROBE_CHECK(files->Open(&file, "missing.bin", 0) == -1);

  PROBE_CHECK(files->Open(&file, "empty.bin", 0) == 0 && file);
  // Starts from a non-null value to show that a failing Map, here on an empty file, clears the
  // pointer.
  FileView* view = reinterpret_cast<FileView*>(1);
  PROBE_CHECK(files->Map(file, &view, 0, 0) != 0 && view == nullptr);
  files->Close(file);

  PROBE_CHECK(WriteBytes(files, "savedata\\w.bin", 20, 'w'));
  // The shorter second write must also cut the file: 5 bytes remain, not 5 of 'z' followed by 15
  // of 'w'.
  PROBE_CHECK(WriteBytes(files, "savedata\\w.bin", 5, 'z'));
  PROBE_CHECK(HoldsText(files, "savedata\\w.bin", "zzzzz"));
  return 0;
}

}  // namespace

extern "C" __declspec(dllexport) int Main() { return Probe(Host().services); }

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) { return GameModuleEntry(module, reason); }
