#pragma once
// Little-endian words and byte runs of save-state chunks: a writer that
// appends, and a reader that refuses to pass the end of its range.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class ChunkWriter {
 public:
  explicit ChunkWriter(std::vector<uint8_t>& out) : out_(out) {}

  void Word(uint32_t value) {
    for (int i = 0; i < 4; ++i) out_.push_back(uint8_t(value >> (8 * i)));
  }
  void Bytes(const void* data, size_t size) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    out_.insert(out_.end(), p, p + size);
  }
  // A name or text with its NUL.
  void Text(const std::string& text) { Bytes(text.c_str(), text.size() + 1); }

  // Writes the chunk head; EndChunk fills in the size, which counts the head.
  size_t BeginChunk(const char* tag) {
    size_t start = out_.size();
    Bytes(tag, 4);
    Word(0);
    return start;
  }
  void EndChunk(size_t start) {
    uint32_t size = uint32_t(out_.size() - start);
    for (int i = 0; i < 4; ++i) out_[start + 4 + i] = uint8_t(size >> (8 * i));
  }

 private:
  std::vector<uint8_t>& out_;
};

class ChunkReader {
 public:
  ChunkReader(const uint8_t* data, size_t size) : p_(data), left_(size) {}

  bool Word(uint32_t* out) {
    if (left_ < 4) return false;
    *out = uint32_t(p_[0]) | uint32_t(p_[1]) << 8 | uint32_t(p_[2]) << 16 | uint32_t(p_[3]) << 24;
    p_ += 4;
    left_ -= 4;
    return true;
  }
  bool Int(int32_t* out) {
    uint32_t word;
    if (!Word(&word)) return false;
    *out = int32_t(word);
    return true;
  }
  // size bytes in place; false when fewer are left.
  bool Bytes(size_t size, const uint8_t** out) {
    if (left_ < size) return false;
    *out = p_;
    p_ += size;
    left_ -= size;
    return true;
  }
  template <typename Container>
  bool CopyBytes(size_t size, Container* out) {
    const uint8_t* data;
    if (!Bytes(size, &data)) return false;
    out->assign(data, data + size);
    return true;
  }
  size_t left() const { return left_; }

 private:
  const uint8_t* p_;
  size_t left_;
};
