// A plug-in with external functions and classes, none of which it may export.
#include <windows.h>

class PluginRoot {
 public:
  virtual ~PluginRoot() = default;
  virtual int Value() { return 42; }
};

PluginRoot pluginRoot;
int PluginHelper(int x) { return pluginRoot.Value() + x; }

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
