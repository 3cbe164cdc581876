/*
 * Loads the codec plugins and passes calls along them: Notify, Start and Stop reach every codec
 * and answer 0 whatever the codecs return, while GetInfo and Open stop at the first codec that
 * answers 0.
 */
#include "host/codec_chain.h"

#include <string>

#include "host/module_folder.h"

CodecChain::CodecChain() {
  for (const std::string& file : FindModuleFiles("device\\codec\\*.dll")) {
    Node node{LoadPlugin(("codec\\" + file).c_str()), nullptr};
    node.codec = static_cast<_ICodec*>(node.holder->Root());
    // Inserting at the front turns load order a, b, c into c, b, a.
    nodes_.insert(nodes_.begin(), std::move(node));
  }
}

CodecChain::~CodecChain() {
  // Unloads explicitly, as a vector promises no order when destroying its elements.
  for (Node& node : nodes_) node.holder.reset();
}

int CodecChain::Notify(void* record) {
  for (Node& node : nodes_)
    if (node.codec) node.codec->Notify(record);
  return 0;
}

int CodecChain::Start() {
  for (Node& node : nodes_)
    if (node.codec) node.codec->Start();
  return 0;
}

int CodecChain::Stop() {
  for (Node& node : nodes_)
    if (node.codec) node.codec->Stop();
  return 0;
}

int CodecChain::GetInfo(int kind, const char* name, void* info) {
  if (kind == 0) return -1;
  for (Node& node : nodes_)
    if (node.codec && node.codec->GetInfo(kind, name, info) == 0) return 0;
  return -1;
}

int CodecChain::Open(int kind, void* target, const char* name, void* params) {
  if (kind == 0) return -1;
  for (Node& node : nodes_)
    if (node.codec && node.codec->Open(kind, target, name, params) == 0) return 0;
  return -1;
}
