#pragma once
// OriginalCameraCatalog: the static catalogue "assets/cinematics/camera_catalog.json". It classifies
// every sequence file (its camera kind, how the view returns to the wolf, the movie that follows it)
// and gives each level its entry plan, the pair of movies that opens it. Read on first use and kept.
// A missing or broken catalogue is a warning and an empty catalogue; a bad record is dropped alone.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine { class Node; }

namespace woolbane {

// What the catalogue says of one sequence file.
struct CameraDescriptor {
    std::string source;                          // the sequence file's path, compared as text
    std::string kind = "camera_animation";       // one of OriginalCameraCatalog::KINDS
    std::string return_transition = "none";      // "none" or "iris"
    std::string next;                            // the name of the sequence that follows, or ""
    std::optional<int> cine_id;                  // the movie's number in its level
    std::string trigger;                         // "level_entry" marks the movie that opens a level
};

// How a level opens: the director that owns its intro and the intro's first and last movies.
struct EntryPlan {
    std::string director = "QuilloLessons";
    std::string first;
    std::string last;
};

class OriginalCameraCatalog {
public:
    OriginalCameraCatalog() = delete;

    static constexpr const char* PATH = "assets/cinematics/camera_catalog.json";
    static constexpr const char* DEFAULT_DIRECTOR = "QuilloLessons";
    static constexpr const char* TRANSITION_NONE = "none";
    static constexpr const char* TRANSITION_IRIS = "iris";
    static constexpr const char* AUTOMATIC = "automatic";
    static constexpr const char* LEVEL_ENTRY_TRIGGER = "level_entry";
    // The camera kinds a descriptor may name ("automatic" is a player's setting, never a kind).
    static constexpr const char* KINDS[] = {"intro_cinematic",    "camera_animation", "tutorial_cinematic",
                                            "interaction_camera", "camera_focus",     "death_camera",
                                            "menu_camera"};
    static bool is_kind(const std::string& kind);

    // The first descriptor (in name order) whose source is `path`; a file the catalogue does not
    // list gets the default descriptor {kind "camera_animation", return "none"}.
    static CameraDescriptor sequence(const std::string& path);
    // The descriptor of that name; none when the catalogue has no such name.
    static std::optional<CameraDescriptor> named(const std::string& name);
    // The descriptor named by `next` of sequence(path); none without a `next` or when it names
    // nothing.
    static std::optional<CameraDescriptor> next_sequence(const std::string& path);
    // The entry plan of a level folder ("assets/levels/lvl_01"); none when the catalogue has none.
    static std::optional<EntryPlan> entry_for(const std::string& directory);

    // "iris": the wolf's restart fade turns to its iris, fully closed, with the fade's whole length
    // left, so that the wolf's own fade-in opens it over the next second. Anything else, or a node
    // that is not the wolf, does nothing.
    static void apply_return(engine::Node* player, const std::string& transition);

    // Reads a catalogue document: records that fail their checks are dropped with one warning each
    // (capped); a document that is not an object gives an empty catalogue. `file` names the source.
    // Records are taken in the document's order (an ordered document keeps the file's).
    static void load_from(const nlohmann::ordered_json& document, const std::string& file);
    static void load_from(const nlohmann::json& document, const std::string& file);
    // Forgets what was read: the next use reads the file again (tests; a content pack mounted).
    static void reset();

private:
    static void ensure();

    static bool loaded_;
    static std::map<std::string, CameraDescriptor> sequences_;
    static std::map<std::string, EntryPlan> entries_;
    static std::vector<std::string> sequence_order_;   // the sequences' names in the catalogue's order
};

}  // namespace woolbane
