#pragma once
// What the host's own services reach of the rest of the system.
#include "plugin/services.h"

class _IDirectX;
class _IDirectGraphics;

// The service table while it exists.
ServiceTable* HostServices();
void SetHostServices(ServiceTable* services);

// The driver's graphics part, or null without a driver.
_IDirectGraphics* HostGraphics();
void SetHostDriverRoot(_IDirectX* root);
