#pragma once
// Media types as pins hand them out (format blocks from CoTaskMemAlloc), and
// the enumerators of a filter's pins and of a pin's preferred types.
#include <dshow.h>

#include <vector>

namespace dshow {

// Deep copy; false when the format block could not be allocated.
bool CopyMediaType(AM_MEDIA_TYPE* target, const AM_MEDIA_TYPE& source);
void FreeMediaType(AM_MEDIA_TYPE& type);
AM_MEDIA_TYPE* NewMediaType(const AM_MEDIA_TYPE& source);  // CoTaskMemAlloc'd, or null
void DeleteMediaType(AM_MEDIA_TYPE* type);

// Whether `partial` (GUID_NULL as a wild card) admits `type`.
bool MediaTypeMatches(const AM_MEDIA_TYPE& partial, const AM_MEDIA_TYPE& type);

// Owns its copies of the types.
IEnumMediaTypes* NewMediaTypeEnum(const std::vector<AM_MEDIA_TYPE>& types, size_t position = 0);
// Holds a reference to each pin.
IEnumPins* NewPinEnum(const std::vector<IPin*>& pins, size_t position = 0);

}  // namespace dshow
