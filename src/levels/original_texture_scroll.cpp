// The texture scroll: region rows moved at a fixed 60 ticks a second, the page textures it binds to
// the level's materials, and the water spray emitters of the level's effects file.
#include "levels/original_texture_scroll.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdlib>
#include <optional>

#include <nlohmann/json.hpp>

#include "effects/original_sprite_emitter.h"
#include "engine/core/log.h"
#include "engine/io/field_reader.h"
#include "engine/io/json_access.h"
#include "engine/io/resource_fs.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/shader_material.h"
#include "engine/scene/settings_reader.h"
#include "levels/imported_level.h"
#include "models/legacy_skin_renderer.h"

namespace woolbane {

namespace {

// Scrolls rectangles of texture pages by rewriting their pixels on the CPU and uploading the
// result. Setup runs once on entering the tree: it reads the regions, loads the pages they name,
// points matching materials at the new page textures and adds the spray emitters beside this node.
// From then on process() turns frame time into whole ticks and advance() redraws the regions.
// Materials share the texture object held in pages_, so updating that one object changes the
// surfaces bound to it without touching their materials again.
constexpr const char* ALBEDO = "albedo_texture";
constexpr const char* ALBEDO_LINEAR = "albedo_texture_linear";
// Bounds each rect value to 32768 either way, so x + width and y + height in load_pages() stay far
// inside the range of int.
constexpr int MAX_TEXELS = 1 << 15;
constexpr size_t MAX_SPRAYS = 256;
constexpr size_t MAX_SHEETS = 64;
constexpr double MAX_ANCHOR_DISTANCE = 100000.0;
constexpr double TICK_ALLOWANCE = 1e-9;

// The whole number in a surface name ("mat_page_3", "obj_page_12"); -1 when there is none.
int page_of_surface(const std::string& name) {
    // The last run of digits counts, whatever follows it: "mat_page_3_b" gives 3. A result of -1
    // never matches a page, as read_regions() accepts no page below 0.
    const size_t end = name.find_last_of("0123456789");
    if (end == std::string::npos) return -1;
    size_t begin = end;
    while (begin > 0 && std::isdigit(static_cast<unsigned char>(name[begin - 1]))) --begin;
    // At most six digits are accepted, which keeps atoi() within the range of int.
    if (end - begin + 1 > 6) return -1;
    if (begin > 0 && name[begin - 1] == '-') return -1;   // "mat_page_-1": no page
    return std::atoi(name.substr(begin, end - begin + 1).c_str());
}

}  // namespace

OriginalTextureScroll::OriginalTextureScroll(std::string name) : engine::Node(std::move(name)) {}

void OriginalTextureScroll::apply_settings(const nlohmann::json& settings) {
    engine::Node::apply_settings(settings);
    engine::SettingsReader::read_string(settings, "asset_directory", asset_directory, *this);
}

std::string OriginalTextureScroll::page_path(int page) const {
    return asset_directory + "/textures/page_" + std::to_string(page) + ".png";
}

// Both factors are reduced modulo the height before they are multiplied, so the product fits 64
// bits however long the scroll has run. The % operator keeps the sign of a negative step, hence
// the last correction: 5 ticks of step -3 at height 8 give -15, then -7, then 1.
int OriginalTextureScroll::region_shift(int64_t tick_count, int step, int height) {
    if (height <= 0) return 0;
    const int64_t h = height;
    const int64_t shift = ((tick_count % h) * (int64_t(step) % h)) % h;
    return int(shift < 0 ? shift + h : shift);
}

// Leaving the tree and entering it again does not repeat the setup, which would duplicate the
// materials and add the sprays a second time.
void OriginalTextureScroll::on_enter_tree() {
    if (set_up_) return;
    set_up_ = true;
    set_up();
}

// The order matters: load_pages() needs the regions, and bind_materials() needs the textures that
// load_pages() creates. Sprays do not depend on either, so a level without scrolling regions can
// still have them. A folder set beforehand takes precedence over the parent's.
void OriginalTextureScroll::set_up() {
    if (asset_directory.empty()) {
        if (auto* level = dynamic_cast<ImportedLevel*>(parent())) asset_directory = level->asset_directory;
    }
    if (asset_directory.empty()) {
        engine::Log::warning("OriginalTextureScroll '" + name() + "': no level folder to scroll");
        return;
    }
    read_regions();
    load_pages();
    if (!pages_.empty()) bind_materials(parent());
    make_sprays();
}

void OriginalTextureScroll::read_regions() {
    const std::string file = asset_directory + "/" + REGIONS_FILE;
    const auto doc = engine::JsonAccess::read_resource(file);
    if (!doc) return;   // no scrolling regions in this folder
    if (!doc->is_array()) {
        engine::Log::warning(file + ": must be an array of regions");
        return;
    }
    for (size_t i = 0; i < doc->size(); ++i) {
        const nlohmann::json& record = (*doc)[i];
        const std::string where = file + ": region " + std::to_string(i);
        engine::FieldReader reader(record, where);
        Region region;
        region.page = int(reader.get_int("page", 0, MAX_PAGE));
        region.step = int(reader.get_int("step", -MAX_STEP, MAX_STEP));
        const nlohmann::json* rect = reader.get_array("rect");
        // Checked before rect is used, because the pointer is only good if all three fields were
        // read. A bad record is dropped and the remaining ones are still read.
        if (!reader.ok()) {
            reader.warn();
            continue;
        }
        // This step settles the form of the rect alone. Whether it has a positive size and lies
        // inside its page is decided in load_pages(), once the picture's size is known.
        int values[4] = {0, 0, 0, 0};
        bool good = rect->size() == 4;
        for (size_t k = 0; good && k < 4; ++k) {
            const auto v = engine::JsonAccess::as_int((*rect)[k], -MAX_TEXELS, MAX_TEXELS);
            good = v.has_value();
            if (good) values[k] = int(*v);
        }
        if (!good) {
            engine::Log::warning(where + ": field 'rect' must be [x, y, width, height] in whole texels");
            continue;
        }
        region.x = values[0];
        region.y = values[1];
        region.width = values[2];
        region.height = values[3];
        regions_.push_back(region);
    }
}

void OriginalTextureScroll::load_pages() {
    const std::string file = asset_directory + "/" + REGIONS_FILE;
    std::vector<Region> kept;
    for (size_t i = 0; i < regions_.size(); ++i) {
        const Region& r = regions_[i];
        // Regions on the same page share one entry, so its file is loaded once and they all draw
        // into the same working picture.
        auto it = pages_.find(r.page);
        if (it == pages_.end()) {
            std::optional<engine::Image> image;
            if (engine::ResourceFS::exists(page_path(r.page))) image = engine::Image::load(page_path(r.page));
            if (!image || image->empty()) {
                engine::Log::warning(file + ": region " + std::to_string(i) + " names page " + std::to_string(r.page) +
                                     ", which has no texture file " + page_path(r.page) + "; skipped");
                continue;
            }
            Page page;
            // Two copies are needed: source stays unchanged as the place to read from, and working
            // receives the shifted rows.
            page.source = *image;
            page.working = std::move(*image);
            page.texture = engine::ImageTexture::create(page.working);
            page.texture->set_resource_path(page_path(r.page));
            it = pages_.emplace(r.page, std::move(page)).first;
        }
        const engine::Image& picture = it->second.source;
        const bool inside = r.width > 0 && r.height > 0 && r.x >= 0 && r.y >= 0 &&
                            r.x + r.width <= picture.width() && r.y + r.height <= picture.height();
        if (!inside) {
            engine::Log::warning(file + ": region " + std::to_string(i) + " [" + std::to_string(r.x) + ", " +
                                 std::to_string(r.y) + ", " + std::to_string(r.width) + ", " + std::to_string(r.height) +
                                 "] lies outside page " + std::to_string(r.page) + " (" + std::to_string(picture.width()) +
                                 " x " + std::to_string(picture.height()) + "); skipped");
            continue;
        }
        kept.push_back(r);
    }
    regions_ = std::move(kept);
    // Pages that no valid region uses keep their still texture.
    for (auto it = pages_.begin(); it != pages_.end();) {
        const int page = it->first;
        // Runs after the region checks, since a page may have loaded for a region that was then
        // rejected. Erasing it here also keeps bind_instance() from replacing its texture.
        const bool used = std::any_of(regions_.begin(), regions_.end(), [page](const Region& r) { return r.page == page; });
        it = used ? std::next(it) : pages_.erase(it);
    }
}

void OriginalTextureScroll::bind_materials(engine::Node* below) {
    if (!below) return;
    // Children may be added by the binding (none are); index loop keeps the walk stable anyway.
    for (int i = 0; i < below->child_count(); ++i) {
        engine::Node* child = below->child(i);
        if (child == this) continue;
        if (auto* instance = dynamic_cast<engine::MeshInstance*>(child)) bind_instance(*instance);
        bind_materials(child);
    }
}

// A surface is bound when its name carries the number of a loaded page, its material is a
// ShaderMaterial, and its present albedo texture comes from this level's textures folder. The last
// test leaves alone a surface whose name happens to end in a matching number but whose picture
// comes from elsewhere.
void OriginalTextureScroll::bind_instance(engine::MeshInstance& instance) {
    if (!instance.mesh()) return;
    const std::string textures_dir = asset_directory + "/textures/";
    std::shared_ptr<engine::Mesh> own_mesh;   // this object's copy, made at its first scrolled surface
    for (int s = 0; s < instance.mesh()->surface_count(); ++s) {
        const auto page = pages_.find(page_of_surface(instance.mesh()->surface(s).name));
        if (page == pages_.end()) continue;
        auto material = std::dynamic_pointer_cast<engine::ShaderMaterial>(instance.active_material(s));
        if (!material) continue;
        const engine::TextureRef albedo = material->get_texture(ALBEDO);
        if (!albedo || albedo->resource_path().rfind(textures_dir, 0) != 0) continue;

        // Records where the material came from, so that the copy goes back to the same place: the
        // mesh surface, the surface override or the override of the whole object.
        const bool from_mesh = !instance.material_override() && !instance.surface_override_material(s);
        if (material->get_bool(LegacySkinRenderer::SKIN_PARAMETER)) {
            // A skinned model's materials are already its own copies.
        } else {
            // Other objects may share this material, and changing it in place would make them
            // scroll as well.
            material = material->duplicate();
            if (from_mesh) {
                // The mesh may be shared too, so it is duplicated before its surface material
                // changes. One duplicate serves the later surfaces of this object.
                if (!own_mesh) {
                    own_mesh = instance.mesh()->duplicate();
                    instance.set_mesh(own_mesh);
                }
                own_mesh->set_surface_material(s, material);
            } else if (instance.surface_override_material(s)) {
                instance.set_surface_override_material(s, material);
            } else {
                instance.set_material_override(material);
            }
        }
        material->set_shader_parameter(ALBEDO, engine::TextureRef(page->second.texture));
        material->set_shader_parameter(ALBEDO_LINEAR, engine::TextureRef(page->second.texture));
    }
}

// Positions and sheets are all read before the first emitter is made, so a bad entry leaves the
// level with no sprays instead of some of them. Anchors past the first 256 and sheets past the
// first 64 are ignored.
void OriginalTextureScroll::make_sprays() {
    const std::string file = asset_directory + "/" + EFFECTS_FILE;
    const auto doc = engine::JsonAccess::read_resource(file);
    if (!doc || !parent()) return;
    engine::FieldReader reader(*doc, file);
    const nlohmann::json* anchors = reader.opt_array("water_anchors");
    const bool river = reader.opt_bool("river_spray").value_or(false);
    std::vector<engine::Vec3> positions;
    std::vector<std::string> sheets;
    if (anchors) {
        for (size_t i = 0; i < anchors->size() && i < MAX_SPRAYS; ++i) {
            const auto at = engine::JsonAccess::as_vec3((*anchors)[i], MAX_ANCHOR_DISTANCE);
            if (!at) {
                engine::Log::warning(file + ": field 'water_anchors[" + std::to_string(i) + "]' must be [x, y, z] in metres");
                return;
            }
            positions.push_back(*at);
        }
    }
    engine::FieldReader sheet_reader = reader.object("sheets");
    if (const nlohmann::json* water = sheet_reader.opt_array("water")) {
        for (size_t i = 0; i < water->size() && i < MAX_SHEETS; ++i) {
            const auto path = engine::JsonAccess::as_string((*water)[i]);
            if (!path) {
                engine::Log::warning(file + ": field 'sheets.water[" + std::to_string(i) + "]' must be a texture path");
                return;
            }
            sheets.push_back(*path);
        }
    }
    if (!reader.ok()) {
        reader.warn();
        return;
    }
    for (size_t i = 0; i < positions.size(); ++i) {
        // The first emitter has the plain name and numbering starts at 2: WaterSpray, WaterSpray2,
        // WaterSpray3.
        auto spray = std::make_unique<OriginalSpriteEmitter>(i == 0 ? std::string(SPRAY_NAME)
                                                                    : std::string(SPRAY_NAME) + std::to_string(i + 1));
        spray->life = 0.6;
        // The river flag holds for the whole file, so all anchors of a level get the same set of
        // values.
        spray->period = river ? 0.2 : 0.08;
        spray->rise_speed = river ? 0.3f : 0.8f;
        spray->spread = river ? 0.3f : 0.6f;
        spray->size_start = river ? 0.2f : 0.4f;
        spray->size_end = river ? 0.6f : 1.1f;
        // The position is relative to the parent, because the emitter is added there and not under
        // this node.
        spray->set_position(positions[i]);
        spray->configure(sheets, SPRAY_CAPACITY);
        spray->emitting = true;
        parent()->add_child(std::move(spray));
    }
}

void OriginalTextureScroll::process(double delta) {
    if (pages_.empty()) return;
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // times.
    if (!(delta > 0.0) || !std::isfinite(delta)) return;
    // Gathered in ticks; the small allowance keeps a frame of exactly 1/60 s from landing a hair short.
    gathered_ += delta * TICKS_PER_SECOND;
    const double due = std::floor(gathered_ + TICK_ALLOWANCE);
    if (due < 1.0) return;
    // The fraction waits for the next frame: 0.025 s is 1.5 ticks, so one is due and 0.5 stays.
    // The allowance can make due slightly larger than the gathered time, and max() stops that from
    // leaving a negative rest.
    gathered_ = std::max(0.0, gathered_ - due);
    advance(int64_t(due));
}

// Rows are copied from the still picture with the total shift, not from the last result, so
// nothing builds up between calls and a long frame costs no more than a short one.
void OriginalTextureScroll::scroll_region(const Region& r, Page& page) const {
    const int shift = region_shift(ticks, r.step, r.height);
    const size_t from = size_t(r.x) * 4;
    const size_t bytes = size_t(r.width) * 4;
    for (int row = 0; row < r.height; ++row) {
        // Adding the height before the second % makes a negative remainder positive. With height 8
        // and shift 3, row 0 takes source row 5 and row 3 takes source row 0, so the picture has
        // moved 3 rows toward larger y.
        const int source_row = r.y + ((row - shift) % r.height + r.height) % r.height;
        const auto src = page.source.row(source_row);
        const auto dst = page.working.row(r.y + row);
        std::copy_n(src.begin() + std::ptrdiff_t(from), bytes, dst.begin() + std::ptrdiff_t(from));
    }
}

void OriginalTextureScroll::advance(int64_t tick_count) {
    if (tick_count <= 0) return;
    ticks += tick_count;
    // Where regions overlap, the later one in the list overwrites the earlier.
    for (const Region& r : regions_) {
        auto page = pages_.find(r.page);
        if (page != pages_.end()) scroll_region(r, page->second);
    }
    // Uploading waits until the regions are drawn, so a page with several regions is sent once per
    // call.
    for (auto& [number, page] : pages_) page.texture->update(page.working);
}

}  // namespace woolbane
