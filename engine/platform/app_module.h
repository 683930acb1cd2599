#pragma once
// A platform module of the running application (window and renderer, input, audio). The application
// (engine/app) creates them and calls them around every frame.
#include <string>
#include <vector>

namespace engine {

class SceneTree;

struct AppOptions {
    bool help = false;               // print the usage and run nothing
    bool headless = false;
    bool fixed_step = false;
    int frames = -1;                 // quit after this many frames; -1 runs until closed
    std::string scene;               // extension-less scene path
    std::string screenshot;          // PNG written after the last frame
    std::string record;              // input recording written here
    std::string replay;              // input recording replayed from here
    std::string content_root;        // folder holding assets/, scenes/, shaders/, config/
    int window_width = 1280;
    int window_height = 720;
    std::vector<std::string> user_args;   // everything after "--" and the game's own flags
};

class AppModule {
public:
    virtual ~AppModule() = default;
    virtual const char* name() const = 0;
    // Lower runs first in every hook.
    virtual int order() const { return 0; }
    // May leave work running on a thread of its own (the window opens while the first scene loads).
    virtual bool init(SceneTree& tree, const AppOptions& options) { return true; }
    // Once the first scene has entered the tree, before the first frame: finish what init left
    // running. False fails the start (the module has said why).
    virtual bool prepare(SceneTree& tree) { return true; }
    // Before the frame's physics steps: poll OS events; set `quit` to end the run.
    virtual void poll_events(SceneTree& tree, bool& quit) {}
    // After the frame's update: draw and present. Not called while any module is not visible. A
    // module may hold what it drew back until the next present() or show_drawn(), so that the next
    // frame's update runs while the picture is finished.
    virtual void present(SceneTree& tree) {}
    // Before the loop rests between frames, and after the last frame: show at once what present()
    // held back.
    virtual void show_drawn(SceneTree& tree) {}
    // Whether what the module shows can be seen now (false while its window is minimised or hidden).
    virtual bool visible() const { return true; }
    // After the last frame (screenshots, recordings): false when an output the run was asked for
    // could not be written (the module has said why).
    virtual bool finish(SceneTree& tree, const AppOptions& options) { return true; }
    virtual void shutdown() {}
};

}  // namespace engine
