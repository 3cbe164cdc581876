#pragma once
// Tab 5 of the in-game menu: up to eight item slots (the demo-movie shelf,
// the week schedule and the story items earned), the movie list and the
// week schedule panel.
#include <memory>

#include "game/screens/menu_page.h"

// Built when the menu starts: the slots filled, the schedule drawn.
std::unique_ptr<MenuPage> MakeItemsPage(MenuShared& shared);
