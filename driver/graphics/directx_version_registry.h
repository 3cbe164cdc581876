#pragma once
// The installed DirectX version, read from the registry.
#include <cstdint>

// The "version" value of HKLM "software\microsoft\directx" ("4.09.00.0904")
// as four numbers; false when the key is missing (PARTS stays as it was).
bool ReadDirectXVersion(int32_t (&parts)[4]);
