// Renderer materials: the shared assets against a renderer's own copies.

#include <gtest/gtest.h>

#include "host/render/MeshRenderer.h"
#include "host/render/NullRenderBackend.h"
#include "host/render/RenderSystem.h"
#include "tests/core/CoreTestSupport.h"

namespace {

using host::Color;
using host::Material;
using host::MeshRenderer;

// Checks when renderers share a material and when one gets a copy of its own. Two renderers start
// out listing the same grey skin. Reading through sharedMaterial hands out the listed material
// itself, while material and materials first replace what is listed with private copies. A last
// test builds a renderer from content and counts what the render system draws.
const Color RED{1, 0, 0, 1};
const Color GREY{0.5f, 0.5f, 0.5f, 1};

class MaterialTest : public coretest::HostTest {
protected:
    MaterialTest() {
        Start();
        skin = std::make_shared<Material>();
        skin->name = "Skin";
        skin->color = GREY;
        a = &H().CreateObject("A").AddComponent<MeshRenderer>();
        b = &H().CreateObject("B").AddComponent<MeshRenderer>();
        // Both renderers hold the same pointer, so a change made through either one's shared
        // material is visible in the other.
        a->SetSharedMaterials({skin});
        b->SetSharedMaterials({skin});
    }
    std::shared_ptr<Material> skin;
    MeshRenderer* a = nullptr;
    MeshRenderer* b = nullptr;
};

TEST_F(MaterialTest, MaterialIsTheRenderersOwnCopy) {
    // This first call makes the copy and puts it in the renderer's slot; later calls return that
    // same copy.
    auto own = a->material();
    ASSERT_TRUE(own);
    EXPECT_NE(own, skin);
    EXPECT_EQ(own->Name(), "Skin (Instance)");
    EXPECT_EQ(own->color, GREY);
    own->color = RED;
    EXPECT_EQ(skin->color, GREY) << "the asset is untouched";
    EXPECT_EQ(b->sharedMaterial()->color, GREY) << "other renderers are untouched";
    EXPECT_EQ(a->sharedMaterial(), own) << "the copy is what the renderer lists now";
    EXPECT_EQ(a->material(), own) << "copied once";
    EXPECT_TRUE(a->OwnsMaterial(0));
    EXPECT_FALSE(b->OwnsMaterial(0));
}

TEST_F(MaterialTest, SharedMaterialChangesEveryRendererThatListsIt) {
    // No copy is made on this path: the write goes straight to the asset and reaches each renderer
    // listing it.
    b->sharedMaterial()->color = RED;
    EXPECT_EQ(skin->color, RED);
    EXPECT_EQ(a->sharedMaterial()->color, RED);
}

TEST_F(MaterialTest, ReplacingTheMaterialsDropsTheCopies) {
    auto fire = std::make_shared<Material>();
    fire->name = "Fire";
    a->SetSharedMaterials({skin, skin});
    // One call copies every slot. The same skin listed twice still ends up as two separate
    // materials.
    auto& copies = a->materials();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_NE(copies[0], copies[1]) << "each slot gets its own copy";
    EXPECT_TRUE(a->OwnsMaterial(1));
    a->SetMaterials({fire});  // as a death swaps an enemy's skin
    // The new material is listed as given, not copied, and the old ownership marks are gone. The
    // next call to material copies it afresh.
    EXPECT_EQ(a->sharedMaterial(), fire);
    EXPECT_FALSE(a->OwnsMaterial(0));
    auto own = a->material();
    EXPECT_NE(own, fire);
    EXPECT_EQ(own->Name(), "Fire (Instance)");
}

TEST_F(MaterialTest, NoMaterialGivesNone) {
    auto& c = H().CreateObject("C").AddComponent<MeshRenderer>();
    // With no slots there is nothing to copy, so the result is null and callers have to check for
    // it.
    EXPECT_EQ(c.material(), nullptr);
    EXPECT_EQ(c.sharedMaterial(), nullptr);
    // Setting one material on an empty renderer creates the slot for it.
    c.SetSharedMaterial(skin);
    EXPECT_EQ(c.sharedMaterials().size(), 1u);
}

TEST_F(MaterialTest, FromContentAndTheRenderSystemCountsWhatIsEnabled) {
    dir.Write("data/Red.json", R"({"type": "Material", "color": [1, 0, 0, 1]})");
    H().Content().BuildFromText(R"({"objects": [{"name": "Box", "components": [
        {"type": "MeshRenderer", "mesh": "Capsule", "materials": [{"asset": "data/Red"}]}]}]})",
                                "scene");
    ASSERT_TRUE(log.Errors().empty()) << log.Errors().front();
    auto& box = Get<MeshRenderer>("Box");
    EXPECT_EQ(box.mesh, host::PrimitiveMesh::Capsule);
    EXPECT_EQ(box.sharedMaterial()->color, RED);
    EXPECT_EQ(box.sharedMaterial()->Name(), "Red");

    auto& render = H().AddSystem<host::RenderSystem>();
    H().Step(0.02);
    H().Step(0.02);
    EXPECT_EQ(render.Null()->FrameCount(), 2);
    // The three are A and B from the fixture and the box from content.
    EXPECT_EQ(render.Null()->LastRendererCount(), 3u);
    // A disabled component and an inactive object both drop out of the count, which leaves A
    // alone.
    b->SetEnabled(false);
    box.gameObject().SetActive(false);
    H().Step(0.02);
    EXPECT_EQ(render.Null()->LastRendererCount(), 1u);
}

}  // namespace
