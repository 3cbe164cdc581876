#pragma once
// The in-game menu of game command 4: the column of six tabs (profiles,
// rest, visit, map, items, system), the rest, visit and system actions, the
// message window's buttons while it is open, and the register results the
// scenario script branches on. The profiles, map and items pages come from
// the factory and run inside the menu's frame loop.
#include <cstdint>
#include <memory>

#include "game/screens/menu_page.h"

class Scene;
class ScriptContext;

// The page of tab 1, 4 or 5, built over the menu's shared objects.
using MenuPageFactory = std::unique_ptr<MenuPage> (*)(int32_t tab, MenuShared& shared);

// 1 when the scenario goes on (the results are in the registers, or the game
// returns to the title: `mainState` 1), 0 when the program is to end.
int RunCommandMenu(ScriptContext& context, Scene& scene, MenuPageFactory make);

// Game command 4: the menu with the game's profiles, map and items pages.
int CmdCommandMenu(ScriptContext& context, Scene& scene);
