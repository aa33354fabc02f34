/*
 * Covers 2D colliders at three levels: which colliders lie under a point, whether two shapes
 * overlap, and the enter, stay and exit calls that stepping a run sends to components. Positions,
 * rotations and scales come from each object's transform, so the tests place objects and leave the
 * collider sizes simple. Contacts are remembered from one step to the next, which makes the number
 * of steps between moves part of what the trigger tests check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/run.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/physics2d.h"

namespace escape {
namespace {

struct PointCase {
    const char* what;
    bool circle;
    Vec3 position;
    float rotation;
    Vec3 scale;
    Vec2 point;
    bool inside;
};

class PointQuery : public ::testing::TestWithParam<PointCase> {};

// The run holds a single collider, so one hit or none is the whole answer. The box is 2 by 1 and
// reaches 1 and 0.5 from its centre before scaling; the circle has radius 1.
TEST_P(PointQuery, FollowsTheTransform) {
    escape::RunContext run;
    const PointCase& c = GetParam();
    SceneObject* o = run.CreateObject("shape");
    o->GetTransform()->SetLocalPosition(c.position);
    o->GetTransform()->SetLocalRotation(c.rotation);
    o->GetTransform()->SetLocalScale(c.scale);
    if (c.circle) {
        o->AddComponent<CircleCollider2D>()->radius = 1;
    } else {
        o->AddComponent<BoxCollider2D>()->size = {2, 1};
    }
    auto hits = Physics2D::Current().OverlapPointAll(c.point);
    EXPECT_EQ(hits.size(), c.inside ? 1u : 0u) << c.what;
}

// Turning the box by 90 degrees swaps its reach, so (0, 0.9) is inside and (0.9, 0) is outside.
// Scaled by 3 it reaches 3 and 1.5. The point (0.8, 0.8) is about 1.13 from the circle's centre,
// beyond its radius. With scale (1, 2) the larger factor counts, so the radius is 2 and 1.9 is
// inside.
INSTANTIATE_TEST_SUITE_P(Shapes, PointQuery,
                         ::testing::Values(
                             PointCase{"box centre", false, {5, 5}, 0, {1, 1, 1}, {5, 5}, true},
                             PointCase{"box edge counts", false, {0, 0}, 0, {1, 1, 1}, {1, 0.5f}, true},
                             PointCase{"box beyond its height", false, {0, 0}, 0, {1, 1, 1}, {0, 0.6f}, false},
                             PointCase{"box turned 90 degrees", false, {0, 0}, 90, {1, 1, 1}, {0, 0.9f}, true},
                             PointCase{"turned box loses its width", false, {0, 0}, 90, {1, 1, 1}, {0.9f, 0}, false},
                             PointCase{"box scaled 3x", false, {0, 0}, 0, {3, 3, 1}, {2.9f, 1.4f}, true},
                             PointCase{"circle inside", true, {1, 1}, 0, {1, 1, 1}, {1.7f, 1}, true},
                             PointCase{"circle outside diagonal", true, {0, 0}, 0, {1, 1, 1}, {0.8f, 0.8f}, false},
                             PointCase{"circle scaled by the larger axis", true, {0, 0}, 0, {1, 2, 1}, {0, 1.9f}, true}));

TEST(Physics2DQuery, SkipsInactiveDisabledAndMaskedColliders) {
    escape::RunContext run;
    auto make = [&](const char* name) {
        SceneObject* o = run.CreateObject(name);
        o->AddComponent<BoxCollider2D>();
        return o;
    };
    make("live");
    make("inactive")->SetActive(false);
    make("disabled")->GetComponent<BoxCollider2D>()->SetEnabled(false);
    SceneObject* layered = make("layer5");
    layered->SetLayer(5);
    std::vector<std::string> names;
    // The mask has one bit per layer, and inverting 1 << 5 accepts every layer but the fifth. The
    // last check uses that bit alone and finds only the collider this one left out.
    for (Collider2D* c : Physics2D::Current().OverlapPointAll({0, 0}, ~(1 << 5))) names.push_back(c->Name());
    EXPECT_EQ(names, std::vector<std::string>{"live"});
    EXPECT_EQ(Physics2D::Current().OverlapPointAll({0, 0}, 1 << 5).size(), 1u);
}

struct OverlapCase {
    const char* what;
    bool aCircle, bCircle;
    Vec2 bPosition;
    float bRotation;
    bool overlap;
};

class ShapeOverlap : public ::testing::TestWithParam<OverlapCase> {};

// The first shape stays at the origin without rotation. Testing both argument orders matters
// because a box against a circle could be handled differently from a circle against a box.
TEST_P(ShapeOverlap, Pairs) {
    escape::RunContext run;
    const OverlapCase& c = GetParam();
    auto make = [&](bool circle, Vec2 p, float rot) -> Collider2D* {
        SceneObject* o = run.CreateObject("o");
        o->GetTransform()->SetLocalPosition(Vec3(p));
        o->GetTransform()->SetLocalRotation(rot);
        if (circle) return o->AddComponent<CircleCollider2D>();  // radius 0.5
        return o->AddComponent<BoxCollider2D>();                 // 1 x 1
    };
    Collider2D* a = make(c.aCircle, {0, 0}, 0);
    Collider2D* b = make(c.bCircle, c.bPosition, c.bRotation);
    EXPECT_EQ(CollidersOverlap(*a, *b), c.overlap) << c.what;
    EXPECT_EQ(CollidersOverlap(*b, *a), c.overlap) << c.what << " (swapped)";
}

// The diamond's corner reaches 0.707 from its centre, so at 1.2 it comes to 0.493, inside the
// box's edge at 0.5. At (1.1, 1.1) the bounding boxes overlap, yet along the diagonal the box ends
// at 0.707 and the diamond begins near 1.056. The circle at (0.9, 0.9) is about 0.566 from the
// box's corner, more than its radius of 0.5.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeOverlap,
    ::testing::Values(OverlapCase{"boxes touching", false, false, {1, 0}, 0, true},
                      OverlapCase{"boxes apart", false, false, {1.1f, 0}, 0, false},
                      OverlapCase{"diamond reaches in", false, false, {1.2f, 0}, 45, true},
                      OverlapCase{"diamond beside corner", false, false, {1.1f, 1.1f}, 45, false},
                      OverlapCase{"circles touching", true, true, {1, 0}, 0, true},
                      OverlapCase{"circles apart", true, true, {0.8f, 0.8f}, 0, false},
                      OverlapCase{"circle off box corner", false, true, {0.9f, 0.9f}, 0, false},
                      OverlapCase{"circle on box edge", false, true, {0.95f, 0}, 0, true}));

// Records the trigger calls an object receives.
class TriggerLog : public Component {
public:
    // Not owned, and it must be set before the first trigger call, since Add uses it without a
    // check.
    std::vector<std::string>* log = nullptr;
    void OnTriggerEnter2D(Component& other) override { Add("enter", other); }
    void OnTriggerStay2D(Component& other) override { Add("stay", other); }
    void OnTriggerExit2D(Component& other) override { Add("exit", other); }

private:
    void Add(const char* what, Component& other) {
        log->push_back(Name() + " " + what + " " + other.Name() + "/" + other.Tag());
    }
};

struct TriggerFixture : ::testing::Test {
    // Declared before run so that it is destroyed after it: the components in the run hold a
    // pointer to this list.
    std::vector<std::string> log;
    escape::RunContext run;
    SceneObject* Make(const char* name, bool trigger, Vec2 p) {
        SceneObject* o = run.CreateObject(name);
        o->SetTag(std::string("T") + name);
        o->GetTransform()->SetLocalPosition(Vec3(p));
        o->AddComponent<BoxCollider2D>()->isTrigger = trigger;
        o->AddComponent<TriggerLog>()->log = &log;
        return o;
    }
};

// The first step finds the objects apart. After the move to 0.5, one step enters and the next
// stays; after the move back to 5, one step exits and the last adds nothing. Both objects get each
// call although only item is a trigger.
TEST_F(TriggerFixture, EnterStayExitWithTheOtherObject) {
    SceneObject* item = Make("item", true, {5, 0});
    Make("door", false, {0, 0});
    run.Step();
    EXPECT_TRUE(log.empty());
    item->GetTransform()->SetLocalPosition({0.5f, 0, 0});
    run.Step();
    run.Step();
    item->GetTransform()->SetLocalPosition({5, 0, 0});
    run.Step();
    run.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"item enter door/Tdoor", "door enter item/Titem", "item stay door/Tdoor",
                                             "door stay item/Titem", "item exit door/Tdoor", "door exit item/Titem"}));
}

// The boxes overlap, being 0.2 apart and 1 wide, so the silence comes from neither being a
// trigger.
TEST_F(TriggerFixture, TwoSolidCollidersMakeNoContact) {
    Make("a", false, {0, 0});
    Make("b", false, {0.2f, 0});
    run.Step();
    EXPECT_TRUE(log.empty());
}

TEST_F(TriggerFixture, DestroyedColliderEndsTheContactOfTheOther) {
    Make("item", true, {0, 0});
    SceneObject* door = Make("door", false, {0.2f, 0});
    run.Step();
    // Drops the enter calls of the first step, leaving only what the destruction causes.
    log.clear();
    run.Objects().Destroy(door);
    run.Step();  // a collider whose destruction is requested no longer touches anything
    run.Step();
    // Only the survivor is told, and just once over the two steps.
    EXPECT_EQ(log, (std::vector<std::string>{"item exit door/Tdoor"}));
}

TEST_F(TriggerFixture, DestroyingTheOtherInsideEnterIsSafe) {
    Make("item", true, {0, 0});
    SceneObject* door = Make("door", false, {0.2f, 0});
    // Destroys the other object while the enter calls are still being sent, so the sender must
    // cope with a participant vanishing before its own turn. A local struct cannot reach the
    // fixture's run member, hence RunContext::Current().
    struct Killer : Component {
        void OnTriggerEnter2D(Component& other) override {
            RunContext::Current().Objects().DestroyImmediate(other.Owner());
        }
    };
    run.Find("item")->AddComponent<Killer>();
    (void)door;
    run.Step();
    // A second step makes the run deal with the remembered contact after one side of it is gone.
    run.Step();
    EXPECT_EQ(run.Find("door"), nullptr);
}

}  // namespace
}  // namespace escape
