// Fuzz harness: the closed shells of a mesh. The input is a small surface: byte 0 gives the corner
// count (3 to 66) and whether the corners carry a joint channel, then three bytes per corner place it
// on a 4 x 4 x 4 grid (so that corners meet, edges pair and shells close), one more byte per corner
// gives its joint when asked, and every further byte is a corner index (taken modulo the count).
#include "engine/render/closed_shells.h"
#include "engine/render/mesh.h"
#include "fuzz_support.h"

namespace {
constexpr size_t MIN_CORNERS = 3;
constexpr size_t MORE_CORNERS = 64;
constexpr uint8_t JOINT_BIT = 0x80;
constexpr int GRID = 4;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::quiet_log();
    if (size < 1) return 0;
    const size_t corners = MIN_CORNERS + (data[0] & 0x7F) % MORE_CORNERS;
    const bool joints = (data[0] & JOINT_BIT) != 0;
    const size_t header = 1 + corners * (joints ? 4 : 3);
    if (size < header) return 0;
    engine::SurfaceArrays arrays;
    for (size_t c = 0; c < corners; ++c) {
        const uint8_t* p = data + 1 + c * 3;
        arrays.positions.emplace_back(float(p[0] % GRID), float(p[1] % GRID), float(p[2] % GRID));
    }
    if (joints) {
        for (size_t c = 0; c < corners; ++c) arrays.custom0.emplace_back(float(data[1 + corners * 3 + c] % 3), 0, 0, 0);
    }
    for (size_t i = header; i + 2 < size; i += 3) {
        for (size_t k = 0; k < 3; ++k) arrays.indices.push_back(uint32_t(data[i + k] % corners));
    }
    if (arrays.indices.empty() || !arrays.validate().empty()) return 0;
    const engine::ClosedShells shells = engine::ClosedShells::build(arrays);
    if (shells.outward_index_count + shells.inward_index_count > shells.indices.size()) std::abort();
    if (shells.indices.size() > arrays.indices.size()) std::abort();
    for (const uint32_t index : shells.indices) {
        if (index >= corners) std::abort();
    }
    for (const engine::Aabb& box : shells.bounds) engine::ClosedShells::outside(box, engine::Vec3(1.5f), 0.01f);
    return 0;
}
