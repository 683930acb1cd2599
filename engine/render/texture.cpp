// Texture identities.
#include "engine/render/texture.h"

namespace engine {

namespace {
std::atomic<uint64_t> next_texture_id{1};
}

Texture::Texture() : id_(next_texture_id++) {}

}  // namespace engine
