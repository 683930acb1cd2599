// Window: SDL video, the window and its GL context.
#include "engine/render/window.h"

#include <SDL.h>

#include "engine/core/log.h"
#include "engine/core/sdl_thread.h"

namespace engine {

// Owns one SDL window, its GL context and one start of SDL's video subsystem. create() either
// returns a complete window or undoes what it had started and returns nullptr; the destructor
// releases the same things in reverse order. The SDL calls are preceded by a thread check, made
// directly or through can_change_mode(). Two answers are remembered here: whether swaps are paced,
// settled once in create(), and whether a quit was seen.
struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool quit = false;
    bool paced = false;
};

std::unique_ptr<Window> Window::create(const std::string& title, int width, int height, bool vsync) {
    SdlThread::check("Window::create");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::warning(std::string("Window: cannot start SDL video: ") + SDL_GetError());
        return nullptr;
    }
    // SDL reads these attributes while it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    std::unique_ptr<Window> w(new Window());
    w->impl_ = std::make_unique<Impl>();
    w->impl_->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->impl_->window) {
        Log::warning(std::string("Window: cannot open a window: ") + SDL_GetError());
        // The destructor quits the subsystem only when there is a window, so this path must do it
        // itself.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    w->impl_->context = SDL_GL_CreateContext(w->impl_->window);
    if (!w->impl_->context) {
        Log::warning(std::string("Window: cannot create an OpenGL 3.3 core context: ") + SDL_GetError());
        SDL_DestroyWindow(w->impl_->window);
        // The half-built Window is destroyed on return; with the pointer cleared, its destructor
        // does not destroy the window or quit the subsystem a second time.
        w->impl_->window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->impl_->window, w->impl_->context);
    // A display without vertical sync refuses the interval, or takes it and reads back 0.
    w->impl_->paced = vsync && SDL_GL_SetSwapInterval(1) == 0 && SDL_GL_GetSwapInterval() != 0;
    if (!vsync) SDL_GL_SetSwapInterval(0);
    return w;
}

Window::~Window() {
    if (!impl_) return;
    SdlThread::check("Window::~Window");
    // The context goes before the window it was made for.
    if (impl_->context) SDL_GL_DeleteContext(impl_->context);
    if (impl_->window) {
        SDL_DestroyWindow(impl_->window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

glm::ivec2 Window::drawable_size() const {
    SdlThread::check("Window::drawable_size");
    int w = 0, h = 0;
    // This is the size in pixels, which on a high-DPI display can be larger than the size the
    // window was created with.
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return {w, h};
}

bool Window::visible() const {
    SdlThread::check("Window::visible");
    const Uint32 flags = SDL_GetWindowFlags(impl_->window);
    // SDL can report a minimised window as shown as well, so the shown flag alone is not enough.
    return (flags & SDL_WINDOW_SHOWN) && !(flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED));
}

bool Window::paces_swaps() const { return impl_->paced; }

void Window::swap() {
    SdlThread::check("Window::swap");
    SDL_GL_SwapWindow(impl_->window);
}

bool Window::can_change_mode() const {
    SdlThread::check("Window::can_change_mode");
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    const std::string name(driver);
    return name != "offscreen" && name != "dummy";
}

bool Window::fullscreen() const {
    SdlThread::check("Window::fullscreen");
    return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool Window::set_fullscreen(bool on) {
    if (!can_change_mode()) return false;
    // Already being in the wanted mode counts as success, without asking SDL to switch.
    if (fullscreen() == on) return true;
    if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::warning(std::string("Window: cannot switch full screen: ") + SDL_GetError());
        return false;
    }
    return true;
}

void Window::make_current() {
    SdlThread::check("Window::make_current");
    SDL_GL_MakeCurrent(impl_->window, impl_->context);
}

void Window::release_current() {
    SdlThread::check("Window::release_current");
    // A null context detaches whichever one is current on this thread.
    SDL_GL_MakeCurrent(impl_->window, nullptr);
}

bool Window::quit_requested() {
    SdlThread::check("Window::quit_requested");
    // The peek below does not gather events itself, so they are pumped into the queue first.
    SDL_PumpEvents();
    SDL_Event e;
    // Look without taking: the input module reads the queue too.
    if (SDL_PeepEvents(&e, 1, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0) impl_->quit = true;
    // The flag stays set once raised, so the answer remains true after another reader has taken
    // the quit event off the queue.
    return impl_->quit;
}

}  // namespace engine
