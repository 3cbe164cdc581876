#pragma once
// The host's codec chain: every codec of "device\codec", the one loaded last
// asked first.
#include <memory>
#include <vector>

#include "host/plugin_loader.h"
#include "plugin/codec.h"

class CodecChain final : public _ICodec {
 public:
  CodecChain();  // loads the codecs
  ~CodecChain();  // unloads them, from the head

  int Destroy() override { return 0; }
  int Notify(void* record) override;
  int Start() override;
  int Stop() override;
  int GetInfo(int kind, const char* name, void* info) override;
  int Open(int kind, void* target, const char* name, void* params) override;

 private:
  struct Node {
    std::unique_ptr<ModuleHolder> holder;
    _ICodec* codec;
  };
  // Head first. Codecs that handed over no object are skipped.
  std::vector<Node> nodes_;
};
