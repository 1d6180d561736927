// The windowed host: SDL2 window with an OpenGL 3.3 core context, keyboard and mouse into Input.
#include "app/HostPlatform.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "platform/engine/Application.h"
#include "platform/engine/Input.h"

namespace {
KeyCode MapKey(SDL_Keycode k) {
    switch (k) {
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_ESCAPE: case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_UP: return KeyCode::Up;
    case SDLK_DOWN: return KeyCode::Down;
    case SDLK_LEFT: return KeyCode::Left;
    case SDLK_RIGHT: return KeyCode::Right;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    default: break;
    }
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    return KeyCode::None;
}

class WindowPlatform : public HostPlatform {
public:
    bool Init(const HostConfig& config, std::string& error) override {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = std::string("cannot start SDL: ") + SDL_GetError();
            return false;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        window_ = SDL_CreateWindow("Vardello", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                                   config.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
        if (!window_) {
            error = std::string("cannot open the window: ") + SDL_GetError();
            return false;
        }
        gl_ = SDL_GL_CreateContext(window_);
        if (!gl_) {
            error = std::string("cannot create the OpenGL 3.3 context: ") + SDL_GetError();
            return false;
        }
        SDL_GL_SetSwapInterval(config.vsync ? 1 : 0);
        Screen::SetSize(config.width, config.height);
        last_ = SDL_GetPerformanceCounter();
        return true;
    }

    void PollEvents() override {
        SDL_Event e;
        int h = Screen::height();
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
            case SDL_QUIT: Application::Quit(0); break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                KeyCode k = MapKey(e.key.keysym.sym);
                if (k != KeyCode::None && !e.key.repeat) Input::SetKey(k, e.type == SDL_KEYDOWN);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT)
                    Input::SetPointer(e.type == SDL_MOUSEBUTTONDOWN, {float(e.button.x), float(h - e.button.y)});
                break;
            case SDL_MOUSEMOTION: Input::MovePointer({float(e.motion.x), float(h - e.motion.y)}); break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Screen::SetSize(e.window.data1, e.window.data2);
                break;
            default: break;
            }
        }
        auto axis = [](KeyCode neg1, KeyCode neg2, KeyCode pos1, KeyCode pos2) {
            float v = 0;
            if (Input::GetKey(neg1) || Input::GetKey(neg2)) v -= 1;
            if (Input::GetKey(pos1) || Input::GetKey(pos2)) v += 1;
            return v;
        };
        Input::SetAxisSource("Horizontal", Input::kKeyboardSource, axis(KeyCode::Left, KeyCode::A, KeyCode::Right, KeyCode::D));
        Input::SetAxisSource("Vertical", Input::kKeyboardSource, axis(KeyCode::Down, KeyCode::S, KeyCode::Up, KeyCode::W));
    }

    float FrameSeconds() override {
        uint64_t now = SDL_GetPerformanceCounter();
        float dt = static_cast<float>(now - last_) / static_cast<float>(SDL_GetPerformanceFrequency());
        last_ = now;
        return dt > 0.25f ? 0.25f : dt;
    }

    void Present() override { SDL_GL_SwapWindow(window_); }

    void Shutdown() override {
        if (gl_) SDL_GL_DeleteContext(gl_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext gl_ = nullptr;
    uint64_t last_ = 0;
};
}  // namespace

std::unique_ptr<HostPlatform> CreateWindowPlatform() { return std::make_unique<WindowPlatform>(); }
