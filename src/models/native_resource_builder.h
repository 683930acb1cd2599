#pragma once
// NativeResourceBuilder: the logic of the offline tool build_native_resources. It turns the JSON mesh
// exports of the tutorial level and of the shared models into the game's mesh resources (".wmesh"),
// one surface per surface group with the retro material of its texture page. It writes only the
// outputs of its step table (the models' meshes lie beside their model folders, never over a
// folder's own "worn" mesh), each through a temporary file that replaces the old one only once it
// is complete and reads back as the mesh built. Every failure is reported; the run's status is 0
// only when every step that had its source built and saved.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/math.h"
#include "engine/render/mesh.h"
#include "engine/render/shader_material.h"

namespace woolbane {

class NativeResourceBuilder {
public:
    static constexpr int BANNER_WIDTH = 50;
    static constexpr float TEXTURED_COLOR_SCALE = 255.0f / 128.0f;   // restores colours stored at 128/255
    static constexpr int TRANSPARENT_RENDER_PRIORITY = 1;
    static constexpr int MAX_PAGE = 1'000'000;
    static constexpr const char* OPAQUE_SHADER = "shaders/retro_opaque";
    static constexpr const char* BLEND_SHADER = "shaders/retro_blend";
    static constexpr const char* ADD_SHADER = "shaders/retro_add";
    static constexpr const char* TEXTURE_PATTERN = "assets/levels/lvl_00/textures/page_%d.png";
    static constexpr const char* WOLF_CLIPS = "assets/models/tovik_animations.wclips";

    // One step of the build: a source export and the mesh resource it becomes.
    struct Step {
        std::string name;                  // "scenery", "sky", "level_objects", ... (also the command-line name)
        std::vector<std::string> sources;  // the first existing one is read
        std::string output;                // extension-less resource path
        std::string surface_prefix;        // "mat_page_" or "obj_page_"
        std::string surface_label;         // per-surface line ("Added Scenery Surface "), "" for none
        std::string character;             // "(Sheep)" part of the saved line, "" for none
        bool required = false;             // a missing source is a failure
        bool skinned = false;              // keeps joints and weights and stays in export space (the wolf)
        bool page_from_key = false;        // level objects: a group's key is its page
        bool skip_empty_groups = false;
        std::string missing_message;       // printed when a required source is missing
    };

    // A line the tool prints; `error` lines go to the error stream.
    using Printer = std::function<void(const std::string& line, bool error)>;

    // `content_root` is the folder that holds assets/ (sources are read and meshes written below it).
    explicit NativeResourceBuilder(std::string content_root, Printer printer = {});

    static std::vector<Step> default_steps();

    // Runs the banner, the steps (all of them, or only those named) and, when nothing failed, the
    // success banner. Returns the exit status: 0 when everything was built, 1 otherwise.
    int run(const std::vector<std::string>& only_steps = {});
    // Runs one step; false when it failed (a skipped optional step is not a failure).
    bool run_step(const Step& step);
    int failure_count() const { return failures_; }

    // --- pieces of a step, used on their own by the tests and the demo content generator ---
    // Builds the mesh of an export (its groups, under "surfaces" when present) in export space; empty
    // with `error` set when the data is malformed. `surface_lines` gets one entry per surface.
    std::shared_ptr<engine::Mesh> mesh_from_export_data(const nlohmann::json& data, const Step& step,
                                                        std::string& error, std::vector<std::string>* surface_lines = nullptr);
    // The colour a vertex stores: components rounded to 1/128 (textured) or 1/255 (untextured) of 255.
    static engine::Color encode_color(const engine::Vec3& color, bool textured);
    // The retro material of a texture page; the page's texture when its file exists below the root.
    std::shared_ptr<engine::ShaderMaterial> retro_material(int page);
    // Saves a mesh as "<root>/<output>.wmesh", creating folders, through "<output>.wmesh.tmp": the old
    // file is replaced only by a complete file that reads back as this mesh. False with `error` on
    // failure, the old file untouched.
    bool save_mesh(const engine::Mesh& mesh, const std::string& output, std::string& error);

private:
    std::optional<std::string> first_existing(const std::vector<std::string>& sources) const;
    void print(const std::string& line, bool error = false);
    bool fail(const std::string& line);

    std::string root_;
    Printer printer_;
    int failures_ = 0;
};

}  // namespace woolbane
