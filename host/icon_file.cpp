/*
 * Turns the image located in a file's bytes into a handle by one of two routes. One-bit cursors
 * are rebuilt as planes for CreateCursor; other images become a mask and a colour bitmap joined by
 * CreateIconIndirect. The located image only points into the bytes, so ReadIconFile keeps the view
 * mapped until the handle is built.
 */
#include "host/icon_file.h"

#include <cstring>
#include <vector>

#include "host/host_context.h"
#include "host/icon_image.h"

HICON BuildIconFromImage(const uint8_t* file, size_t size) {
  const auto image = LocateIconImage(file, size);
  if (!image) return nullptr;
  HINSTANCE instance = GetModuleHandleA(nullptr);
  const int width = image->width, height = image->height;

  if (image->cursor && image->bitsPerPixel == 1) {
    // CreateCursor takes top-down planes: AND first, then XOR.
    const size_t row = ((width + 31) / 32) * 4;
    std::vector<uint8_t> andPlane(row * height), xorPlane(row * height);
    for (int y = 0; y < height; ++y) {
      // The file stores the bottom row first: with a height of 32, row 0 is read from stored row
      // 31.
      std::memcpy(&andPlane[y * row], image->maskBits + (height - 1 - y) * row, row);
      std::memcpy(&xorPlane[y * row], image->colourBits + (height - 1 - y) * row, row);
    }
    // CreateCursor wants rows of whole 16-bit words: repack when padded wider.
    const size_t packed = ((width + 15) / 16) * 2;
    // A width of 48 has rows of 8 bytes in the file but 6 here, so the last two padding bytes are
    // dropped; at 32 both are 4.
    std::vector<uint8_t> andPacked(packed * height), xorPacked(packed * height);
    for (int y = 0; y < height; ++y) {
      std::memcpy(&andPacked[y * packed], &andPlane[y * row], packed);
      std::memcpy(&xorPacked[y * packed], &xorPlane[y * row], packed);
    }
    return CreateCursor(instance, image->hotSpotX, image->hotSpotY, width, height, andPacked.data(),
                        xorPacked.data());
  }

  // The header is changed below and the file's bytes are read-only, so a copy with its palette is
  // used.
  std::vector<uint8_t> header(image->header, image->header + image->headerSize);
  auto* info = reinterpret_cast<BITMAPINFOHEADER*>(header.data());
  // The stored height counts the colour and mask rows together; left at 64 for a 32-row icon, GDI
  // would read past the colour bits.
  info->biHeight = height;
  info->biSizeImage = image->colourSize;

  struct MonochromeInfo {
    BITMAPINFOHEADER header;
    RGBQUAD colours[2];
  } mono{};
  mono.header = *info;
  mono.header.biBitCount = 1;
  mono.header.biClrUsed = 0;
  mono.header.biSizeImage = image->maskSize;
  // Entry 0 stays black and entry 1 is white, so set mask bits remain set in the monochrome
  // bitmap.
  mono.colours[1] = {255, 255, 255, 0};

  HDC screen = GetDC(nullptr);
  HBITMAP mask = CreateBitmap(width, height, 1, 1, nullptr);
  SetDIBits(screen, mask, 0, height, image->maskBits, reinterpret_cast<BITMAPINFO*>(&mono), DIB_RGB_COLORS);
  HBITMAP colour = CreateDIBitmap(screen, info, CBM_INIT, image->colourBits,
                                  reinterpret_cast<BITMAPINFO*>(header.data()), DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);

  ICONINFO icon{};
  icon.fIcon = image->cursor ? FALSE : TRUE;
  icon.xHotspot = image->hotSpotX;
  icon.yHotspot = image->hotSpotY;
  icon.hbmMask = mask;
  icon.hbmColor = colour;
  HICON handle = CreateIconIndirect(&icon);
  // CreateIconIndirect makes its own copies of both bitmaps, so these are deleted whether or not
  // it succeeded.
  DeleteObject(mask);
  DeleteObject(colour);
  return handle;
}

int ReadIconFile(const char* file, HICON* out) {
  ServiceTable* services = HostServices();
  if (!services) return -1;
  _IFile* files = services->File();
  _IBaseFile* handle = nullptr;
  if (files->Open(&handle, file, 0) != 0 || !handle) return -1;
  FileView* view = nullptr;
  HICON icon = nullptr;
  if (files->Map(handle, &view, 0, 0) == 0 && view) {
    icon = BuildIconFromImage(static_cast<const uint8_t*>(view->data), view->size);
    files->Unmap(handle, view);
  }
  files->Close(handle);
  *out = icon;
  // Zero means that the file was opened; a failed mapping or an unsuitable image shows only as a
  // null icon.
  return 0;
}
