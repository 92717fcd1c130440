#include "app/AutoplayBot.h"

#include <algorithm>
#include <cmath>

#include "game/GameAreaHandler.h"
#include "game/GameState.h"
#include "host/core/Host.h"
#include "host/core/Object.h"
#include "host/core/Trace.h"
#include "host/core/Transform.h"
#include "host/input/InputSystem.h"
#include "host/ui/Screen.h"
#include "lancer/SpringLancerInput.h"
#include "level/EnemyBodyPart.h"
#include "level/EnemyHandler.h"

namespace app {

namespace {

using LancerInput = lancer::SpringLancerInput;

constexpr int FINGER = 0;
// Close enough to the planned heading to let go, in degrees.
constexpr float TOLERANCE = 0.05f;
// The largest turn asked of one frame, so the finger moves like a hand, not a teleport.
constexpr float MAX_TURN_PER_FRAME = 4;
// Frames without any turn before the bot tries the other way round, then gives up and lets go.
constexpr int STALL_FRAMES = 3;
constexpr int MAX_AIM_FRAMES = 900;
// Heading samples of the full search, degrees apart; a hit only one sample wide is narrowed
// again in fifths of that. Every degree finds the shots that every half degree did, on every
// level and seed tried, for half the casts.
constexpr float SEARCH_STEP = 1.0f;
// A direct shot is checked this many degrees to each side as well, to prefer a safe margin.
constexpr float MARGIN = 0.4f;
// Headings this close to one that killed nothing from the same pose are not played again.
constexpr float FAILED_WIDTH = 1.0f;
// Where the finger may go: away from the controls along the screen's edges.
constexpr float SIDE_MARGIN = 0.1f, END_MARGIN = 0.25f;
// How far the touch starts from the centre, against the way the finger will go.
constexpr float START_OFFSET = 200;

float Heading(const LancerInput& lancer) { return LancerInput::NormalizeAngle(lancer.transform().eulerAngles().z); }

bool SamePose(const host::Vector3& a, const host::Vector3& b) { return glm::length(a - b) < 0.01f; }

int DeadEnemies(const LancerInput& lancer) {
    int dead = 0;
    if (lancer.AllEnemies)
        for (const auto& e : *lancer.AllEnemies)
            if (const auto* enemy = e.Get(); enemy && enemy->IsDead) ++dead;
    return dead;
}

// The direction of the drag that turns an aim that began at heading `a` by a negative angle,
// with the lancer's own sign rules at the quadrant bounds.
host::Vector2 DragAxis(float a) {
    const float c = std::cos(a * host::math::Deg2Rad), s = std::sin(a * host::math::Deg2Rad);
    const float horizontal = (a > 90 && a < 270) ? -1.0f : 1.0f;
    const float vertical = (a > 0 && a < 180) ? 1.0f : -1.0f;
    return {horizontal * std::abs(c), vertical * std::abs(s)};
}

// The heading (z angle) whose up axis points from `from` towards `to` in the xy plane.
float HeadingTowards(const host::Vector3& from, const host::Vector3& to) {
    const host::Vector3 d = to - from;
    return LancerInput::NormalizeAngle(std::atan2(-d.x, d.y) * host::math::Rad2Deg);
}

}  // namespace

AutoplayBot::AutoplayBot(host::Host& host, host::InputSystem& input, std::uint64_t seed)
    : host(host), input(input), rng(seed) {}

LancerInput* AutoplayBot::Lancer() const {
    for (const host::Object* root : host.Roots())
        if (const auto* area = root->GetComponent<lancer::GameAreaHandler>()) return area->MainLancerInUse.Get();
    return nullptr;
}

bool AutoplayBot::CanAim(const LancerInput& lancer) const {
    return lancer::GameAreaHandler::_gameStateIs == lancer::GameState::InProcess && lancer.CanUseInput &&
           !lancer.isAutoTargetMoving && lancer.lancerStateIs == LancerInput::LancerState::Idle &&
           lancer.gameObject().activeInHierarchy();
}

void AutoplayBot::BeforeFrame(double frameSeconds) {
    const LancerInput* lancer = Lancer();
    if (!lancer) {
        if (phase == Phase::Aiming) Release();
        phase = Phase::Waiting;
        return;
    }
    switch (phase) {
        case Phase::Waiting:
            if (CanAim(*lancer)) Begin(*lancer);
            break;
        case Phase::Aiming:
            // The touch was refused, the level ended, or the lancer went elsewhere: let go.
            if (lancer->lancerStateIs != LancerInput::LancerState::Aim ||
                lancer::GameAreaHandler::_gameStateIs != lancer::GameState::InProcess) {
                Release();
                break;
            }
            Steer(*lancer, frameSeconds);
            break;
        case Phase::Flying:
            if (lancer->lancerStateIs != LancerInput::LancerState::Moving && !lancer->isAutoTargetMoving)
                phase = Phase::Waiting;
            break;
    }
}

bool AutoplayBot::Failed(float heading) const {
    for (float f : failedHeadings)
        if (std::abs(host::math::DeltaAngle(f, heading)) < FAILED_WIDTH) return true;
    return false;
}

AutoplayBot::Plan AutoplayBot::Choose(const LancerInput& lancer) {
    const host::Vector3 pivot = lancer.transform().position();
    // Nothing moves while the bot thinks: one predictor for every heading it tries.
    ShotPredictor predictor(lancer);
    struct Candidate {
        float heading;
        ShotOutcome outcome;
    };

    // Straight at a living enemy's limbs first: few casts, and most shots are these.
    std::vector<Candidate> direct;
    if (lancer.AllEnemies) {
        for (const auto& e : *lancer.AllEnemies) {
            const auto* enemy = e.Get();
            const auto* handler = enemy ? enemy->enemyHandler.Get() : nullptr;
            if (!handler || enemy->IsDead) continue;
            for (const auto& p : handler->BodyParts) {
                const auto* part = p.Get();
                if (!part || !part->gameObject().activeInHierarchy()) continue;
                const float heading = HeadingTowards(pivot, part->transform().position());
                if (Failed(heading)) continue;
                const ShotOutcome outcome = predictor.Predict(heading);
                if (outcome.end == ShotEnd::Enemy) direct.push_back({heading, outcome});
            }
        }
    }
    if (!direct.empty()) {
        // The shot with the widest margin, then the fewest bounces, then the shortest; the first
        // of equals. A side is only cast while it can still decide whether a shot takes over.
        const Candidate* best = nullptr;
        int bestMargin = -1;
        for (const Candidate& c : direct) {
            const bool winsTie = best && (c.outcome.bounces < best->outcome.bounces ||
                                          (c.outcome.bounces == best->outcome.bounces && c.outcome.length < best->outcome.length));
            const int needed = !best ? 0 : winsTie ? bestMargin : bestMargin + 1;
            int margin = 0, unknown = 2;
            for (float side : {-MARGIN, MARGIN}) {
                if (margin + unknown < needed) break;
                --unknown;
                if (predictor.Predict(c.heading + side).end == ShotEnd::Enemy) ++margin;
            }
            if (unknown == 0 && margin >= needed) {
                best = &c;
                bestMargin = margin;
            }
        }
        return {best->heading, Aim::Enemy};
    }

    // The whole circle: enemies through mirrors and portals, else pick-ups and breakables.
    const int samples = static_cast<int>(360 / SEARCH_STEP);
    const float offset = static_cast<float>(rng.Unit()) * SEARCH_STEP;
    std::vector<int> rank(samples);
    std::vector<ShotEnd> ends(samples);
    auto RankOf = [](const ShotOutcome& o) {
        if (o.end == ShotEnd::Enemy) return 2;
        return (o.takesPickUp || o.breaksProp) ? 1 : 0;
    };
    predictor.SearchAround();
    int top = 0;
    for (int i = 0; i < samples; ++i) {
        const float heading = offset + i * SEARCH_STEP;
        if (Failed(heading)) {
            rank[i] = -1;  // neither aimed at nor flown to as a wall: no need to know its end
            ends[i] = ShotEnd::Nothing;
            continue;
        }
        const ShotOutcome o = predictor.Predict(heading);
        ends[i] = o.end;
        rank[i] = RankOf(o);
        top = std::max(top, rank[i]);
    }
    if (top > 0) {
        // The longest run of samples of the top rank, round the circle.
        int bestStart = -1, bestLength = 0;
        for (int i = 0; i < samples; ++i) {
            if (rank[i] != top || rank[(i + samples - 1) % samples] == top) continue;
            int length = 0;
            while (length < samples && rank[(i + length) % samples] == top) ++length;
            if (length > bestLength) bestStart = i, bestLength = length;
        }
        if (bestStart < 0) bestStart = 0, bestLength = samples;  // every sample is of the top rank
        float heading = offset + (bestStart + (bestLength - 1) * 0.5f) * SEARCH_STEP;
        if (bestLength == 1) {
            // A narrow opening: centre on it more finely.
            float first = heading, last = heading;
            const float fine = SEARCH_STEP / 5;
            for (float h = heading - SEARCH_STEP + fine; h < heading + SEARCH_STEP; h += fine) {
                if (RankOf(predictor.Predict(h)) != top) continue;
                if (h < first) first = h;
                if (h > last) last = h;
            }
            heading = (first + last) * 0.5f;
        }
        return {LancerInput::NormalizeAngle(heading), top == 2 ? Aim::Enemy : Aim::PickUp};
    }

    // Nothing to reach from here: fly to a wall, which gives a new place to shoot from; towards
    // the nearest living enemy when that ends at a wall, else any wall at random.
    const lancer::EnemyBaseController* nearest = nullptr;
    float nearestDistance = 0;
    if (lancer.AllEnemies) {
        for (const auto& e : *lancer.AllEnemies) {
            const auto* enemy = e.Get();
            if (!enemy || enemy->IsDead) continue;
            const float d = glm::length(enemy->transform().position() - pivot);
            if (!nearest || d < nearestDistance) nearest = enemy, nearestDistance = d;
        }
    }
    if (nearest) {
        const float heading = HeadingTowards(pivot, nearest->transform().position());
        if (!Failed(heading) && predictor.Predict(heading).end == ShotEnd::Wall) return {heading, Aim::Guess};
    }
    std::vector<float> walls;
    for (int i = 0; i < samples; ++i)
        if (ends[i] == ShotEnd::Wall && rank[i] >= 0) walls.push_back(offset + i * SEARCH_STEP);
    if (walls.empty())
        return {LancerInput::NormalizeAngle(static_cast<float>(rng.Unit()) * 360), Aim::Guess};
    return {LancerInput::NormalizeAngle(walls[rng.Below(static_cast<std::uint32_t>(walls.size()))]), Aim::Guess};
}

void AutoplayBot::Begin(const LancerInput& lancer) {
    const float heading = Heading(lancer);
    // Another shot from where the last one started, with nothing killed: that one failed.
    const int dead = DeadEnemies(lancer);
    if (shotLancer.Get() == &lancer && SamePose(lancer.transform().position(), shotPosition) &&
        std::abs(host::math::DeltaAngle(heading, shotStartHeading)) < 0.01f && dead == deadBeforeShot) {
        failedHeadings.push_back(target);
    } else {
        failedHeadings.clear();
    }
    shotLancer = &lancer;
    shotPosition = lancer.transform().position();
    shotStartHeading = heading;
    deadBeforeShot = dead;

    const Plan plan = Choose(lancer);
    target = plan.heading;
    aim = plan.aim;
    if (auto* trace = host::Trace::Recording()) {
        trace->Emit("bot", {{"op", "aim"},
                            {"heading", target},
                            {"target", aim == Aim::Enemy ? "enemy" : aim == Aim::PickUp ? "pick-up" : "guess"}});
    }

    // Start off centre against the way the finger is going to move, for the most room.
    const float turn = host::math::DeltaAngle(heading, target);
    const host::Vector2 axis = DragAxis(heading);
    const host::Vector2 centre{host::Screen::width() * 0.5f, host::Screen::height() * 0.5f};
    finger = Inside(centre, centre + axis * (turn > 0 ? START_OFFSET : -START_OFFSET));
    input.PushTouch(FINGER, host::TouchPhase::Began, finger);
    ++touchesBegun;
    phase = Phase::Aiming;
    lastHeading = heading;
    stalls = 0;
    aimFrames = 0;
    turnedTheLongWay = false;
}

void AutoplayBot::Steer(const LancerInput& lancer, double frameSeconds) {
    ++aimFrames;
    const float heading = Heading(lancer);
    float error = host::math::DeltaAngle(heading, target);
    if (turnedTheLongWay && std::abs(error) > TOLERANCE) error += error > 0 ? -360.0f : 360.0f;
    if (std::abs(error) <= TOLERANCE || aimFrames > MAX_AIM_FRAMES) {
        Release();
        return;
    }
    // A turn refused (a wall beside the tip) or a finger at the edge of its room.
    if (aimFrames > 1 && std::abs(host::math::DeltaAngle(lastHeading, heading)) < 1e-4f) {
        if (++stalls >= STALL_FRAMES) {
            if (turnedTheLongWay) {
                Release();  // neither way turns: the best guess is where it points now
                return;
            }
            turnedTheLongWay = true;
            stalls = 0;
        }
    } else {
        stalls = 0;
    }
    lastHeading = heading;

    // The lancer turns by -gain * (drag axis . (finger - smoothed point after this frame's
    // smoothing)); aim the finger so that the turn of the coming frame is exactly `delta`.
    const float delta = std::clamp(error, -MAX_TURN_PER_FRAME, MAX_TURN_PER_FRAME);
    const float smoothing =
        std::clamp(static_cast<float>(frameSeconds) * host.Clocks().timeScale * lancer.TouchLerpDampning, 0.0f, 1.0f);
    const float gain = lancer.RotationMultiplier * lancer.TouchRotationValue.x * (1 - smoothing);
    if (std::abs(gain) < 1e-9f) {
        Release();  // this lancer cannot be turned by a drag
        return;
    }
    const host::Vector2 axis = DragAxis(LancerInput::NormalizeAngle(lancer.initialZRotation));
    finger = Inside(lancer.touchLerpPosition, lancer.touchLerpPosition + axis * (-delta / gain));
    input.PushTouch(FINGER, host::TouchPhase::Moved, finger);
}

void AutoplayBot::Release() {
    input.PushTouch(FINGER, host::TouchPhase::Ended, finger);
    ++launches;
    phase = Phase::Flying;
}

host::Vector2 AutoplayBot::Inside(host::Vector2 from, host::Vector2 to) const {
    const float w = static_cast<float>(host::Screen::width()), h = static_cast<float>(host::Screen::height());
    const host::Vector2 low{w * SIDE_MARGIN, h * END_MARGIN}, high{w * (1 - SIDE_MARGIN), h * (1 - END_MARGIN)};
    from = glm::clamp(from, low, high);
    // The largest part of the way from `from` to `to` that stays inside.
    float share = 1;
    for (int k = 0; k < 2; ++k) {
        const float d = to[k] - from[k];
        if (d > 0 && to[k] > high[k]) share = std::min(share, (high[k] - from[k]) / d);
        if (d < 0 && to[k] < low[k]) share = std::min(share, (low[k] - from[k]) / d);
    }
    return from + (to - from) * std::max(share, 0.0f);
}

}  // namespace app
