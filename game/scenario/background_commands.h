#pragma once
// The game commands that change the background: at once (10), through a fade
// of the effect layer (18) or through a mask wipe (24); the last two can bring
// a standing character or a pair with the new background.
#include <cstdint>

class Scene;
class ScriptContext;

// What a changing command's arguments ask for: n is the argument count and
// the last integer argument the keep value v (not 0: the windows and the
// message stay, only the shown layers are captured).
struct BackgroundChange {
  enum Mode : int32_t { kInvalid, kClearOnly, kBackground, kCharacter, kPair } mode = kInvalid;
  int32_t colour = 0;               // command 18: the fill colour, -1 the screen
  const char* mask = nullptr;       // command 24
  const char* background = nullptr;
  const char* picture = nullptr;
  const char* second = nullptr;     // kPair: the picture at the right
  int32_t place = 0;                // kCharacter: the position kind
  int32_t keep = 0;
};

// The change the last step's arguments describe; kInvalid for an argument
// count the commands do not take (3, 4 and 6 only).
BackgroundChange ReadBackgroundChange(const ScriptContext& context, bool masked);

int CmdBackground(ScriptContext& context, Scene& scene);        // 10
int CmdChangeBackground(ScriptContext& context, Scene& scene);  // 18
int CmdMaskBackground(ScriptContext& context, Scene& scene);    // 24
