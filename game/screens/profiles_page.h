#pragma once
// The in-game menu's profiles page (tab 1): a name click opens that
// heroine's profile, the scenario script's introduction with her standing
// picture and a data panel of her texts, face and parameter gauges; back
// closes it.
#include <memory>

#include "game/screens/menu_page.h"

std::unique_ptr<MenuPage> MakeProfilesPage(MenuShared& shared);
