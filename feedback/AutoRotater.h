#pragma once
// Spins decorative objects about their own axes by a number of degrees per frame (so the spin
// follows the frame rate), optionally scaled by the time scale. The services have a twin.

#include <vector>

#include "host/core/Component.h"

namespace lancer {

struct AutoRotaterData {
    host::Ref<host::Object> ObjectToSpin;
    host::Vector3 ObjectSpinSpeed{0, 0, 0};  // degrees per frame about local x, y, z
    bool ScaledTime = false;

    void Fields(host::FieldVisitor& v) {
        v("ObjectToSpin", ObjectToSpin);
        v("ObjectSpinSpeed", ObjectSpinSpeed);
        v("ScaledTime", ScaledTime);
    }
};

class AutoRotater : public host::Component {
    HOST_COMPONENT(AutoRotater)
public:
    std::vector<AutoRotaterData> RotateObjcets;

    void Fields(host::FieldVisitor& v) override { v("RotateObjcets", RotateObjcets); }
    void Update() override { SpinOnAxis(); }
    void SpinOnAxis();
};

}  // namespace lancer

namespace KestrelvaneMediation {

// The services' own spinner, field for field the game's; content names it
// "KestrelvaneMediation.AutoRotater".
using AutoRotaterData = lancer::AutoRotaterData;

class AutoRotater final : public lancer::AutoRotater {
public:
    static constexpr const char* StaticTypeName() { return "KestrelvaneMediation.AutoRotater"; }
    const char* TypeName() const override { return StaticTypeName(); }
};

}  // namespace KestrelvaneMediation
