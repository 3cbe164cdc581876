/*
 * Passes each call on to the bound host's services, looked up afresh every time.
 * CurrentGraphicsHost hands out one shared instance unless a replacement is set, which is not
 * owned and must outlive its use.
 */
#include "driver/graphics/graphics_host.h"

#include "plugin/module_entry.h"

namespace {

class BoundGraphicsHost final : public GraphicsHost {
 public:
  HWND Window() override {
    void* window = nullptr;
    Host().services->Window()->GetHandle(&window);
    return static_cast<HWND>(window);
  }
  bool IsEnding() override { return Host().services->Signal()->IsEnding() == 0; }
  void RaiseQuit() override { Host().services->Signal()->Raise(kSignalQuit); }
  void Sleep(uint32_t ms) override { Host().services->Timer()->Sleep(ms); }
};

BoundGraphicsHost boundHost;
GraphicsHost* replacement = nullptr;

}  // namespace

GraphicsHost& CurrentGraphicsHost() { return replacement ? *replacement : boundHost; }

void ReplaceGraphicsHost(GraphicsHost* host) { replacement = host; }
