/*
 * Answers components' questions about time and application settings from the current host's clock
 * state, and holds no values of its own. Inside a fixed step, time and deltaTime switch to the
 * physics clock, so the same component code works in either phase. Setters bound their input
 * before storing it.
 */
#include "host/core/Time.h"

#include <algorithm>

#include "host/core/Host.h"
#include "host/core/Trace.h"

namespace host {

namespace {
// Looked up on every call, so a change of current host takes effect at once.
Host::Clock& C() { return Host::Current().Clocks(); }
}

float Time::time() { auto& c = C(); return static_cast<float>(c.inFixedStep ? c.fixedTime : c.time); }
float Time::deltaTime() { auto& c = C(); return c.inFixedStep ? c.fixedDeltaTime : static_cast<float>(c.deltaTime); }
float Time::fixedDeltaTime() { return C().fixedDeltaTime; }
// The lower bound keeps the step positive: 0 or a negative value becomes 0.0001.
void Time::SetFixedDeltaTime(float seconds) { C().fixedDeltaTime = std::max(0.0001f, seconds); }
float Time::fixedTime() { return static_cast<float>(C().fixedTime); }
float Time::unscaledTime() { return static_cast<float>(C().unscaledTime); }
float Time::unscaledDeltaTime() { return static_cast<float>(C().unscaledDeltaTime); }
double Time::realtimeSinceStartup() { return C().realtime; }
float Time::timeScale() { return C().timeScale; }
void Time::SetTimeScale(float scale) { C().timeScale = std::clamp(scale, 0.0f, 100.0f); }
float Time::maximumDeltaTime() { return C().maximumDeltaTime; }
std::int64_t Time::frameCount() { return C().frameCount; }
bool Time::inFixedTimeStep() { return C().inFixedStep; }

int Application::targetFrameRate() { return C().targetFrameRate; }
// Zero and negative rates all collapse to -1.
void Application::SetTargetFrameRate(int fps) { C().targetFrameRate = fps <= 0 ? -1 : fps; }
bool Application::isPaused() { return C().paused; }
void Application::Quit() { Host::Current().RequestQuit(); }
void Application::ReclaimUnusedMemory() { Host::Current().ReclaimUnusedMemory(); }

}  // namespace host
