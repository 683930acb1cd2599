#pragma once
// PauseMenuContract: what the rest of a level or the studio uses of its pause menu (the level root's
// child "PauseMenu"): opening it, showing one of its pages, its interface sounds and its feedback line.
// The pause menu derives from it; callers find it with dynamic_cast.
#include <string>

namespace woolbane {

class PauseMenuContract {
public:
    static constexpr const char* NODE_NAME = "PauseMenu";
    virtual ~PauseMenuContract() = default;

    virtual bool opened() const = 0;
    // Opens on the root page (nothing when open).
    virtual void open_menu() = 0;
    virtual void close_menu() = 0;
    // "root", "save", "load", "choice", "confirm" or "options".
    virtual void show_page(const std::string& page) = 0;
    // "move", "confirm" or "cancel".
    virtual void play_ui_sound(const std::string& kind) = 0;
    // The feedback line under the rows ("" for none).
    virtual const std::string& message() const = 0;
    virtual void set_message(const std::string& text) = 0;
};

}  // namespace woolbane
