// Fuzz harness: texture decoding (PNG only, within the pixel budget).
#include "engine/render/image.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::quiet_log();
    if (auto image = engine::Image::decode_png(std::vector<uint8_t>(data, data + size), "fuzz.png")) {
        if (image->data().size() != size_t(image->width()) * size_t(image->height()) * 4) std::abort();
    }
    return 0;
}
