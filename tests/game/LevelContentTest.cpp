// The levels as shipped, each built on the real host in the order the game plays them: it
// loads without a problem, its enemy list is exactly its enemies, every lancer in it has what
// it needs and rays that see what it must meet, portals come in connected pairs, patrols walk
// between points that stay put, and no straight shot from the lancer leaves the playing area
// without meeting its exit. Across the list: the order covers every level once, and each level
// brings in at most two new things.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/LevelData.h"
#include "game/LevelsDataHolderScriptable.h"
#include "host/core/Object.h"
#include "host/core/TextAsset.h"
#include "host/core/Transform.h"
#include "host/physics/Collider.h"
#include "host/physics/Physics.h"
#include "lancer/PlayerMultiplyer.h"
#include "lancer/SpringLancerInput.h"
#include "level/AutoTargetAttacher.h"
#include "level/Breakables.h"
#include "level/ElectricAttacher.h"
#include "level/EnemyBaseController.h"
#include "level/EnemyBodyPart.h"
#include "level/EnemyHandler.h"
#include "level/EnemyProp.h"
#include "level/ExitSafeArea.h"
#include "level/FireAttacher.h"
#include "level/FireBall.h"
#include "level/InLevelItems.h"
#include "level/MirrorScript.h"
#include "level/PortalScript.h"
#include "level/SheildScript.h"
#include "tests/core/CoreTestSupport.h"

namespace {

namespace fs = std::filesystem;
using lancer::EnemyBaseController;
using lancer::SpringLancerInput;

fs::path ShippedContent() {
    const char* source = std::getenv("LANCER_SOURCE_DIR");
    return fs::path(source ? source : ".") / "content";
}

bool Sees(int mask, int layer) { return (static_cast<unsigned>(mask) >> layer) & 1u; }

template <class T> std::vector<T*> Below(const host::Object& root) { return root.GetComponentsInChildren<T>(true); }

bool Within(const host::Object& object, const host::Object& root) {
    return &object == &root || object.transform().IsChildOf(root.transform());
}

class ShippedLevels : public coretest::HostTest {
protected:
    ShippedLevels() {
        for (const char* folder : {"data", "levels", "templates"})
            fs::copy(ShippedContent() / folder, dir.Root() / folder, fs::copy_options::recursive);
    }

    // The template paths of the level list, in design order (from a throw-away host).
    std::vector<std::string> LevelPaths() {
        Start({{"Empty", R"({"objects": []})"}});
        std::vector<std::string> paths;
        for (const auto& t : H().Content().Load<lancer::LevelsDataHolderScriptable>("data/Levels")->AllLevelDatas)
            paths.push_back(t ? t->Path() : "");
        hostPtr.reset();
        return paths;
    }

    // A fresh host with nothing but the level built as the game builds it, after its first frame.
    host::Object& Build(const std::string& path) {
        hostPtr.reset();
        log.lines.clear();
        Start({{"Empty", R"({"objects": []})"}});
        H().LoadSceneNow(0);
        auto level = H().Content().LoadTemplate(path);
        if (!level) throw std::runtime_error(path + " did not load");
        host::Object* root = H().Instantiate(*level);
        Frames(1);
        return *root;
    }

    std::vector<std::string> Problems() { return H().Content().Problems(); }
};

// Colliders that stop the lancer: everything that is not a level item, an enemy, a lancer, a
// carried prop or a fire ball, and that rays can see.
std::vector<host::Collider*> Walls(const host::Object& level) {
    std::vector<host::Collider*> walls;
    for (auto* c : Below<host::Collider>(level)) {
        const host::Object& o = c->gameObject();
        if (o.layer() == host::Physics::IgnoreRaycastLayer || o.GetComponent<lancer::InLevelItems>() ||
            o.GetComponentInParent<lancer::EnemyHandler>() || o.GetComponent<SpringLancerInput>() ||
            o.GetComponentInParent<lancer::EnemyProp>() || o.GetComponent<lancer::FireBall>())
            continue;
        walls.push_back(c);
    }
    return walls;
}

// What a lancer needs from the level designer, each of its own: a reference that leads to
// another lancer's part would move or show the wrong one.
void ExpectComplete(const SpringLancerInput& lancer, const host::Object& level) {
    const host::Object& self = lancer.gameObject();
    SCOPED_TRACE(self.Path());
    const std::pair<const char*, const host::Object*> parts[] = {
        {"LancerAnimator", lancer.LancerAnimator ? &lancer.LancerAnimator->gameObject() : nullptr},
        {"LancerLazer", lancer.LancerLazer ? &lancer.LancerLazer->gameObject() : nullptr},
        {"LancerTrailEffect", lancer.LancerTrailEffect ? &lancer.LancerTrailEffect->gameObject() : nullptr},
        {"AimSound", lancer.AimSound ? &lancer.AimSound->gameObject() : nullptr},
        {"RaycastStartPoint", lancer.RaycastStartPoint ? &lancer.RaycastStartPoint->gameObject() : nullptr},
        {"LimitRayPoint", lancer.LimitRayPoint ? &lancer.LimitRayPoint->gameObject() : nullptr},
        {"SheildDeflectAnimation", lancer.SheildDeflectAnimation ? &lancer.SheildDeflectAnimation->gameObject() : nullptr},
        {"EnemiesHolderTipPoint", lancer.EnemiesHolderTipPoint ? &lancer.EnemiesHolderTipPoint->gameObject() : nullptr},
        {"EnemiesHolderBasePoint", lancer.EnemiesHolderBasePoint ? &lancer.EnemiesHolderBasePoint->gameObject() : nullptr},
        {"PowerUpFireEffectBase", lancer.PowerUpFireEffectBase.Get()},
        {"PowerUpFireBallSpawnPos", lancer.PowerUpFireBallSpawnPos ? &lancer.PowerUpFireBallSpawnPos->gameObject() : nullptr},
        {"PowerUpElectricEffectBase", lancer.PowerUpElectricEffectBase.Get()},
        {"PowerUpElectricEffectOrigin", lancer.PowerUpElectricEffectOrigin ? &lancer.PowerUpElectricEffectOrigin->gameObject() : nullptr},
        {"PowerUpAutoTargetEffectBase", lancer.PowerUpAutoTargetEffectBase.Get()},
        {"autoTargetTipTransform", lancer.autoTargetTipTransform ? &lancer.autoTargetTipTransform->gameObject() : nullptr},
        {"WallBreakParticle", lancer.WallBreakParticle ? &lancer.WallBreakParticle->gameObject() : nullptr},
    };
    for (const auto& [field, part] : parts) {
        ASSERT_NE(part, nullptr) << field;
        EXPECT_TRUE(Within(*part, self)) << field << " leads to " << part->Path();
    }
    EXPECT_NE(lancer.EnemiesHolderTipPoint.Get(), lancer.EnemiesHolderBasePoint.Get());
    EXPECT_NE(lancer.PowerUpFireBall, nullptr);
    ASSERT_FALSE(lancer.WallCrackPool.empty());
    std::set<const host::Object*> decals;
    for (const auto& decal : lancer.WallCrackPool) {
        ASSERT_NE(decal.Get(), nullptr);
        EXPECT_TRUE(Within(*decal, self)) << decal->Path();
        decals.insert(decal.Get());
    }
    EXPECT_EQ(decals.size(), lancer.WallCrackPool.size()) << "a decal listed twice is moved away while still in use";

    for (auto* enemy : Below<lancer::EnemyHandler>(level)) {
        EXPECT_FALSE(Sees(lancer.RayCastingDetectionLayers, enemy->MainCollider->gameObject().layer()))
            << enemy->gameObject().Path() << ": the forward ray would stop at the living enemy's outline, not its limbs";
        for (const auto& part : enemy->BodyParts) {
            const int layer = part->gameObject().layer();
            EXPECT_TRUE(Sees(lancer.RayCastingDetectionLayers, layer)) << part->gameObject().Path();
            EXPECT_TRUE(Sees(lancer.PowerUpElectricLayerToEffect, layer)) << part->gameObject().Path();
        }
    }
    for (auto* item : Below<lancer::InLevelItems>(level)) {
        EXPECT_TRUE(Sees(lancer.RayCastingDetectionLayers, item->gameObject().layer())) << item->gameObject().Path();
        EXPECT_NE(item->GetComponent<host::Collider>(), nullptr) << item->gameObject().Path();
    }
    for (auto* wall : Walls(level)) {
        EXPECT_TRUE(Sees(lancer.RayCastingDetectionLayers, wall->gameObject().layer())) << wall->gameObject().Path();
        EXPECT_TRUE(Sees(lancer.RayCastingLimitLayers, wall->gameObject().layer())) << wall->gameObject().Path();
    }
}

// Each shipped scene built on a host of its own. A field the scene sets that its component does
// not have is wiring left undone; the content loader reports it, and nothing else would.
class ShippedScenes : public coretest::HostTest {
protected:
    ShippedScenes() {
        fs::copy(ShippedContent(), dir.Root(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
};

TEST_F(ShippedScenes, EachBuildsWithoutAProblem) {
    const auto list = nlohmann::json::parse(std::ifstream(dir.Root() / "scenes/build.json"));
    const auto& scenes = list.at("scenes");
    ASSERT_GT(scenes.size(), 1u);
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        SCOPED_TRACE(scenes[i].get<std::string>());
        hostPtr.reset();
        Start();
        ASSERT_TRUE(H().LoadSceneNow(static_cast<int>(i)));
        EXPECT_EQ(H().Content().Problems(), std::vector<std::string>{});
    }
}

TEST_F(ShippedLevels, TheOrderPlaysEveryLevelOfTheListOnce) {
    const auto paths = LevelPaths();
    ASSERT_GE(paths.size(), 24u);
    std::set<std::string> listed(paths.begin(), paths.end());
    EXPECT_EQ(listed.size(), paths.size()) << "a level listed twice";
    for (const auto& file : fs::directory_iterator(ShippedContent() / "levels"))
        EXPECT_TRUE(listed.count("levels/" + file.path().stem().string())) << file.path().filename() << " is not listed";

    Start({{"Empty", R"({"objects": []})"}});
    auto text = H().Content().Load<host::TextAsset>("data/LevelOrder");
    ASSERT_NE(text, nullptr);
    const auto order = nlohmann::json::parse(text->text).at("LevelOrder").get<std::vector<int>>();
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> every(paths.size());
    for (std::size_t i = 0; i < every.size(); ++i) every[i] = static_cast<int>(i);
    EXPECT_EQ(sorted, every);
}

TEST_F(ShippedLevels, EachLevelIsCompleteAndWiredToItself) {
    for (const auto& path : LevelPaths()) {
        SCOPED_TRACE(path);
        host::Object& level = Build(path);
        EXPECT_EQ(Problems(), std::vector<std::string>{});
        EXPECT_EQ(log.Errors(), std::vector<std::string>{});
        auto* data = level.GetComponent<lancer::LevelData>();
        ASSERT_NE(data, nullptr);

        // The goal is the list's length: an enemy left out can die without counting, one
        // listed twice makes the level unwinnable.
        std::multiset<const EnemyBaseController*> listed;
        for (const auto& e : data->AllEnemies) listed.insert(e.Get());
        const auto present = Below<EnemyBaseController>(level);
        EXPECT_EQ(listed, std::multiset<const EnemyBaseController*>(present.begin(), present.end()));
        EXPECT_FALSE(present.empty());

        ASSERT_NE(data->MainLancer.Get(), nullptr);
        EXPECT_EQ(data->MainLancer->gameObject().transform().parent(), &level.transform());
        EXPECT_NE(data->CameraPos.Get(), nullptr);
        for (auto* lancer : Below<SpringLancerInput>(level)) ExpectComplete(*lancer, level);

        for (auto* enemy : present) {
            SCOPED_TRACE(enemy->gameObject().Path());
            ASSERT_NE(enemy->enemyHandler.Get(), nullptr);
            const auto& parts = enemy->enemyHandler->BodyParts;
            EXPECT_FALSE(parts.empty());
            EXPECT_NE(std::find(parts.begin(), parts.end(), enemy->BodyPartToUseForAutoTargetKill), parts.end());
            EXPECT_NE(enemy->AutoTargetHitPoint.Get(), nullptr);
            for (const auto* sounds : {&enemy->OnDeathSoundsNormal, &enemy->OnDeathSoundsFire, &enemy->OnDeathSoundsElectric})
                EXPECT_FALSE(sounds->empty());
            // A point carried by the enemy would walk away with it.
            for (const auto& point : enemy->MovePoints) {
                ASSERT_NE(point.Get(), nullptr);
                EXPECT_FALSE(Within(*point, enemy->enemyHandler->gameObject())) << point->Path();
            }
        }

        // Extra lancers wait switched off inside their pick-up, or they would fly at the start.
        for (auto* multiplier : Below<lancer::PlayerMultiplyer>(level)) {
            SCOPED_TRACE(multiplier->gameObject().Path());
            ASSERT_NE(multiplier->LancerToSpawnBase.Get(), nullptr);
            EXPECT_FALSE(multiplier->LancerToSpawnBase->activeSelf());
            EXPECT_FALSE(multiplier->AllLancerBeingSpawned.empty());
            for (const auto& extra : multiplier->AllLancerBeingSpawned) {
                ASSERT_NE(extra.Get(), nullptr);
                EXPECT_TRUE(Within(extra->gameObject(), *multiplier->LancerToSpawnBase));
            }
        }

        for (auto* portal : Below<lancer::PortalScript>(level)) {
            SCOPED_TRACE(portal->gameObject().Path());
            ASSERT_NE(portal->ConnectedPortal.Get(), nullptr);
            EXPECT_NE(portal->ConnectedPortal.Get(), portal);
            EXPECT_EQ(portal->ConnectedPortal->ConnectedPortal.Get(), portal);
            ASSERT_NE(portal->PortalLancerSpwanPos.Get(), nullptr);
            // A lancer comes out as far behind the exit as it was before the entry when the
            // sweep saw it: up to the item reach plus the tip's length, its tip up to the reach.
            // Anything there but an enemy would act on it before it is through.
            const auto& lancer = *data->MainLancer;
            const host::Transform& exit = *portal->PortalLancerSpwanPos;
            for (const host::Vector3 side : {exit.up(), -exit.up()}) {
                host::RaycastHit hit;
                if (host::Physics::Raycast(exit.position(), side, lancer.forwardRayItemsCheckDistance + 0.5f,
                                           static_cast<host::LayerMask>(lancer.RayCastingDetectionLayers), hit)) {
                    EXPECT_NE(hit.collider->GetComponent<lancer::EnemyBodyPart>(), nullptr)
                        << hit.collider->gameObject().Path() << " is " << hit.distance << " behind the exit";
                }
            }
        }
    }
}

// A shot that meets nothing must still reach an exit, or the lancer flies off for good.
TEST_F(ShippedLevels, EveryStraightShotFromTheLancerMeetsAnExit) {
    for (const auto& path : LevelPaths()) {
        SCOPED_TRACE(path);
        host::Object& level = Build(path);
        const auto& lancer = *level.GetComponent<lancer::LevelData>()->MainLancer;
        const host::Vector3 origin = lancer.RaycastStartPoint->position();
        for (int degrees = 0; degrees < 360; degrees += 5) {
            const float a = static_cast<float>(degrees) * 0.017453292f;
            const host::Vector3 heading{-std::sin(a), std::cos(a), 0};
            host::Vector3 from = origin;
            bool exited = false;
            host::RaycastHit hit;
            for (int step = 0; step < 64 && !exited; ++step) {
                if (!host::Physics::Raycast(from, heading, 1000, static_cast<host::LayerMask>(lancer.RayCastingDetectionLayers), hit))
                    break;
                exited = hit.collider->GetComponent<lancer::ExitSafeArea>() != nullptr;
                from = hit.point + heading * 0.01f;
            }
            EXPECT_TRUE(exited) << "heading " << degrees;
        }
    }
}

// What a level shows the player for the first time.
std::set<std::string> Kinds(const host::Object& level) {
    std::set<std::string> kinds;
    for (auto* enemy : Below<EnemyBaseController>(level)) {
        if (enemy->MovePoints.size() < 2) kinds.insert("standing enemy");
        else kinds.insert(enemy->MoveTypeIs == lancer::EnemyMoveType::PingPong ? "patrol" : "patrol with teleport");
        for (const auto& prop : enemy->enemyHandler->PropsBodyParts)
            if (prop.PropToSpawnPrefab) kinds.insert("carried prop");
    }
    if (!Walls(level).empty()) kinds.insert("wall");
    if (!Below<lancer::MirrorScript>(level).empty()) kinds.insert("mirror");
    if (!Below<lancer::SheildScript>(level).empty()) kinds.insert("shield");
    for (auto* portal : Below<lancer::PortalScript>(level)) {
        kinds.insert("portal");
        const auto turn = portal->transform().rotation() * glm::inverse(portal->ConnectedPortal->transform().rotation());
        if (std::abs(turn.w) < 0.999f) kinds.insert("turned portal");
    }
    if (!Below<lancer::Breakables>(level).empty()) kinds.insert("breakable");
    if (Below<lancer::ExitSafeArea>(level).size() > 4) kinds.insert("exit zone");
    if (!Below<lancer::FireAttacher>(level).empty()) kinds.insert("fire");
    if (!Below<lancer::ElectricAttacher>(level).empty()) kinds.insert("electric");
    if (!Below<lancer::AutoTargetAttacher>(level).empty()) kinds.insert("auto-target");
    for (auto* m : Below<lancer::PlayerMultiplyer>(level)) {
        static const char* names[] = {"multiplier 3x", "multiplier 5x", "multiplier 10x"};
        kinds.insert(names[static_cast<int>(m->PlayerMultiplyerTypeIs)]);
    }
    return kinds;
}

TEST_F(ShippedLevels, NewThingsComeOneOrTwoAtATimeThenTogether) {
    const std::set<std::string> everything = {
        "standing enemy", "wall", "patrol", "patrol with teleport", "mirror", "shield", "portal", "turned portal",
        "breakable", "exit zone", "carried prop", "fire", "electric", "auto-target",
        "multiplier 3x", "multiplier 5x", "multiplier 10x"};
    std::set<std::string> seen;
    std::vector<std::set<std::string>> perLevel;
    for (const auto& path : LevelPaths()) {
        SCOPED_TRACE(path);
        const auto kinds = Kinds(Build(path));
        std::vector<std::string> fresh;
        std::set_difference(kinds.begin(), kinds.end(), seen.begin(), seen.end(), std::back_inserter(fresh));
        EXPECT_LE(fresh.size(), 2u) << "new at once: " << testing::PrintToString(fresh);
        seen.insert(kinds.begin(), kinds.end());
        perLevel.push_back(kinds);
    }
    EXPECT_EQ(seen, everything);
    ASSERT_GE(perLevel.size(), 3u);
    for (std::size_t i = perLevel.size() - 3; i < perLevel.size(); ++i)
        EXPECT_GE(perLevel[i].size(), 4u) << "level " << i + 1 << " should combine what came before";
}

}  // namespace
