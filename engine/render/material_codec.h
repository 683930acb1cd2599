#pragma once
// Shader materials inside the engine's binary resource files: shader path, render priority and the
// parameters, textures by their resource path.
#include <memory>
#include <string>

#include "engine/render/binary_io.h"
#include "engine/render/shader_material.h"

namespace engine::material_codec {

void write(ByteWriter& out, const ShaderMaterial& material);
// nullptr when the bytes are malformed; `error` says what failed.
std::shared_ptr<ShaderMaterial> read(ByteReader& in, std::string& error);

}  // namespace engine::material_codec
