#include "game/system/framework_host.h"

FrameworkHost& Framework() {
  static FrameworkHost host;
  return host;
}
