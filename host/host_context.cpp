/*
 * Holds two pointers it does not own, both null until set, and derives the graphics part from the
 * driver root on each call.
 */
#include "host/host_context.h"

#include "plugin/directx.h"

namespace {
ServiceTable* services = nullptr;
_IDirectX* driverRoot = nullptr;
}  // namespace

ServiceTable* HostServices() { return services; }
void SetHostServices(ServiceTable* table) { services = table; }

_IDirectGraphics* HostGraphics() { return driverRoot ? DirectXGraphics(driverRoot) : nullptr; }
void SetHostDriverRoot(_IDirectX* root) { driverRoot = root; }
