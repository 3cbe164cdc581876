#pragma once
// The script host over the service table: files through the file device,
// the yield through the timer, the save folder under the program folder.
#include "plugin/services.h"
#include "script/core/script_host.h"

class ServiceScriptHost : public ScriptHost {
 public:
  explicit ServiceScriptHost(ServiceTable* services) : services_(services) {}

  bool ReadFile(const char* name, std::vector<uint8_t>& contents) override;
  void CreateSaveFolder() override;
  void GiveUpTimeSlice() override;

 private:
  ServiceTable* services_;
};
