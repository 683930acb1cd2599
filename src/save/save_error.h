#pragma once
// Result codes of the save slot writes. OK is 0; the other numbers are shown to the player in
// "could not save" messages, so they stay stable.
namespace woolbane {

enum class SaveError : int {
    OK = 0,
    INVALID_DATA = 1,           // slot outside 0..3, an invalid record, or a wrapper over the size limit
    CANT_CREATE_FOLDER = 2,     // the slot folder could not be made
    CANT_WRITE_TEMPORARY = 3,   // the ".tmp" file could not be opened, written or flushed to disk
    CANT_MOVE_OLD = 4,          // the old slot file could not be moved to ".bak"
    CANT_MOVE_NEW = 5,          // the ".tmp" file could not be moved into place
};

inline int error_code(SaveError error) { return static_cast<int>(error); }

}  // namespace woolbane
