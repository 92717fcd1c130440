#pragma once
// A bridge test's surroundings: an in-memory trace made current and a virtual timeline.

#include <gtest/gtest.h>

#include "host/clients/SandboxTimeline.h"
#include "host/core/Trace.h"

namespace host::android {

class BridgeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        trace.SetKeepInMemory(true);
        Trace::SetCurrent(&trace);
    }
    void TearDown() override { Trace::SetCurrent(nullptr); }

    Trace trace;
    clients::SandboxTimeline timeline{true};
};

}  // namespace host::android
