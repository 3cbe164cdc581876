#pragma once
// The script host over the host's services: files through the file device's
// storage, the yield through the timer, the save folder under the program
// folder, text comparison by the system.
#include <string>

#include "plugin/services.h"
#include "script/core/script_host.h"
#include "script/state/save_storage.h"

class ServiceScriptHost : public ScriptHost {
 public:
  // programFolder: without a trailing backslash.
  ServiceScriptHost(ServiceTable& services, SaveStorage& files, std::string programFolder)
      : services_(services), files_(files), programFolder_(std::move(programFolder)) {}

  bool ReadFile(const char* name, std::vector<uint8_t>& contents) override;
  void CreateSaveFolder() override;
  void GiveUpTimeSlice() override;
  int CompareText(const char* a, const char* b) override;

 private:
  ServiceTable& services_;
  SaveStorage& files_;
  std::string programFolder_;
};
