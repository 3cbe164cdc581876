#pragma once
// Surface objects laid out as the video device lays them out, with a plain
// reference count, for the layer operations without the surface store.
#include <memory>
#include <new>

#include "plugin/surface.h"
#include "video/surface_layout.h"

namespace videotest {

class TestPicture {
 public:
  TestPicture(int32_t width, int32_t height, uint32_t flags, uint32_t kind = kMediaPicture) {
    LayOutSurface(object_, width, height, flags);
    new (&object_) Slots;
    object_.resource.kind = kind;
    object_.resource.picture = &object_;
    object_.references = 1;
  }
  TestPicture(const TestPicture&) = delete;
  TestPicture& operator=(const TestPicture&) = delete;

  _MEDIARESOURCE* Handle() { return &object_.resource; }
  SurfaceObject& Object() { return object_; }
  int References() const { return object_.references; }

 private:
  class Slots final : public _IBaseSurface {
   public:
    int AddRef() override { return ++Self()->references; }
    int Release() override { return --Self()->references; }
    int QueryInterface(InterfaceId, void**) override { return -1; }
    int Destroy() override { return 0; }

   private:
    SurfaceObject* Self() { return reinterpret_cast<SurfaceObject*>(this); }
  };

  SurfaceObject object_{};
};

}  // namespace videotest
