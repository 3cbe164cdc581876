#pragma once
// What a script context needs from outside: file access, the processor
// yield and the system's text comparison. The device adapts it to the host's
// services; tests give memory files.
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
  // The order of two texts as lstrcmpA gives it (negative, 0, positive). It
  // compares by the user's locale, where even differing bytes may compare
  // equal, so only the system can answer it; hosts without it compare bytes.
  virtual int CompareText(const char* a, const char* b) = 0;
};
