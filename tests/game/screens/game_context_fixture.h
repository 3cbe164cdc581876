#pragma once
// Contexts sized as the game's "startup" script declares every context:
// 10000 flags and 4000 registers (an engine context starts with 1024 of each,
// and a save loads only into a context of its own sizes).
#include "tests/game/system/framework_fixture.h"

class GameContextTest : public FrameworkTest {
 protected:
  GameContextTest() { AddScript("startup.mes", "statement declare 10000 4000\nstop\n"); }
};
