#pragma once
// What a script context needs from outside: file access and the processor
// yield. The device adapts it to the host's services; tests give memory files.
#include <cstdint>
#include <vector>

class ScriptHost {
 public:
  virtual ~ScriptHost() = default;
  // The whole contents of a file under the program folder (or an archive
  // member); false when it cannot be opened.
  virtual bool ReadFile(const char* name, std::vector<uint8_t>& contents) = 0;
  // Makes the "savedata" folder under the program folder (an existing one is
  // no failure).
  virtual void CreateSaveFolder() = 0;
  // Called after every statement so the game thread gives up its time slice.
  virtual void GiveUpTimeSlice() = 0;
};
