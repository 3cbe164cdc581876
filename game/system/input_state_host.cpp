// The game module's input record reaches the device through the host's
// service table.
#include "game/system/input_state.h"
#include "plugin/module_entry.h"

InputEntries InputStateEntries() {
  ServiceTable* services = Host().services;
  return {services->Input(), services->Mouse(), services->Keyboard()};
}
