#pragma once
// What the graphics device needs of the host, behind one seam so that tests
// can run the device without a host: the window, the end of the program, the
// quit signal and the timer's sleep.
#include <windows.h>

#include <cstdint>

class GraphicsHost {
 public:
  virtual HWND Window() = 0;  // _IWindow GetHandle
  virtual bool IsEnding() = 0;  // _ISignal IsEnding: quit or stopping raised
  virtual void RaiseQuit() = 0;
  virtual void Sleep(uint32_t ms) = 0;  // _ITimer Sleep; 0 yields

 protected:
  ~GraphicsHost() = default;
};

// The bound host's services unless a test replaced them (null puts the
// host's back).
GraphicsHost& CurrentGraphicsHost();
void ReplaceGraphicsHost(GraphicsHost* host);
