#pragma once
// Contexts sized by the game's own "startup" script (an engine context
// starts with 1024 flags and registers).
#include "tests/game/system/framework_fixture.h"
#include "tests/game/system/game_startup_script.h"

class GameContextTest : public FrameworkTest {
 protected:
  GameContextTest() { AddScript("startup.mes", GameStartupSource()); }
};
