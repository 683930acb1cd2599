// Fuzz harness: the binary mesh and clip library formats. What decodes encodes and decodes again.
#include "engine/render/clip_library.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_file.h"
#include "fuzz_support.h"

// The same bytes go to both decoders, so one input may exercise either format.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::quiet_log();
    const std::vector<uint8_t> bytes(data, data + size);
    if (auto mesh = engine::MeshFile::decode(bytes, "fuzz.wmesh")) {
        mesh->triangles();
        mesh->aabb();
        // Only a successful second decode is demanded here; the two meshes are not compared.
        if (!engine::MeshFile::decode(engine::MeshFile::encode(*mesh), "again.wmesh")) std::abort();
    }
    if (auto clips = engine::ClipLibrary::decode(bytes, "fuzz.wclips")) {
        const std::string file = fuzz_support::scratch_dir() + "/again.wclips";
        // A save that fails is passed over, but a file reported as saved must load.
        if (clips->save(file) && !engine::ClipLibrary::load(file)) std::abort();
    }
    return 0;
}
