// An enemy on the real host and physics: the single death with its effect, sound and skin per
// hit kind, the ragdoll, the carried props, the hooking pull onto a holder, the report to the
// game area, the patrols of both kinds, and the explosive push.

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "feedback/AudioData.h"
#include "game/GameAreaHandler.h"
#include "game/GameManager.h"
#include "host/audio/AudioSource.h"
#include "host/core/Object.h"
#include "host/core/Time.h"
#include "host/core/Transform.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/CapsuleCollider.h"
#include "host/physics/Collider.h"
#include "host/physics/Rigidbody.h"
#include "host/render/Animator.h"
#include "host/render/MeshRenderer.h"
#include "host/render/ParticleSystem.h"
#include "level/EnemyBaseController.h"
#include "level/EnemyBodyPart.h"
#include "level/EnemyHandler.h"
#include "level/EnemyProp.h"
#include "level/RigidbodyAddExplosiveForce.h"
#include "host/prefs/PlayerPrefs.h"
#include "host/prefs/PrefsStore.h"
#include "tests/analytics/RecordingClients.h"
#include "tests/core/CoreTestSupport.h"
#include "tests/prefs/TempDir.h"

namespace {

using lancer::EnemyBaseController;
using lancer::EnemyBodyPart;
using lancer::EnemyHitEffect;

// One enemy: a controller on the root, the body with head, spine and a loose arm joined to the
// spine, a hit effect and two death sounds per kind, a skin, a carried prop (dropped) and a
// second prop record without a template. `extra` adds controller fields (move points, ...).
std::string EnemyScene(const std::string& extra = "", bool withArea = true) {
    // `extra` is spliced in behind the controller's last field, so it must start with a comma.
    // Without `withArea` just the controller's reference is left out; the GameArea object stays in
    // the scene, which keeps Score() usable in that case too. The patrol points A, B and C form a
    // 3-4-5 triangle, so path lengths come out as whole numbers.
    return R"({"objects": [
  {"name": "GameArea", "components": [
     {"type": "GameAreaHandler", "gameManager": {"ref": "GameArea", "component": "GameManager"}},
     {"type": "GameManager", "GoalScore": 99, "CurrentScore": 0}]},
  {"name": "Holder", "position": [5, 0, 0]},
  {"name": "A", "position": [0, 0, 0]}, {"name": "B", "position": [3, 0, 0]}, {"name": "C", "position": [3, 4, 0]},
  {"name": "Enemy", "components": [{"type": "EnemyBaseController",
      "enemyHandler": {"ref": "Enemy/Body", "component": "EnemyHandler"},
      "NormalHitEffect": {"ref": "Enemy/FxNormal", "component": "ParticleSystem"},
      "FireHitEffect": {"ref": "Enemy/FxFire", "component": "ParticleSystem"},
      "ElectricHitEffect": {"ref": "Enemy/FxElectric", "component": "ParticleSystem"},
      "AutoTargetHitPoint": {"ref": "Enemy/Body/Marker"},
      "BodyPartToUseForAutoTargetKill": {"ref": "Enemy/Body/Spine", "component": "EnemyBodyPart"},
      "OnIdleSound": {"ref": "Enemy/Idle", "component": "AudioSource"},
      "OnDeathSound": {"ref": "Enemy/Death", "component": "AudioSource"},
      "OnDeathSoundsNormal": [{"asset": "sd/Normal1"}, {"asset": "sd/Normal2"}],
      "OnDeathSoundsFire": [{"asset": "sd/Fire"}],
      "OnDeathSoundsElectric": [{"asset": "sd/Electric"}])" +
           (withArea ? std::string(R"(, "gameAreaHandler": {"ref": "GameArea", "component": "GameAreaHandler"})") : "") +
           extra + R"(}],
   "children": [
     {"name": "FxNormal", "components": [{"type": "ParticleSystem", "playOnAwake": false, "loop": false}]},
     {"name": "FxFire", "components": [{"type": "ParticleSystem", "playOnAwake": false, "loop": false}]},
     {"name": "FxElectric", "components": [{"type": "ParticleSystem", "playOnAwake": false, "loop": false}]},
     {"name": "Idle", "components": [{"type": "AudioSource", "loop": true, "playOnAwake": true, "clip": {"asset": "sounds/Tone"}}]},
     {"name": "Death", "components": [{"type": "AudioSource", "playOnAwake": false}]},
     {"name": "Body", "components": [
        {"type": "EnemyHandler", "EnemyAnimator": {"ref": "Enemy/Body", "component": "Animator"},
         "MainCollider": {"ref": "Enemy/Body", "component": "CapsuleCollider"},
         "BodyParts": [{"ref": "Enemy/Body/Head", "component": "EnemyBodyPart"},
                       {"ref": "Enemy/Body/Spine", "component": "EnemyBodyPart"},
                       {"ref": "Enemy/Body/Arm", "component": "EnemyBodyPart"}],
         "enemyMaterialDetails": [{"MainSkin": {"ref": "Enemy/Body/Spine", "component": "MeshRenderer"},
             "OnNormalDeathEffect": [{"asset": "mat/Normal"}], "OnFireEffect": [{"asset": "mat/Fire"}],
             "OnElectricEffect": [{"asset": "mat/Electric"}]}],
         "PropsBodyParts": [
             {"BodyPart": {"ref": "Enemy/Body/Head", "component": "Transform"}, "PropToSpawnPrefab": {"template": "props/Hat"}, "CanDropProp": true},
             {"BodyPart": {"ref": "Enemy/Body/Spine", "component": "Transform"}, "CanDropProp": true}]},
        {"type": "Animator"},
        {"type": "CapsuleCollider", "Radius": 0.6, "Height": 2.4, "Direction": 1}],
      "children": [
        {"name": "Marker", "active": false, "position": [0, 0.5, 0]},
        {"name": "Head", "position": [0, 1.5, 0], "components": [
           {"type": "EnemyBodyPart", "enemyBodyPartIs": "Head"},
           {"type": "SphereCollider", "Radius": 0.4}, {"type": "Rigidbody", "IsKinematic": true}]},
        {"name": "Spine", "position": [0, 0.3, 0], "components": [
           {"type": "EnemyBodyPart", "enemyBodyPartIs": "Spine"},
           {"type": "CapsuleCollider", "Radius": 0.4, "Height": 1.6, "Direction": 1},
           {"type": "Rigidbody", "IsKinematic": true, "Mass": 3},
           {"type": "MeshRenderer", "mesh": "Capsule", "materials": [{"asset": "mat/Alive"}]}]},
        {"name": "Arm", "position": [0.8, 0.6, 0], "components": [
           {"type": "EnemyBodyPart"},
           {"type": "CapsuleCollider", "Radius": 0.15, "Height": 0.9, "Direction": 1},
           {"type": "Rigidbody", "IsKinematic": true},
           {"type": "CharacterJoint", "ConnectedBody": {"ref": "Enemy/Body/Spine", "component": "Rigidbody"},
            "Anchor": [0, 0.4, 0]}]}]}]}
]})";
}

// Fixture for the enemy tests. Its constructor prepares stored settings and asset files, Play()
// starts a host on one scene, and the helpers look objects up by path or read back what was traced
// and sent. A test may call Play() again after resetting hostPtr; the files and the bound settings
// stay.
class Enemy : public coretest::HostTest {
protected:
    Enemy() {
        // The game area reads the stored level number for its events.
        prefs = host::PrefsStore::Open(data.Path(), nullptr);
        // The binding is made once per test and not once per host, so it has to hold for each host
        // that a looping test starts.
        host::PlayerPrefs::Bind(&prefs->App());
        // The clip lasts 0.3 seconds, so it has ended by itself well within the 60 frames that the
        // single-death test waits.
        dir.Write("sounds/Tone.json", R"({"type": "AudioClip", "recipe": {"wave": "sine", "freq": 440, "seconds": 0.3}})");
        // Each sound record has a volume of its own: 0.5 and 0.6 for normal, 0.7 for fire, 0.9 for
        // electric. The tests read the volume of the death source to tell which record was played,
        // so these values must stay distinct.
        dir.Write("sd/Normal1.json", R"({"type": "AudioSoundDataScriptable", "clip": {"asset": "sounds/Tone"}, "vloume": 0.5, "pitch": 1.1})");
        dir.Write("sd/Normal2.json", R"({"type": "AudioSoundDataScriptable", "clip": {"asset": "sounds/Tone"}, "vloume": 0.6, "pitch": 1.2})");
        dir.Write("sd/Fire.json", R"({"type": "AudioSoundDataScriptable", "clip": {"asset": "sounds/Tone"}, "vloume": 0.7, "pitch": 0.8})");
        dir.Write("sd/Electric.json", R"({"type": "AudioSoundDataScriptable", "clip": {"asset": "sounds/Tone"}, "vloume": 0.9, "pitch": 1.5})");
        // The material's name equals its file name, which lets a test recognise the skin by name
        // after the swap.
        for (const char* m : {"Alive", "Normal", "Fire", "Electric"}) {
            dir.Write(std::string("mat/") + m + ".json", std::string(R"({"type": "Material", "name": ")") + m + "\"}");
        }
        // The hat's collider starts disabled, so finding it enabled later proves that the drop
        // switched it on.
        dir.Write("props/Hat.json", R"({"name": "Hat", "position": [0, 0.5, 0], "components": [
            {"type": "EnemyProp", "myCollider": {"ref": "", "component": "BoxCollider"}},
            {"type": "BoxCollider", "enabled": false}]})");
    }
    // The host goes first, while the settings are still bound and open, so no scene object
    // outlives them. After this body the members are destroyed in reverse order: the store closes
    // before its temporary folder is removed.
    ~Enemy() override {
        hostPtr.reset();
        host::PlayerPrefs::Unbind(&prefs->App());
    }
    // Loads the scene as the single entry, index 0, and runs one frame. That frame matters: by its
    // end the carried prop has been made and a patrolling enemy has chosen its first point, and
    // tests check both right after this call.
    void Play(const std::string& scene) {
        Start({{"Main", scene}});
        H().LoadSceneNow(0);
        Frames(1);
    }
    EnemyBaseController& Controller() { return Get<EnemyBaseController>("Enemy"); }
    // The path holds just while the limb hangs under the body. An impaled limb moves to the
    // holder, so take the reference before the kill and keep it.
    EnemyBodyPart& Part(const char* name) { return Get<EnemyBodyPart>(std::string("Enemy/Body/") + name); }
    host::Rigidbody& Body(const char* name) { return Get<host::Rigidbody>(std::string("Enemy/Body/") + name); }
    // Asks for the base type, so one helper serves the head's sphere as well as the capsules of
    // spine and arm. The result is dereferenced unchecked: the named object must have a collider.
    host::Collider& Collider(const char* name) { return *Find(std::string("Enemy/Body/") + name).GetComponent<host::Collider>(); }
    // Kill records from the "game" trace, in the order they were written. They pile up until
    // trace.ClearRecords(), even when the host is replaced.
    std::vector<nlohmann::json> Kills() {
        std::vector<nlohmann::json> out;
        for (auto& r : trace.Records("game")) {
            if (r["op"] == "kill") out.push_back(r);
        }
        return out;
    }
    // Reads the GameArea object directly and not through the enemy, so it also works for an enemy
    // that has no area to report to.
    int Score() { return Get<lancer::GameManager>("GameArea").GetCurrentScore(); }
    host::Transform& Holder() { return Find("Holder").transform(); }

    // The "Enemy Killed" actions the game area sent.
    int KillActions() {
        int n = 0;
        for (const auto& c : clients.Calls()) {
            // Counts one client's calls, so an action that is passed to several clients is not
            // counted several times. The payload is a string holding JSON and is searched as plain
            // text.
            if (c.Client == "appmetrica" && c.Args["json"].get<std::string>().find("Enemy Killed") != std::string::npos) ++n;
        }
        return n;
    }

    // Declared before the store that is opened on its path, and therefore destroyed after it.
    TempDir data;
    std::unique_ptr<host::PrefsStore> prefs;
    RecordingClients clients;
};

// One way of dying and what must be seen of it.
struct KindCase {
    EnemyHitEffect kind;
    const char* effect;  // the particle object that plays
    // Normal has two sounds and either may be picked, so the test accepts any volume in this list.
    std::vector<float> volumes;  // the volumes of that kind's sounds
    const char* skin;
};

// Kills a fresh enemy once per kind and checks that the chosen effect, sound and skin belong to
// that kind, and that the trace holds one matching record.
TEST_F(Enemy, EachKindPlaysItsOwnParticlesSoundAndSkin) {
    const std::vector<KindCase> cases = {
        {EnemyHitEffect::Normal, "FxNormal", {0.5f, 0.6f}, "Normal"},
        {EnemyHitEffect::Fire, "FxFire", {0.7f}, "Fire"},
        {EnemyHitEffect::Electric, "FxElectric", {0.9f}, "Electric"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.effect);
        // Each round needs a living enemy, so the old host is dropped before the next starts. The
        // trace survives that and is cleared separately; otherwise the second round would count
        // two kills.
        hostPtr.reset();
        trace.ClearRecords();
        Play(EnemyScene());
        // A point where no object of the scene stands, so the effect can be there just because it
        // was moved.
        const host::Vector3 hit{0.2f, 1.4f, -0.3f};
        // A null holder means a kill at a distance: the limb is hit but not pulled anywhere.
        ASSERT_TRUE(Part("Spine").DetectEnemyToKill(hit, nullptr, c.kind));
        for (const char* fx : {"FxNormal", "FxFire", "FxElectric"}) {
            auto& particles = Get<host::ParticleSystem>(std::string("Enemy/") + fx);
            EXPECT_EQ(particles.isPlaying(), std::string(fx) == c.effect) << fx;
        }
        auto& played = Find(std::string("Enemy/") + c.effect).transform();
        EXPECT_NEAR(glm::length(played.position() - hit), 0, 1e-5f);
        auto& death = Get<host::AudioSource>("Enemy/Death");
        EXPECT_TRUE(death.isPlaying());
        // Membership test with a small tolerance: for Normal the volume has to be 0.5 or 0.6, for
        // Fire 0.7.
        EXPECT_NE(std::find_if(c.volumes.begin(), c.volumes.end(), [&](float v) { return std::abs(v - death.volume) < 1e-6f; }),
                  c.volumes.end())
            << death.volume;
        // This source loops and plays from the start, so it would still be heard if the death had
        // not stopped it.
        auto& idle = Get<host::AudioSource>("Enemy/Idle");
        EXPECT_FALSE(idle.isPlaying());
        EXPECT_FALSE(idle.enabled());
        auto& skin = Get<host::MeshRenderer>("Enemy/Body/Spine");
        // The count is asserted first because the next line indexes the list.
        ASSERT_EQ(skin.sharedMaterials().size(), 1u);
        EXPECT_EQ(skin.sharedMaterials()[0]->name, c.skin);
        auto kills = Kills();
        ASSERT_EQ(kills.size(), 1u);
        EXPECT_EQ(kills[0]["op"], "kill");
        EXPECT_EQ(kills[0]["enemy"], "Enemy");
        EXPECT_EQ(kills[0]["bodyPart"], "Spine");
        // The trace writes the kind as text. The enum value is used as an index into the name
        // list, so this relies on the values running from 0 in the order of the names.
        EXPECT_EQ(kills[0]["effect"], host::EnumNames<EnemyHitEffect>::Get()->at(static_cast<std::size_t>(c.kind)));
    }
}

// A dead enemy refuses further hits through either entry, the limb or the auto target, and nothing
// of the first death is repeated or altered.
TEST_F(Enemy, DiesOnceAndIsCountedOnce) {
    Play(EnemyScene());
    const int before = Score();
    ASSERT_TRUE(Part("Head").DetectEnemyToKill({0, 1.5f, 0}, nullptr, EnemyHitEffect::Normal));
    EXPECT_TRUE(Controller().CheckIsDead());
    EXPECT_EQ(Score(), before + 1);
    EXPECT_EQ(KillActions(), 1);
    // One second at 60 frames per second. Once effect and sound are silent, anything heard or seen
    // playing afterwards could come just from a second death.
    Frames(60);  // the effect and the sound run out
    auto& fire = Get<host::ParticleSystem>("Enemy/FxFire");
    auto& death = Get<host::AudioSource>("Enemy/Death");
    // Remembered because a second death by fire or electricity would set 0.7 or 0.9 here, while a
    // normal one leaves 0.5 or 0.6.
    const float volume = death.volume;
    // Another limb, another kind, a holder: nothing happens any more.
    EXPECT_FALSE(Part("Arm").DetectEnemyToKill({0, 0, 0}, &Holder(), EnemyHitEffect::Fire));
    // The other way in, through the controller, must refuse as well.
    EXPECT_FALSE(Controller().KillEnemyOnAutoTarget({0, 0, 0}, &Holder(), EnemyHitEffect::Electric));
    EXPECT_EQ(Score(), before + 1);
    EXPECT_EQ(KillActions(), 1);
    EXPECT_FALSE(fire.isPlaying());
    EXPECT_FALSE(death.isPlaying());
    EXPECT_EQ(death.volume, volume);
    // The refused hit named a holder, so the arm would hang on it now if the pull had started
    // before the check for death.
    EXPECT_EQ(Find("Enemy/Body/Arm").transform().parent(), &Find("Enemy/Body").transform());
    EXPECT_FALSE(Part("Arm").HooingLerp);
    EXPECT_EQ(Kills().size(), 1u);
}

// The report to the game area is optional: without the reference the enemy dies and plays its
// effect as usual, but neither score nor analytics change.
TEST_F(Enemy, WithoutAGameAreaDiesButIsNotCounted) {
    Play(EnemyScene("", false));
    const int before = Score();
    EXPECT_TRUE(Part("Spine").DetectEnemyToKill({0, 0, 0}, nullptr, EnemyHitEffect::Fire));
    EXPECT_TRUE(Controller().IsDead);
    EXPECT_TRUE(Get<host::ParticleSystem>("Enemy/FxFire").isPlaying());
    EXPECT_EQ(Score(), before);
    EXPECT_EQ(KillActions(), 0);
}

TEST_F(Enemy, AKindWithoutDeathSoundsIsSilentButStillCounted) {
    // The added field repeats a key that the scene already has, and the later value replaces the
    // earlier one. The assertion below makes sure of that, since the test would prove nothing with
    // the fire sound still listed.
    Play(EnemyScene(R"(, "OnDeathSoundsFire": [])"));
    ASSERT_TRUE(Controller().OnDeathSoundsFire.empty());
    const int before = Score();
    EXPECT_TRUE(Part("Spine").DetectEnemyToKill({0, 0, 0}, nullptr, EnemyHitEffect::Fire));
    EXPECT_FALSE(Get<host::AudioSource>("Enemy/Death").isPlaying());
    // An empty sound list ends just the sound; the kill still goes on to the report and adds its
    // point.
    EXPECT_EQ(Score(), before + 1);
}

// Without a holder the whole body becomes a ragdoll that can hit things: limbs turn from kinematic
// to simulated and keep their colliders. Compare the impaled case below, where the colliders go
// off.
TEST_F(Enemy, AKillAtADistanceCollapsesTheWholeBodyWithCollidersOn) {
    Play(EnemyScene());
    const float armY = Find("Enemy/Body/Arm").transform().position().y;
    ASSERT_TRUE(Part("Spine").DetectEnemyToKill({0, 0, 0}, nullptr, EnemyHitEffect::Fire));
    for (const char* limb : {"Head", "Spine", "Arm"}) {
        EXPECT_FALSE(Body(limb).isKinematic()) << limb;
        EXPECT_EQ(Body(limb).interpolation(), host::RigidbodyInterpolation::Interpolate) << limb;
        EXPECT_TRUE(Collider(limb).enabled()) << limb;
    }
    // The standing enemy's capsule, animator and handler are switched off, so that neither a pose
    // nor the outer collider works against the falling limbs.
    EXPECT_FALSE(Get<host::CapsuleCollider>("Enemy/Body").enabled());
    EXPECT_FALSE(Get<host::Animator>("Enemy/Body").enabled());
    EXPECT_FALSE(Get<lancer::EnemyHandler>("Enemy/Body").enabled());
    Frames(30);
    // Half a second of free fall is a little over one unit at ordinary gravity, and there is no
    // floor in the scene. Asking for 0.5 leaves room for the joint that ties the arm to the spine.
    EXPECT_LT(Find("Enemy/Body/Arm").transform().position().y, armY - 0.5f);
}

// With a holder the hit limb becomes its child and is moved there by code, while the other limbs
// are simulated. Colliders are off on all three limbs.
TEST_F(Enemy, AnImpaledLimbIsPulledOntoTheHolderWhileTheOthersDangle) {
    Play(EnemyScene());
    // Taken before the kill, because the head then leaves the body and its old path no longer
    // finds it.
    auto& headPart = Part("Head");
    auto& head = headPart.transform();
    auto& headBody = Body("Head");
    auto& headCollider = Collider("Head");
    ASSERT_TRUE(headPart.DetectEnemyToKill({0, 1.5f, 0}, &Holder(), EnemyHitEffect::Normal));
    EXPECT_EQ(head.parent(), &Holder());
    EXPECT_NEAR(glm::length(head.position() - host::Vector3{0, 1.5f, 0}), 0, 1e-4f);  // world placement kept
    EXPECT_TRUE(headPart.HooingLerp);
    // The head stays kinematic so that physics does not pull against the movement towards the
    // holder; spine and arm below are released.
    EXPECT_TRUE(headBody.isKinematic());
    EXPECT_FALSE(headCollider.enabled());
    EXPECT_FALSE(Body("Spine").isKinematic());
    EXPECT_FALSE(Body("Arm").isKinematic());
    for (const char* limb : {"Spine", "Arm"}) EXPECT_FALSE(Collider(limb).enabled()) << limb;

    // One frame at 60 per second covers a third of the way.
    const float start = glm::length(head.localPosition());
    Frames(1);
    // The head starts at (-5, 1.5, 0) relative to the holder, about 5.22 units away. One step of
    // 20/60 leaves two thirds of that, about 3.48.
    EXPECT_NEAR(glm::length(head.localPosition()), start * (1 - 20.0f / 60), 1e-3f);
    Frames(30);
    EXPECT_FALSE(headPart.HooingLerp);
    // Exact equality is intended. Shrinking by a third for 31 frames would still leave about
    // 0.00002 units, so the pull must finish by setting the position to zero and clearing its
    // flag.
    EXPECT_EQ(head.localPosition(), host::Vector3(0, 0, 0));
    // Nothing can kill it again, even through a limb that was not hit.
    EXPECT_FALSE(Part("Spine").DetectEnemyToKill({0, 0, 0}, &Holder(), EnemyHitEffect::Normal));
}

// The prop is made at the start from its template and hangs on its limb. The death unparents it in
// place, moves it to another layer and enables its collider.
TEST_F(Enemy, CarriedPropsAreDroppedFreeAndUnseenByRays) {
    Play(EnemyScene());
    auto& handler = Get<lancer::EnemyHandler>("Enemy/Body");
    ASSERT_NE(handler.PropsBodyParts[0].SpawnedProp.Get(), nullptr);
    EXPECT_EQ(handler.PropsBodyParts[1].SpawnedProp.Get(), nullptr);  // no template, nothing made
    auto& hat = handler.PropsBodyParts[0].SpawnedProp->gameObject();
    EXPECT_EQ(hat.transform().parent(), &Find("Enemy/Body/Head").transform());
    // The field still names the hat although a second record follows, because a record without a
    // template makes no prop.
    EXPECT_EQ(handler.TempSpawnedProp.Get(), &hat);
    auto& hatCollider = *hat.GetComponent<host::BoxCollider>();
    EXPECT_FALSE(hatCollider.enabled());
    // No frame runs between this reading and the check after the kill, so falling cannot account
    // for a difference.
    const host::Vector3 where = hat.transform().position();

    ASSERT_TRUE(Part("Spine").DetectEnemyToKill({0, 0, 0}, nullptr, EnemyHitEffect::Electric));
    EXPECT_EQ(hat.transform().parent(), nullptr);
    EXPECT_NEAR(glm::length(hat.transform().position() - where), 0, 1e-4f);
    // This layer is what hides the dropped hat from rays; its collider is on all the same, so it
    // can still hit things.
    EXPECT_EQ(hat.layer(), 2);
    EXPECT_TRUE(hatCollider.enabled());
}

// The marker starts hidden, appears on request, serves as the aiming point and is hidden again by
// the death.
TEST_F(Enemy, AutoTargetMarkerShowsAndHidesAtDeath) {
    Play(EnemyScene());
    auto& marker = Find("Enemy/Body/Marker");
    EXPECT_FALSE(marker.activeSelf());
    Controller().ShowAutoTarget();
    EXPECT_TRUE(marker.activeSelf());
    EXPECT_EQ(Controller().GetAutoTargetPoint(), &marker.transform());
    // This call names no limb. The controller passes the hit to the one set in
    // BodyPartToUseForAutoTargetKill, which is why the record below says Spine.
    EXPECT_TRUE(Controller().KillEnemyOnAutoTarget({0, 0.5f, 0}, &Holder(), EnemyHitEffect::Normal));
    EXPECT_FALSE(marker.activeSelf());
    ASSERT_EQ(Kills().size(), 1u);
    EXPECT_EQ(Kills()[0]["bodyPart"], "Spine");
}

// Patrols, at 1 unit per second, from A (0,0,0) with points A, B (3,0,0) and C (3,4,0). A tight
// arrival distance keeps the corners sharp so positions can be told exactly; `startIndex` is
// the point headed for after the first frame (a ping-pong enemy starting on A is already there).
struct PatrolCase {
    const char* name;
    std::string fields;
    // -1 means that no patrol runs: with fewer than two points the index is left alone and the
    // enemy stays put.
    int startIndex;
    // Times must ascend, since the test steps on from one entry to the next without starting
    // again.
    std::vector<std::pair<double, host::Vector3>> at;  // game seconds after start, expected position
};

TEST_F(Enemy, PatrolsFollowTheirMoveType) {
    const std::string a = R"({"ref": "A"})", b = R"({"ref": "B"})", c = R"({"ref": "C"})";
    // The legs are 3, 4 and 5 units long. Ping-pong reaches B at 3 s, C at 7 s and A at 12 s, so
    // 9.5 s is the middle of the diagonal, (1.5, 2, 0), and 13 s is one unit past A. The
    // teleporting enemy is put back on A on reaching B at 3 s and does not walk to C: 4 s gives x
    // = 1 and 5.5 s gives x = 2.5.
    const std::vector<PatrolCase> cases = {
        {"no points", R"(, "MovePoints": [])", -1, {{1.0, {0, 0, 0}}}},
        {"one point", R"(, "MovePoints": [)" + b + "]", -1, {{1.0, {0, 0, 0}}}},
        // Walks to A (already there), then B, C, back to A through the diagonal, then B again.
        {"ping-pong", R"(, "MovePointCheckDistance": 0.001, "MoveTypeIs": "PingPong", "MovePoints": [)" + a + "," + b + "," + c + "]", 1,
         {{2.0, {2, 0, 0}}, {5.0, {3, 2, 0}}, {9.5, {1.5, 2, 0}}, {13.0, {1, 0, 0}}}},
        {"teleport", R"(, "MovePointCheckDistance": 0.001, "MoveTypeIs": "TeleportToStartAtEnd", "MovePoints": [)" + a + "," + b + "," + c + "]", 1,
         {{2.0, {2, 0, 0}}, {4.0, {1, 0, 0}}, {5.5, {2.5, 0, 0}}}},
    };
    for (const auto& pc : cases) {
        SCOPED_TRACE(pc.name);
        hostPtr.reset();
        Play(EnemyScene(pc.fields));
        EXPECT_EQ(Controller().MovePointIndex, pc.startIndex);
        auto& body = Find("Enemy/Body").transform();
        double t = 0;
        for (const auto& [when, expected] : pc.at) {
            // The small margin keeps rounding in the summed steps from adding one step too many. A
            // step moves the enemy 0.01 units; the tolerance of 0.03 also covers the frame that
            // Play() ran, which is not part of `t`.
            for (; t < when - 1e-9; t += 0.01) H().Step(0.01);
            EXPECT_NEAR(glm::length(body.position() - expected), 0, 0.03f) << "at " << when;
        }
        if (pc.startIndex >= 0) {
            EXPECT_GE(Controller().CurrentDistanceFromMovePoint, 0);
        }
    }
}

TEST_F(Enemy, PatrolUsesGameTimeAndStopsAtDeath) {
    const std::string points = R"(, "MovePoints": [{"ref": "A"}, {"ref": "B"}])";
    Play(EnemyScene(points));
    auto& body = Find("Enemy/Body").transform();
    // At half speed, 100 steps of 0.01 s make 0.5 s of game time, hence x = 0.5. A patrol running
    // on unscaled time would be at 1.
    host::Time::SetTimeScale(0.5f);
    for (int i = 0; i < 100; ++i) H().Step(0.01);
    EXPECT_NEAR(body.position().x, 0.5f, 0.03f);
    ASSERT_TRUE(Part("Spine").DetectEnemyToKill({0, 0, 0}, &Holder(), EnemyHitEffect::Normal));
    const float x = body.position().x;
    // Back to full speed, so a patrol that survived the death would move about a whole unit during
    // the next 100 steps.
    host::Time::SetTimeScale(1);
    for (int i = 0; i < 100; ++i) H().Step(0.01);
    EXPECT_EQ(body.position().x, x);
}

// The crate is kinematic and without gravity, so it can move just because the push first released
// it. It stands at x = 2 from the centre, which makes +x the way out.
TEST_F(Enemy, ExplosiveForceReleasesAndPushesAwayFromTheCentre) {
    Play(R"({"objects": [
      {"name": "Centre", "position": [0, 0, 0]},
      {"name": "Crate", "position": [2, 0, 0], "components": [
         {"type": "BoxCollider"}, {"type": "Rigidbody", "IsKinematic": true, "UseGravity": false},
         {"type": "RigidbodyAddExplosiveForce"}]}]})");
    auto& push = Get<lancer::RigidbodyAddExplosiveForce>("Crate");
    // The scene sets no fields on this component, so these four checks pin its defaults.
    EXPECT_EQ(push.ExplosionForce, 10);
    EXPECT_EQ(push.ExplosionRadius, 20);
    EXPECT_FLOAT_EQ(push.ExplosionUpwards, 0.25f);
    EXPECT_EQ(push.ExplosionForceMode, host::ForceMode::Impulse);
    push.AddExplosiveForceOnTransformPos(&Find("Centre").transform());
    auto& body = Get<host::Rigidbody>("Crate");
    EXPECT_FALSE(body.isKinematic());
    // The push shows as movement after the physics has stepped, so velocity and position are read
    // two frames later.
    Frames(2);
    EXPECT_GT(body.velocity().x, 0.1f);
    EXPECT_GT(Find("Crate").transform().position().x, 2.0f);
}

}  // namespace

namespace {

// The first level's enemy as shipped: every reference resolves, and an impaling kill leaves the
// hit limb on the holder and the rest of the jointed body falling.
class ShippedEnemy : public Enemy {
protected:
    // Runs after the base constructor, adding the game's own content beside the small test assets.
    // The copied folders have other names than those written there; a recursive copy without an
    // overwrite option throws on a file that already exists.
    ShippedEnemy() {
        // Without the variable the content folder is looked for in the current directory. If it is
        // not found there, the copy throws and the test fails before its body runs.
        const char* source = std::getenv("LANCER_SOURCE_DIR");
        const std::filesystem::path content = std::filesystem::path(source ? source : ".") / "content";
        for (const char* folder : {"data", "levels", "templates"}) {
            std::filesystem::copy(content / folder, dir.Root() / folder, std::filesystem::copy_options::recursive);
        }
    }
};

TEST_F(ShippedEnemy, FirstLevelsEnemyIsAJointedRagdoll) {
    Play(R"({"objects": [{"name": "Holder", "position": [0, 0, 0]},
                         {"name": "Level", "instance": "levels/Level01"}]})");
    // References that fail to resolve are expected to show up in the log, so an empty list comes
    // before any look at the enemy.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
    auto& enemy = Find("Level/Enemies/E1");
    auto& handler = *enemy.GetComponent<lancer::EnemyHandler>();
    ASSERT_GE(handler.BodyParts.size(), 5u);
    lancer::EnemyBodyPart* head = nullptr;
    for (auto& part : handler.BodyParts) {
        ASSERT_NE(part.Get(), nullptr);
        ASSERT_NE(part->myRigidbody.Get(), nullptr) << part->gameObject().name;
        EXPECT_TRUE(part->myRigidbody->isKinematic()) << part->gameObject().name;
        // The head is found by its type and not by name, so limbs can be renamed in the level
        // without touching this test.
        if (part->enemyBodyPartIs == lancer::EnemyBodyPartType::Head) head = part.Get();
    }
    ASSERT_NE(head, nullptr);
    auto& controller = *enemy.GetComponent<EnemyBaseController>();
    for (const auto* sounds : {&controller.OnDeathSoundsNormal, &controller.OnDeathSoundsFire, &controller.OnDeathSoundsElectric}) {
        ASSERT_FALSE(sounds->empty());
        // Both the sound record and the clip inside it have to be there.
        for (const auto& s : *sounds) EXPECT_TRUE(s && s->clip);
    }

    ASSERT_TRUE(head->DetectEnemyToKill(head->transform().position(), &Holder(), EnemyHitEffect::Normal));
    EXPECT_TRUE(controller.OnDeathSound->isPlaying());
    EXPECT_TRUE(controller.NormalHitEffect->isPlaying());
    EXPECT_FALSE(handler.MainCollider->enabled());
    std::vector<std::pair<lancer::EnemyBodyPart*, float>> heights;
    for (auto& part : handler.BodyParts) {
        // Right after the hit the head is the one limb still kinematic, because the pull moves it.
        EXPECT_EQ(part->myRigidbody->isKinematic(), part.Get() == head) << part->gameObject().name;
        heights.emplace_back(part.Get(), part->transform().position().y);
    }
    Frames(30);
    EXPECT_EQ(head->transform().localPosition(), host::Vector3(0, 0, 0));
    for (auto& [part, y] : heights) {
        // The head is left out because it travels to the holder, which may lie above or below its
        // old place.
        if (part != head) {
            EXPECT_LT(part->transform().position().y, y) << part->gameObject().name;
        }
    }
}

}  // namespace
