// Level 03's mailbox movie in every language: the movie itself is demo_content's
// (assets/levels/lvl_03/cinematics/sequence_5.json, in Spanish); each other language gets a copy with
// its own subtitle line and voice (written by demo_sounds), and the manifest's "files" entry of the
// movie names the copy per language, the rest of the manifest kept as it is.
#include "level03_movie_texts.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "../demo_content/demo_shapes.h"

namespace demo_shell {

namespace {

namespace fs = std::filesystem;
using demo::json;

constexpr const char* MOVIE = "assets/levels/lvl_03/cinematics/sequence_5";

// The languages other than Spanish, whose line is the movie's own.
struct Line {
    const char* language;
    const char* text;   // with the subtitle's page marks
};

const Line LINES[] = {
    {"en", "$25$Strike the mailbox: its box drops onto the seesaw.$25$Then push the boulder off the ledge."},
    {"it", "$25$Colpisci la cassetta: il pacco cade sull'altalena.$25$Poi spingi il masso giù dalla sporgenza."},
    {"pt_BR", "$25$Bata na caixa de correio: o pacote cai na gangorra.$25$Depois empurre a pedra da borda."},
};

std::string movie_path(const std::string& language) {
    return language == "es" ? std::string(MOVIE) + ".json" : std::string(MOVIE) + "_" + language + ".json";
}

std::string voice_path(const std::string& language) { return "assets/audio/voices/lvl_03_mailbox_" + language + ".wav"; }

std::string read_text(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

}  // namespace

bool write_level03_movie_texts(const fs::path& root) {
    json movie = json::parse(read_text(root / movie_path("es")), nullptr, false);
    if (!movie.is_object()) {
        std::fprintf(stderr, "%s: missing; run demo_content first (level 03's movie texts not written)\n",
                     movie_path("es").c_str());
        return true;
    }
    bool ok = true;
    for (const Line& line : LINES) {
        json copy = movie;
        copy["text"] = line.text;
        copy["voice_path"] = voice_path(line.language);
        ok = demo::write_json(root / movie_path(line.language), copy) && ok;
    }
    const fs::path manifest_path = root / "assets/localization/manifest.json";
    nlohmann::ordered_json manifest = nlohmann::ordered_json::parse(read_text(manifest_path), nullptr, false);
    if (!manifest.is_object()) {
        std::fprintf(stderr, "%s: not a JSON object; level 03's movie variants are not listed\n", manifest_path.string().c_str());
        return false;
    }
    manifest["files"][movie_path("es")]["es"] = movie_path("es");
    for (const Line& line : LINES) manifest["files"][movie_path("es")][line.language] = movie_path(line.language);
    return demo::write_file(manifest_path, manifest.dump(2) + "\n") && ok;
}

}  // namespace demo_shell
