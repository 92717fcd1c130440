// Finding components below an object: order, inactive objects, and the buffer form a frame can
// call without allocating.

#include "CoreTestSupport.h"

using namespace coretest;
using host::Object;

namespace {

// Each test starts from one loaded scene: Root holds A (with its child Deep), the inactive Off,
// and B. Every Probe there has a Label of its own, so a search result reads as a list of strings,
// and one comparison checks both what was found and in which order.
class ComponentsInChildren : public HostTest {
protected:
    void SetUp() override {
        Start({{"A", R"({"objects": [{"name": "Root", "components": [{"type": "Probe", "Label": "root"}], "children": [
            {"name": "A", "components": [{"type": "Probe", "Label": "a1"}, {"type": "Other"}, {"type": "Probe", "Label": "a2"}],
             "children": [{"name": "Deep", "components": [{"type": "Probe", "Label": "deep"}]}]},
            {"name": "Off", "active": false, "components": [{"type": "Probe", "Label": "off"}]},
            {"name": "B", "components": [{"type": "Probe", "Label": "b"}]}]}]})"}});
        ASSERT_TRUE(H().LoadSceneNow(0));
    }
    static std::vector<std::string> Labels(const std::vector<Probe*>& found) {
        std::vector<std::string> out;
        for (Probe* p : found) out.push_back(p->Label);
        return out;
    }
};

TEST_F(ComponentsInChildren, DepthFirstAndActiveOnlyUnlessAsked) {
    using ::testing::ElementsAre;
    // An object's own components come first, in the order the scene lists them, then its children
    // in turn: a1 and a2 before deep, and deep before b. The Other between a1 and a2 is skipped.
    EXPECT_THAT(Labels(Find("Root").GetComponentsInChildren<Probe>()), ElementsAre("root", "a1", "a2", "deep", "b"));
    EXPECT_THAT(Labels(Find("Root").GetComponentsInChildren<Probe>(true)), ElementsAre("root", "a1", "a2", "deep", "off", "b"));
    // The filter applies to the object the search starts from as well, not just to those below it.
    EXPECT_TRUE(H().Find("Root/Off")->GetComponentsInChildren<Probe>().empty());
}

TEST_F(ComponentsInChildren, TheBufferFormReusesTheCallersStorage) {
    std::vector<Probe*> buffer{nullptr, nullptr};  // left over from an earlier call
    // The scene's six probes fit in 16 places, so the pointer taken next changes only if the call
    // replaces the storage.
    buffer.reserve(16);
    const Probe* const* storage = buffer.data();
    Find("Root").GetComponentsInChildren(buffer, true);
    EXPECT_EQ(buffer.data(), storage) << "no new storage while it fits";
    EXPECT_EQ(Labels(buffer), Labels(Find("Root").GetComponentsInChildren<Probe>(true))) << "cleared first, same order";
    // Deep goes with its parent A at the end of the frame. The next search also leaves out the
    // flag for inactive objects, so off is missing too.
    host::Destroy(Find("Root/A"));
    Frames(1);
    Find("Root").GetComponentsInChildren(buffer);
    EXPECT_THAT(Labels(buffer), ::testing::ElementsAre("root", "b"));
}

// Final types are told apart by a tag their HOST_COMPONENT gives; a final type that inherits
// its base's tag must still be told from the base.
class Tagged : public host::Component {
    HOST_COMPONENT(Tagged)
};
// Gives no HOST_COMPONENT of its own and so carries the tag of Tagged. A lookup by tag alone would
// take a plain Tagged for this type.
class FromTagged final : public Tagged {};
class Sealed final : public host::Component {
    HOST_COMPONENT(Sealed)
};

TEST_F(HostTest, FindsComponentsByTheirExactFinalTypeOrByTheirBase) {
    Start({{"A", R"({"objects": []})"}});
    ASSERT_TRUE(H().LoadSceneNow(0));
    Object& base = H().CreateObject("Base");
    base.AddComponent<Tagged>();
    Object& derived = H().CreateObject("Derived");
    derived.AddComponent<Other>();
    auto& fromTagged = derived.AddComponent<FromTagged>();
    auto& sealed = derived.AddComponent<Sealed>();

    EXPECT_EQ(base.GetComponent<FromTagged>(), nullptr) << "the base is not the final type that derives from it";
    EXPECT_EQ(base.GetComponent<Sealed>(), nullptr);
    EXPECT_EQ(derived.GetComponent<FromTagged>(), &fromTagged);
    EXPECT_EQ(derived.GetComponent<Tagged>(), &fromTagged);
    EXPECT_EQ(derived.GetComponent<Sealed>(), &sealed);
    EXPECT_EQ(derived.GetComponents<Sealed>().size(), 1u);
    EXPECT_NE(derived.GetComponent<Other>(), nullptr);

    // No frame runs after this request, so the request alone must hide the component from the
    // lookup.
    H().Destroy(sealed);
    EXPECT_EQ(derived.GetComponent<Sealed>(), nullptr) << "a component on its way out is not found";
}

}  // namespace
