/*
 * Copies, frees and compares AM_MEDIA_TYPE structures, and builds the COM enumerators through
 * which pins and media types are listed. ListEnum keeps the position and the reference count,
 * while its two subclasses own the list and decide what a caller receives through Hand. Each
 * enumerator works on its own copy of the list, so later changes to the caller's vector do not
 * show in it.
 */
#include "driver/directshow/media_types.h"

#include <new>

namespace dshow {

// Overwrites the target without freeing what it held, so a target in use must go through
// FreeMediaType first, as Pin::Accept does.
bool CopyMediaType(AM_MEDIA_TYPE* target, const AM_MEDIA_TYPE& source) {
  *target = source;
  // The struct assignment copied this pointer without an AddRef; keeping it would make
  // FreeMediaType release a reference the copy never took.
  target->pUnk = nullptr;
  // Cleared before the allocation, so that after a failure the target does not point at the
  // source's format block, which FreeMediaType would then free.
  target->pbFormat = nullptr;
  target->cbFormat = 0;
  if (source.cbFormat && source.pbFormat) {
    target->pbFormat = static_cast<BYTE*>(CoTaskMemAlloc(source.cbFormat));
    if (!target->pbFormat) return false;
    CopyMemory(target->pbFormat, source.pbFormat, source.cbFormat);
    target->cbFormat = source.cbFormat;
  }
  return true;
}

void FreeMediaType(AM_MEDIA_TYPE& type) {
  if (type.pbFormat) CoTaskMemFree(type.pbFormat);
  if (type.pUnk) type.pUnk->Release();
  // Resetting the fields lets a second call do nothing. The GUIDs stay as they were.
  type.pbFormat = nullptr;
  type.cbFormat = 0;
  type.pUnk = nullptr;
}

AM_MEDIA_TYPE* NewMediaType(const AM_MEDIA_TYPE& source) {
  auto* type = static_cast<AM_MEDIA_TYPE*>(CoTaskMemAlloc(sizeof(AM_MEDIA_TYPE)));
  if (type && !CopyMediaType(type, source)) {
    // Only the outer structure needs freeing, since a failed CopyMediaType leaves no format block
    // behind.
    CoTaskMemFree(type);
    return nullptr;
  }
  return type;
}

void DeleteMediaType(AM_MEDIA_TYPE* type) {
  if (!type) return;
  FreeMediaType(*type);
  CoTaskMemFree(type);
}

// Only `partial` may hold wild cards: audio/GUID_NULL/GUID_NULL admits every audio type, but a
// GUID_NULL in `type` does not match a concrete GUID. Format blocks are not compared.
bool MediaTypeMatches(const AM_MEDIA_TYPE& partial, const AM_MEDIA_TYPE& type) {
  auto admits = [](const GUID& wanted, const GUID& given) {
    return IsEqualGUID(wanted, GUID_NULL) || IsEqualGUID(wanted, given);
  };
  return admits(partial.majortype, type.majortype) && admits(partial.subtype, type.subtype) &&
         admits(partial.formattype, type.formattype);
}

namespace {

// The shared part of the two enumerators: a position over a list.
template <class Interface, class Item>
class ListEnum : public Interface {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, Iid())) {
      *out = this;
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&refs_); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&refs_);
    if (left == 0) delete this;
    return left;
  }
  // Hands out up to `count` items from the current position. With 3 items, position 2 and count 2,
  // one item is handed out, `*fetched` is 1 and the result is S_FALSE. `fetched` may be null only
  // when at most one item is asked for, since the result alone then tells whether it came.
  HRESULT STDMETHODCALLTYPE Next(ULONG count, Item* out, ULONG* fetched) override {
    if (!out || (count > 1 && !fetched)) return E_POINTER;
    ULONG done = 0;
    while (done < count && position_ < Count()) {
      // A failed Hand leaves the position on that item, so the next call tries it again.
      if (!Hand(position_, &out[done])) break;
      ++position_;
      ++done;
    }
    if (fetched) *fetched = done;
    return done == count ? S_OK : S_FALSE;
  }
  // With 5 items and position 3, Skip(3) moves to the end, 5, and returns S_FALSE.
  HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
    if (position_ + count > Count()) {
      position_ = Count();
      return S_FALSE;
    }
    position_ += count;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Reset() override {
    position_ = 0;
    return S_OK;
  }

 protected:
  virtual ~ListEnum() = default;
  virtual const IID& Iid() const = 0;
  virtual size_t Count() const = 0;
  virtual bool Hand(size_t index, Item* out) = 0;
  size_t position_ = 0;

 private:
  // The creator holds the first reference, so Clone and the New functions return the object
  // without AddRef.
  LONG refs_ = 1;
};

class MediaTypeEnum final : public ListEnum<IEnumMediaTypes, AM_MEDIA_TYPE*> {
 public:
  MediaTypeEnum(const std::vector<AM_MEDIA_TYPE>& types, size_t position) {
    position_ = position;
    for (const AM_MEDIA_TYPE& type : types) {
      AM_MEDIA_TYPE copy;
      // The vector takes over the format block of `copy`, which is therefore not freed here. A
      // type that cannot be copied is left out of the list.
      if (CopyMediaType(&copy, type)) types_.push_back(copy);
    }
  }
  ~MediaTypeEnum() override {
    for (AM_MEDIA_TYPE& type : types_) FreeMediaType(type);
  }
  HRESULT STDMETHODCALLTYPE Clone(IEnumMediaTypes** out) override {
    if (!out) return E_POINTER;
    *out = new (std::nothrow) MediaTypeEnum(types_, position_);
    return *out ? S_OK : E_OUTOFMEMORY;
  }

 private:
  const IID& Iid() const override { return IID_IEnumMediaTypes; }
  size_t Count() const override { return types_.size(); }
  // The caller owns the returned structure and frees it with DeleteMediaType.
  bool Hand(size_t index, AM_MEDIA_TYPE** out) override {
    *out = NewMediaType(types_[index]);
    return *out != nullptr;
  }
  std::vector<AM_MEDIA_TYPE> types_;
};

class PinEnum final : public ListEnum<IEnumPins, IPin*> {
 public:
  PinEnum(const std::vector<IPin*>& pins, size_t position) : pins_(pins) {
    position_ = position;
    for (IPin* pin : pins_) pin->AddRef();
  }
  ~PinEnum() override {
    for (IPin* pin : pins_) pin->Release();
  }
  HRESULT STDMETHODCALLTYPE Clone(IEnumPins** out) override {
    if (!out) return E_POINTER;
    *out = new (std::nothrow) PinEnum(pins_, position_);
    return *out ? S_OK : E_OUTOFMEMORY;
  }

 private:
  const IID& Iid() const override { return IID_IEnumPins; }
  size_t Count() const override { return pins_.size(); }
  bool Hand(size_t index, IPin** out) override {
    *out = pins_[index];
    (*out)->AddRef();
    return true;
  }
  std::vector<IPin*> pins_;
};

}  // namespace

IEnumMediaTypes* NewMediaTypeEnum(const std::vector<AM_MEDIA_TYPE>& types, size_t position) {
  return new (std::nothrow) MediaTypeEnum(types, position);
}

IEnumPins* NewPinEnum(const std::vector<IPin*>& pins, size_t position) {
  return new (std::nothrow) PinEnum(pins, position);
}

}  // namespace dshow
