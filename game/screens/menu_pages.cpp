// The game's pages of the in-game menu, by tab.
#include "game/screens/command_menu.h"
#include "game/screens/items_page.h"
#include "game/screens/map_page.h"
#include "game/screens/profiles_page.h"

namespace {

// Tabs 1, 4 and 5 have a page here; any other number yields nullptr, so the menu that is handed
// this factory has to cope with a tab without one.
std::unique_ptr<MenuPage> MakeGamePage(int32_t tab, MenuShared& shared) {
  switch (tab) {
    case 1: return MakeProfilesPage(shared);
    case 4: return MakeMapPage(shared);
    case 5: return MakeItemsPage(shared);
    default: return nullptr;
  }
}

}  // namespace

int CmdCommandMenu(ScriptContext& context, Scene& scene) { return RunCommandMenu(context, scene, MakeGamePage); }
