#include "script/state/windows_save_storage.h"

#include <windows.h>

#include "plugin/script.h"

int WindowsSaveStorage::Replace(const char* from, const char* to) {
  // Write-through: the old file is gone only once the new one is on disk.
  const BOOL moved = MoveFileExA(FullPath(from).c_str(), FullPath(to).c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  return moved ? 0 : ErrWriteOpenFailed;
}

void WindowsSaveStorage::Remove(const char* path) { DeleteFileA(FullPath(path).c_str()); }
