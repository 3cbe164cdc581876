/*
 * Joins the save path prefix and the name, then runs the two pipelines: chunks to file for saving,
 * file to chunks for loading. Running out of memory is turned into an error code, so bad_alloc
 * does not leave either function.
 */
#include "script/state/save_state.h"

#include <new>
#include <string>
#include <vector>

#include "script/core/shell.h"
#include "script/state/load_chunks.h"
#include "script/state/save_chunks.h"
#include "script/state/save_file.h"

int SaveState(const SHELL& shell, const char* name, uint32_t mask, SaveStorage& storage) {
  try {
    const std::string path = shell.savePathPrefix + name;
    return WriteSaveFile(storage, path.c_str(), WriteChunks(shell, mask));
  } catch (const std::bad_alloc&) {
    return ErrWriteOpenFailed;
  }
}

int LoadState(SHELL& shell, const char* name, uint32_t mask, SaveStorage& storage) {
  try {
    const std::string path = shell.savePathPrefix + name;
    std::vector<uint8_t> payload;
    if (int result = ReadSaveFile(storage, path.c_str(), &payload)) return result;
    // ReadChunks answers 0 for an empty payload; this test refuses one before LoadChunks sees it.
    if (payload.size() < 16) return ErrBadFile;
    return LoadChunks(shell, payload, mask);
  } catch (const std::bad_alloc&) {
    // A file that asks for more memory than there is cannot be a save.
    return ErrBadFile;
  }
}
