// Entry names of content packs: their form, and the protected parts of the resource tree.
#include "updates/pack_entry_rules.h"

#include <array>

namespace woolbane {
namespace {

constexpr char ASCII_DELETE = 0x7F;

// Top-level folders a pack may not enter (a file of the same name counts as entering it).
constexpr std::array<std::string_view, 3> PROTECTED_FOLDERS = {"config", "scripts", "shaders"};

std::string_view first_part(std::string_view name) { return name.substr(0, name.find('/')); }

}  // namespace

bool PackEntryRules::well_formed(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    // Not only a ".." part: no name holds two points in a row anywhere.
    if (name.find("..") != std::string_view::npos) return false;
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || c == ASCII_DELETE || c == ':' || c == '\\') return false;
    }
    // A folder entry ends in "/"; every part before that must be a real name.
    const std::string_view parts = name.back() == '/' ? name.substr(0, name.size() - 1) : name;
    size_t start = 0;
    while (start <= parts.size()) {
        size_t end = parts.find('/', start);
        if (end == std::string_view::npos) end = parts.size();
        const std::string_view part = parts.substr(start, end - start);
        if (part.empty() || part == ".") return false;
        start = end + 1;
    }
    return true;
}

bool PackEntryRules::is_protected(std::string_view name, std::string_view key_path) {
    const std::string_view top = first_part(name);
    for (const std::string_view folder : PROTECTED_FOLDERS)
        if (top == folder) return true;
    const std::string_view gate = GATE_SCENE;
    if (name == gate || (name.starts_with(gate) && name.substr(gate.size()).starts_with('.'))) return true;
    return !key_path.empty() && name == key_path;
}

std::string PackEntryRules::refusal(std::string_view name, std::string_view key_path) {
    if (!well_formed(name)) return "a name outside the resource tree's form";
    if (is_protected(name, key_path)) return "a protected entry";
    return "";
}

}  // namespace woolbane
