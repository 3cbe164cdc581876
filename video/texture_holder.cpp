/*
 * Counts the layers that share one texture holder; when the last reference goes, it hands back the
 * textures and deletes itself.
 */
#include "video/texture_holder.h"

int TextureHolder::Destroy() {
  _ID3DTexture* textures = platform_.TextureManager();
  if (textures) {
    // A media player's texture belongs to the player.
    if (texture && !(kind & kMediaMovie)) textures->DestroyTexture(texture);
    if (view) textures->DestroyTexture(view);
  }
  delete this;
  return 0;
}

int TextureHolder::Release() {
  const int left = --references;
  if (left == 0) Destroy();
  return left;
}
