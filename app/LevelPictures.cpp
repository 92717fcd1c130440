/*
 * Draws a level's current frame into a hidden window and saves it as a PNG. Open sets up the
 * window, then the drawing on it, then the folder, and Backend hands each session an OnDemand that
 * points back here. Take raises `drawing` and asks the host's render system to render; the frame
 * comes back through OnDemand::Render, which sets `drawn`. Those two flags are how Take opens the
 * gate and learns whether the frame arrived.
 */
#include "app/LevelPictures.h"

#include <SDL.h>

#include <cmath>
#include <vector>

#include "app/WindowDrawing.h"
#include "host/core/Host.h"
#include "host/render/RenderSystem.h"
#include "host/render/gl/GlRenderBackend.h"
#include "host/ui/Screen.h"
#include "host/ui/UiDrawList.h"
#include "host/window/Window.h"

namespace app {

// Forwards to the window's drawing only the frames Take asks for, with the level's on-screen
// controls under whatever 2D lists the session has.
class LevelPictures::OnDemand final : public host::RenderBackend {
public:
    explicit OnDemand(LevelPictures& pictures) : pictures(pictures) {}

    void Render(const host::RenderFrame& frame) override {
        if (!pictures.drawing) return;
        // This list is kept from picture to picture, so it is emptied before the controls are
        // built again.
        controls.Clear();
        ui.Build(controls, pictures.Width(), pictures.Height());
        // The lists hold pointers, so `controls` and the frame's own lists have to stay alive
        // until the draw call below returns.
        lists.assign({&controls});
        lists.insert(lists.end(), frame.lists2D.begin(), frame.lists2D.end());
        host::RenderFrame withControls = frame;
        withControls.lists2D = lists;
        pictures.gl->Render(withControls);
        pictures.drawn = true;
    }

private:
    LevelPictures& pictures;
    host::UiDrawList ui;
    host::DrawList2D controls;
    std::vector<const host::DrawList2D*> lists;
};

std::unique_ptr<LevelPictures> LevelPictures::Open(const std::filesystem::path& folder, const RunSettings& settings,
                                                   std::string* error) {
    auto fail = [error](std::string text) -> std::unique_ptr<LevelPictures> {
        if (error) *error = std::move(text);
        return nullptr;
    };
    const int screenWidth = settings.screen.width.value_or(host::Screen::DEFAULT_WIDTH);
    const int screenHeight = settings.screen.height.value_or(host::Screen::DEFAULT_HEIGHT);
    host::WindowOptions options;
    options.width = host::WindowOptions::DEFAULT_WIDTH;
    // The window takes the screen's shape: 540 wide with a 1080 by 1920 screen gives 540 * 1920 /
    // 1080 = 960 high. The inner max avoids dividing by zero and the outer one keeps at least one
    // pixel.
    options.height = std::max(1, int(std::lround(double(options.width) * screenHeight / std::max(screenWidth, 1))));
    options.resizable = false;
    options.hidden = true;
    options.title = "Lancer levels check";

    auto pictures = std::unique_ptr<LevelPictures>(new LevelPictures());
    pictures->folder = folder;
    pictures->window = host::Window::Open(options, error);
    if (!pictures->window) return nullptr;
    try {
        pictures->gl = OpenDrawing(*pictures->window);
    } catch (const std::exception& e) {
        return fail(std::string("cannot draw in the window: ") + e.what());
    }
    // Made once a window is known to draw, so that a run without a display leaves nothing behind.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The second test catches a path that exists but is not a folder.
    if (ec || !std::filesystem::is_directory(folder))
        return fail("the folder " + folder.string() + " cannot be made" + (ec ? ": " + ec.message() : ""));
    return pictures;
}

LevelPictures::~LevelPictures() {
    gl.reset();
    // Noted before the reset, since the pointer is null afterwards; when no window was opened, SDL
    // is left alone.
    const bool opened = window != nullptr;
    window.reset();
    // As the play window's shell: what SDL's parts left running ends with the window.
    if (opened) SDL_Quit();
}

std::unique_ptr<host::RenderBackend> LevelPictures::Backend() { return std::make_unique<OnDemand>(*this); }

int LevelPictures::Width() const { return gl->Width(); }
int LevelPictures::Height() const { return gl->Height(); }

std::string LevelPictures::Take(host::Host& host, const std::string& templatePath, int level, std::string* error) {
    auto fail = [error](std::string text) {
        if (error) *error = std::move(text);
        return std::string();
    };
    auto* render = host.GetSystem<host::RenderSystem>();
    if (!render) return fail("the level's host draws nothing");
    // Cleared first, so that an earlier picture's success cannot pass for this one's.
    drawn = false;
    drawing = true;
    render->OnRender();
    drawing = false;
    if (!drawn) return fail("the level's host does not draw into the pictures' window");

    const std::string stem = std::filesystem::path(templatePath).filename().string();
    std::string name = stem + ".png";
    // With "a/Level01" as level 1 and "b/Level01" as level 7, the files are "Level01.png" and
    // "Level01-7.png".
    if (names.count(name)) name = stem + "-" + std::to_string(level) + ".png";
    std::string why;
    if (!SaveDrawnFrame(*gl, (folder / name).string(), why)) return fail(why);
    // Recorded only after the file is saved, so a failed write does not use up the name.
    names.insert(name);
    return name;
}

}  // namespace app
