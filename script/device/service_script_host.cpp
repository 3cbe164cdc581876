#include "script/device/service_script_host.h"

#include <windows.h>

#include <cstring>

bool ServiceScriptHost::ReadFile(const char* name, std::vector<uint8_t>& contents) {
  _IFile* files = services_->File();
  _IBaseFile* file = nullptr;
  if (files->Open(&file, name, 0) != 0 || file == nullptr) return false;
  uint32_t size = 0;
  bool read = files->GetSize(file, &size) == 0;
  contents.clear();
  if (read && size != 0) {
    FileView* view = nullptr;
    read = files->Map(file, &view, 0, size) == 0 && view != nullptr && view->size >= size;
    if (read) contents.assign(static_cast<const uint8_t*>(view->data),
                              static_cast<const uint8_t*>(view->data) + size);
    if (view != nullptr) files->Unmap(file, view);
  }
  files->Close(file);
  return read;
}

void ServiceScriptHost::CreateSaveFolder() {
  char folder[MAX_PATH + 16] = {};
  services_->Search()->GetBaseDirectory(folder, MAX_PATH);
  std::strcat(folder, "\\savedata");
  CreateDirectoryA(folder, nullptr);
}

void ServiceScriptHost::GiveUpTimeSlice() { services_->Timer()->Sleep(0); }
