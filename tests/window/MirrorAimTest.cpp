// An aim bent by a mirror, in a real window: on the first level with a mirror, a mouse drag
// turns the lancer until its aim points at the mirror, and the picture shows the aim line along
// the path the level's geometry gives, before the bend and after it, and not straight on; the
// release then flies the lancer along that bend.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>

#include "app/PrefsCommand.h"
#include "game/GameAreaHandler.h"
#include "host/core/Host.h"
#include "host/core/Object.h"
#include "host/core/Transform.h"
#include "host/physics/BoxCollider.h"
#include "host/render/Camera.h"
#include "host/ui/Screen.h"
#include "lancer/SpringLancerInput.h"
#include "level/MirrorScript.h"
#include "tests/window/WindowedRun.h"

namespace {

using host::Vector3;

constexpr int MIRROR_LEVEL = 8;  // as the player counts; the store keeps the index

// Degrees the lancer has turned clockwise from straight up (its heading counts anticlockwise).
float ClockwiseTurn(const host::Transform& t) {
    const float heading = lancer::SpringLancerInput::NormalizeAngle(t.eulerAngles().z);
    return heading == 0 ? 0 : 360 - heading;
}
float ClockwiseTurnTowards(const Vector3& from, const Vector3& to) {
    return std::atan2(to.x - from.x, to.y - from.y) * host::math::Rad2Deg;
}

struct MirrorHit {
    Vector3 point, normal;
};
// Where a ray meets a box collider, from the box's own placement and size (slabs in its space).
std::optional<MirrorHit> HitBox(const host::BoxCollider& box, const Vector3& origin, const Vector3& direction) {
    const host::Transform& t = box.transform();
    const Vector3 o = t.InverseTransformPoint(origin) - box.center();
    const Vector3 d = t.InverseTransformPoint(origin + direction) - box.center() - o;
    const Vector3 half = box.size() * 0.5f;
    float enter = 0, leave = 1e9f;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-7f) {
            if (std::abs(o[i]) > half[i]) return std::nullopt;
            continue;
        }
        float a = (-half[i] - o[i]) / d[i], b = (half[i] - o[i]) / d[i];
        if (a > b) std::swap(a, b);
        if (a > enter) enter = a, axis = i;
        leave = std::min(leave, b);
        if (enter > leave) return std::nullopt;
    }
    if (axis < 0) return std::nullopt;  // the ray starts inside
    Vector3 local{0, 0, 0};
    local[axis] = d[axis] > 0 ? -1.0f : 1.0f;
    return MirrorHit{origin + direction * enter, glm::normalize(t.TransformDirection(local))};
}

Vector3 Reflected(const Vector3& direction, const Vector3& normal) {
    return direction - 2 * glm::dot(direction, normal) * normal;
}

// What the frame pictured held, read at the start of the frame after it.
struct Pictured {
    Vector3 start, direction;          // the aim's start point and heading
    std::optional<MirrorHit> hit;      // computed from the mirror's box
    std::vector<Vector3> line;         // the points the aim line was given
    host::Gradient colour;             // the line's, along its length
    host::Color ground;                // the camera's background
    glm::mat4 viewProjection{1};
    float turn = 0;
};

struct WindowPoint {
    float x, y;
};
WindowPoint ToWindow(const glm::mat4& viewProjection, const Vector3& p, int width, int height) {
    const glm::vec4 clip = viewProjection * glm::vec4(p, 1);
    return {(clip.x / clip.w + 1) * 0.5f * float(width), (1 - clip.y / clip.w) * 0.5f * float(height)};
}

// How far along the drawn line (0 to 1 of its length) the point of it nearest to `q` lies.
float AlongLine(const std::vector<Vector3>& line, const Vector3& q) {
    float total = 0, along = 0, nearest = 1e9f;
    for (std::size_t i = 1; i < line.size(); ++i) {
        const Vector3 d = line[i] - line[i - 1];
        const float length = glm::length(d);
        const float t = length > 0 ? std::clamp(glm::dot(q - line[i - 1], d) / (length * length), 0.0f, 1.0f) : 0;
        if (const float miss = glm::distance(q, line[i - 1] + d * t); miss < nearest) {
            nearest = miss;
            along = total + t * length;
        }
        total += length;
    }
    return total > 0 ? along / total : 0;
}

// The colour the line's gradient shows at a point of it, over the ground.
host::Rgba LineColourAt(const Pictured& frame, const Vector3& q) {
    const host::Color c = frame.colour.Evaluate(AlongLine(frame.line, q));
    const auto over = [&](float line, float ground) {
        return std::uint8_t(std::lround(255 * (c.a * line + (1 - c.a) * ground)));
    };
    return {over(c.r, frame.ground.r), over(c.g, frame.ground.g), over(c.b, frame.ground.b)};
}

// The share of points along a world segment (from `from` to `to` of its length) drawn in the
// line's colour there: a pixel of it within `reach` of where the point is drawn (the line is a
// few pixels wide, its edges soft).
double ShareInLineColour(const host::Picture& p, const Pictured& frame, const Vector3& a, const Vector3& b,
                         double from, double to, std::string* firstMiss = nullptr) {
    constexpr int SAMPLES = 40, REACH = 2, TOLERANCE = 40;
    int found = 0;
    for (int i = 0; i < SAMPLES; ++i) {
        const Vector3 q = a + (b - a) * float(from + (to - from) * (i + 0.5) / SAMPLES);
        const host::Rgba want = LineColourAt(frame, q);
        const auto near = [&](host::Rgba c) {
            return std::abs(c.r - want.r) <= TOLERANCE && std::abs(c.g - want.g) <= TOLERANCE &&
                   std::abs(c.b - want.b) <= TOLERANCE;
        };
        const WindowPoint w = ToWindow(frame.viewProjection, q, p.width, p.height);
        if (Share(p, int(w.x) - REACH, int(w.y) - REACH, 2 * REACH + 1, 2 * REACH + 1, near) > 0) ++found;
        else if (firstMiss && firstMiss->empty())
            *firstMiss = "no (" + std::to_string(want.r) + ", " + std::to_string(want.g) + ", " +
                         std::to_string(want.b) + ") near pixel (" + std::to_string(int(w.x)) + ", " +
                         std::to_string(int(w.y)) + ")";
    }
    return double(found) / SAMPLES;
}

TEST_F(WindowedTest, AMouseDragAimsTheLancerAtAMirrorAndThePictureShowsTheAimLineBentByIt) {
    std::ostringstream out, err;
    ASSERT_EQ(RunPrefsCommand({"prefs", "set", "Level_", std::to_string(MIRROR_LEVEL - 1), "--type", "int"},
                              dir.Path() / "data", out, err),
              0)
        << err.str();

    // The finger is held this far beside where the lancer's smoothed touch has got to, so the
    // lancer turns by the same small step each frame however fast the frames come (a drag timed
    // in seconds turns it much further at Xvfb's few hundred frames a second); once the aim
    // points at the mirror the finger comes to rest on the smoothed touch and the turn stops.
    constexpr float HOLD_ASIDE = 40;     // window points (the window shows the screen halved)
    constexpr double SETTLE = 1.0;       // seconds after the level takes touches before pressing
    constexpr double STEADY = 0.5;       // seconds the aim rests before the picture
    constexpr WindowPoint PRESS{270, 560};
    enum class Step { WaitForLevel, Turning, Resting, Pictured, Released, Done } step = Step::WaitForLevel;
    double stepSince = 0;
    float target = 0;
    WindowPoint finger = PRESS;
    Pictured frame;
    std::string failure;
    const std::string picture = (dir.Path() / "mirror.png").string();

    shell->BeforeFrame = [&](double seconds) {
        host::Host* game = shell->RunningHost();
        if (!game || !failure.empty()) return;
        host::Object* levels = game->Find("Level Manager");
        auto* lancerInput = levels ? levels->GetComponentInChildren<lancer::SpringLancerInput>() : nullptr;
        auto* mirror = levels ? levels->GetComponentInChildren<lancer::MirrorScript>() : nullptr;
        auto* box = mirror ? mirror->GetComponent<host::BoxCollider>() : nullptr;
        const host::Transform* start = lancerInput ? lancerInput->RaycastStartPoint.Get() : nullptr;
        const auto push = [&](Uint32 type, WindowPoint at) {
            finger = at;
            SDL_Event e = MouseEvent(type, window, int(std::lround(at.x)), int(std::lround(at.y)));
            SDL_PushEvent(&e);
        };
        // The window point over the lancer's smoothed touch (screen pixels, from the bottom).
        const auto smoothed = [&] {
            const float scale = float(host::Screen::width()) / float(host::WindowOptions::DEFAULT_WIDTH);
            return WindowPoint{lancerInput->touchLerpPosition.x / scale,
                               (float(host::Screen::height()) - lancerInput->touchLerpPosition.y) / scale};
        };
        const auto next = [&](Step s) { step = s, stepSince = seconds; };

        switch (step) {
        case Step::WaitForLevel:
            if (game->ActiveScene() != 1 || lancer::GameAreaHandler::_gameStateIs != lancer::GameState::InProcess ||
                !lancerInput || !start || !box) {
                stepSince = seconds;
                return;
            }
            if (seconds < stepSince + SETTLE) return;
            target = ClockwiseTurnTowards(start->position(), box->transform().position());
            push(SDL_MOUSEBUTTONDOWN, PRESS);
            next(Step::Turning);
            return;
        case Step::Turning:
        {
            if (lancerInput->lancerStateIs != lancer::SpringLancerInput::LancerState::Aim) {
                if (seconds > stepSince + 1) failure = "the press did not start an aim";
                return;
            }
            const float turn = ClockwiseTurn(lancerInput->transform());
            if (turn >= target - 0.5f && turn < 180) {
                push(SDL_MOUSEMOTION, smoothed());
                next(Step::Resting);
            } else if (seconds > stepSince + 10) {
                failure = "the drag turned the lancer " + std::to_string(turn) + " degrees, not " + std::to_string(target);
            } else {
                const WindowPoint at = smoothed();
                push(SDL_MOUSEMOTION, {at.x + HOLD_ASIDE, at.y});
            }
            return;
        }
        case Step::Resting:
            if (seconds < stepSince + STEADY) return;
            shell->TakeScreenshot(picture);
            next(Step::Pictured);
            return;
        case Step::Pictured:
        {
            // The frame just pictured: its aim, the mirror's answer to it and the camera.
            frame.start = start->position();
            frame.direction = start->up();
            frame.hit = HitBox(*box, frame.start, frame.direction);
            const lancer::LancerLazerScript* aimLine = lancerInput->LancerLazer.Get();
            const host::Camera* camera = host::Camera::main();
            if (!aimLine || !camera) {
                failure = "no aim line or no camera";
                return;
            }
            frame.line = aimLine->points;
            frame.colour = aimLine->lineRenderer->colorGradient;
            frame.ground = camera->backgroundColor;
            frame.viewProjection = camera->ProjectionMatrix(float(host::WindowOptions::DEFAULT_WIDTH) /
                                                            float(host::WindowOptions::DEFAULT_HEIGHT)) *
                                   camera->ViewMatrix();
            frame.turn = ClockwiseTurn(lancerInput->transform());
            push(SDL_MOUSEBUTTONUP, finger);
            next(Step::Released);
            return;
        }
        case Step::Released:
            if (seconds >= stepSince + 0.5) {
                game->RequestQuit();
                next(Step::Done);
            }
            return;
        case Step::Done: return;
        }
    };

    app::RunSettings settings = ScratchSettings(dir.Path());
    app::WindowPlayOptions options;
    options.quitAfter = 60;
    ASSERT_EQ(shell->Run(settings, options), 0);
    ASSERT_EQ(failure, "");
    ASSERT_EQ(step, Step::Done) << "the aim was never pictured";

    const auto level = TraceRecords(settings.traceFile, "level");
    ASSERT_FALSE(level.empty());
    EXPECT_EQ(level.front()["template"], "levels/Level08");

    // The aim at the moment pictured points at the mirror, and the line bends where it meets it.
    ASSERT_TRUE(frame.hit) << "the aim, turned " << frame.turn << " degrees, misses the mirror";
    const Vector3 bent = Reflected(frame.direction, frame.hit->normal);
    ASSERT_GE(frame.line.size(), 3u) << "the aim line does not bend";
    EXPECT_LT(glm::distance(frame.line[0], frame.start), 0.01f);
    EXPECT_LT(glm::distance(frame.line[1], frame.hit->point), 0.05f) << "the bend is not on the mirror";
    EXPECT_GT(glm::dot(glm::normalize(frame.line[2] - frame.line[1]), bent), 0.999f) << "not the mirror's reflection";
    const float after = std::min(5.0f, glm::distance(frame.line[1], frame.line[2]));

    CheckShots(dir.Path(), {{"mirror.png", 0, {}}});
    std::string error;
    auto shot = host::ReadPng(picture, &error);
    ASSERT_TRUE(shot) << error;
    // The picture shows the line in its colour along the path the geometry gives, short of the
    // lancer's tip and the mirror's surface, and not where a line passing through would go.
    const Vector3 hit = frame.hit->point;
    std::string miss;
    EXPECT_GE(ShareInLineColour(*shot, frame, frame.start, hit, 0.1, 0.9, &miss), 0.9)
        << "the line up to the mirror: " << miss;
    miss.clear();
    EXPECT_GE(ShareInLineColour(*shot, frame, hit, hit + bent * after, 0.2, 1.0, &miss), 0.9)
        << "the line after the bend: " << miss;
    EXPECT_LE(ShareInLineColour(*shot, frame, hit, hit + frame.direction * 5.0f, 0.3, 1.0), 0.2)
        << "a line straight through the mirror";

    // The release launched the lancer along the aim pictured, and the mirror turned its flight
    // the way the line showed.
    const auto lancer = TraceRecords(settings.traceFile, "lancer");
    const auto launch = std::find_if(lancer.begin(), lancer.end(), [](const auto& r) { return r["op"] == "launch"; });
    ASSERT_NE(launch, lancer.end()) << "the release did not launch the lancer";
    EXPECT_NEAR(360 - float((*launch)["heading"]), frame.turn, 1.0f);
    const auto reflect = std::find_if(launch, lancer.end(), [](const auto& r) { return r["op"] == "reflect"; });
    ASSERT_NE(reflect, lancer.end()) << "the mirror did not turn the flight";
    const float bentHeading = lancer::SpringLancerInput::NormalizeAngle(-ClockwiseTurnTowards({0, 0, 0}, bent));
    EXPECT_NEAR(float((*reflect)["heading"]), bentHeading, 1.0f);
}

}  // namespace
