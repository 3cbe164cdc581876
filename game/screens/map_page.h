#pragma once
// The in-game menu's map page (tab 4): the town map and the second map over
// the background, where the player picks the place to go next.
#include <memory>

#include "game/screens/menu_page.h"

// Loads the town map's click map and the page's sheets and reads the places'
// availability and marks, as the menu starts.
std::unique_ptr<MenuPage> MakeMapPage(MenuShared& shared);
