// Fuzz harness: the text and settings service. The input replaces one of its files (the
// localisation manifest, the interface texts, a level's text bank, a data file or the user's
// language.cfg; picked by a hash of the input); then every lookup runs.
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/io/resource_fs.h"
#include "engine/io/user_data.h"
#include "fuzz_support.h"
#include "text/game_localization.h"

namespace {

namespace fs = std::filesystem;

const fs::path& content_root() {
    static const fs::path root = [] {
        const fs::path dir = fs::path(fuzz_support::scratch_dir()) / "content";
        fs::create_directories(dir);
        fs::copy(fs::path(WOOLBANE_FIXTURES_DIR) / "localization", dir, fs::copy_options::recursive);
        if (!engine::ResourceFS::init(dir.string())) std::abort();
        engine::UserData::set_root_for_tests(fuzz_support::scratch_dir() + "/user");
        return dir;
    }();
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::quiet_log();
    const fs::path& root = content_root();
    const fs::path files[] = {root / "assets/localization/manifest.json", root / "assets/localization/ui.json",
                              root / "assets/localization/text/lvl_01_es.json", root / "assets/levels/lvl_01/data/notes.json",
                              fs::path(fuzz_support::scratch_dir()) / "user/language.cfg"};
    const size_t index = fuzz_support::pick(data, size, std::size(files));
    const std::string_view content = fuzz_support::as_text(data, size);
    const std::string original = fuzz_support::read_file(files[index]);
    fuzz_support::write_file(files[index], content);

    using woolbane::GameLocalization;
    GameLocalization::reset_for_tests();
    GameLocalization::ensure();
    GameLocalization::ui("Continuar");
    GameLocalization::text("lvl_01", 0, 0);
    GameLocalization::text("lvl_01", 79, 3);
    GameLocalization::voice_path(3);
    GameLocalization::load_data("assets/levels/lvl_01/data/notes.json");
    GameLocalization::select("en", false);
    GameLocalization::text("lvl_01", 0, 0);

    if (original.empty() && index == std::size(files) - 1) fs::remove(files[index]);
    else fuzz_support::write_file(files[index], original);
    return 0;
}
