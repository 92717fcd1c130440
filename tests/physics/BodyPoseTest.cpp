// Where a simulated body's object is put from Bullet's pose: the same floats as glm's own
// rotation and difference, to the bit.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "host/physics/PhysicsWorldImpl.h"

namespace {

using host::Quaternion;
using host::Vector3;

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Finite inputs only: a NaN's payload depends on which operand an instruction takes first.
TEST(BodyPose, ObjectOriginIsGlmsToTheBit) {
    std::mt19937 random(5);
    std::uniform_real_distribution<float> unit(-1, 1), far(-3000, 3000), near(-0.7f, 0.7f);
    struct Range {
        const char* name;
        bool normalised;  // Bullet's step keeps rotations unit length to within float noise
        std::uniform_real_distribution<float>* centre;
        std::uniform_real_distribution<float>* offset;
    };
    const Range ranges[] = {{"a limb near the origin", true, &near, &near},
                            {"far out", true, &far, &near},
                            {"long offsets", true, &unit, &far},
                            {"rotations not quite unit", false, &far, &unit}};
    for (const Range& range : ranges) {
        for (int i = 0; i < 2000; ++i) {
            btQuaternion r(unit(random), unit(random), unit(random), unit(random));
            if (range.normalised) r.normalize();
            const btVector3 centre((*range.centre)(random), (*range.centre)(random), (*range.centre)(random));
            Vector3 offset((*range.offset)(random), (*range.offset)(random), (*range.offset)(random));
            if (i % 7 == 0) offset = {0, -0.0f, offset.z};  // a centre of mass on an axis
            const Vector3 expected = host::FromBt(centre) - host::FromBt(r) * offset;
            const Vector3 lanes = host::LessRotated(centre, r, offset);
            for (int k = 0; k < 3; ++k)
                ASSERT_TRUE(SameBits(lanes[k], expected[k]))
                    << range.name << " #" << i << " axis " << k << ": " << lanes[k] << " vs " << expected[k];
        }
    }
}

}  // namespace
