#pragma once
// The pictures `lancer levels check --pictures DIR` writes: one hidden window, opened once for
// the whole check, that each level's headless host is drawn into on demand, and one PNG per
// level named after it. Nothing is drawn between pictures, so the bot plays as fast as it
// does headless; the screen the level is laid out on is the check's own, so a level plays the
// same with pictures as without. Main thread only.
//
//     auto pictures = LevelPictures::Open("shots", settings, &error);   // null without a display
//     HeadlessLevel run(settings, index, dt, {.render = pictures->Backend()});
//     ... when the frame to picture has run:
//     const std::string name = pictures->Take(run.Host(), "levels/Level01", 1, &error);  // "Level01.png"

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "app/RunSettings.h"
#include "host/render/RenderBackend.h"

namespace host {
class GlRenderBackend;
class Host;
class Window;
}  // namespace host

namespace app {

class LevelPictures {
public:
    // Opens the window (the play window's width at the shape of the settings' screen,
    // resolved) and makes `folder` when it is missing. Null, with the reason, when no window
    // can open (no display, no OpenGL 3.3) or the folder cannot be made.
    static std::unique_ptr<LevelPictures> Open(const std::filesystem::path& folder, const RunSettings& settings,
                                               std::string* error);
    ~LevelPictures();
    LevelPictures(const LevelPictures&) = delete;
    LevelPictures& operator=(const LevelPictures&) = delete;

    // The drawing backend for one level's session: it draws only while Take asks it to. This
    // object outlives every session given one.
    std::unique_ptr<host::RenderBackend> Backend();

    // Draws what the host's last frame left (the scene and the on-screen controls) and writes
    // it as the picture of the level `templatePath`, number `level` (from 1) of the list:
    // "Level01.png" for "levels/Level01", with the number added when an earlier level of the
    // check took that name. Returns the file's name within the folder; empty, with the
    // reason, when nothing was written.
    std::string Take(host::Host& host, const std::string& templatePath, int level, std::string* error);

    const std::filesystem::path& Folder() const { return folder; }
    // The pictures' size in pixels.
    int Width() const;
    int Height() const;

private:
    class OnDemand;
    LevelPictures() = default;

    std::filesystem::path folder;
    std::unique_ptr<host::Window> window;
    std::unique_ptr<host::GlRenderBackend> gl;  // on the window's context: goes before it
    bool drawing = false;                       // Take is drawing a frame
    bool drawn = false;                         // the frame reached the window
    std::set<std::string> names;                // taken so far
};

}  // namespace app
