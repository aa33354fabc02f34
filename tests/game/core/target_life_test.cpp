/*
 * Checks the handle that tells whether a schedule's target still exists. It watches objects
 * derived from Object, keeps their class name past destruction and treats other types as
 * unwatched, never as gone.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/core/rz_target_life.h"

using namespace escape;

namespace {

struct Watchable : Object {};
struct Plain {};

TEST(TargetLife, WatchesEngineObjectsOnly) {
    Plain plain;
    RZTargetLife unwatched = RZTargetLife::Of(&plain);
    EXPECT_FALSE(unwatched.Watched());
    EXPECT_FALSE(unwatched.Gone());
    EXPECT_EQ(unwatched.ClassName(), "");

    auto object = std::make_unique<Watchable>();
    const Object* asBase = object.get();
    // Seen through its base, it is still named by its own class.
    for (RZTargetLife life : {RZTargetLife::Of(object.get()), RZTargetLife::Of(asBase)}) {
        EXPECT_TRUE(life.Watched());
        EXPECT_FALSE(life.Gone());
        EXPECT_NE(life.ClassName().find("Watchable"), std::string::npos) << life.ClassName();
    }
    // A null pointer of a watchable type gives an unwatched handle.
    EXPECT_FALSE(RZTargetLife::Of(static_cast<const Watchable*>(nullptr)).Watched());
}

TEST(TargetLife, GoneAfterDestructionAndStillNamed) {
    auto object = std::make_unique<Watchable>();
    RZTargetLife life = RZTargetLife::Of(object.get());
    // Made while the object lives; both handles must learn of the destruction.
    RZTargetLife copy = life;
    object.reset();
    for (const RZTargetLife& l : {life, copy}) {
        EXPECT_TRUE(l.Gone());
        EXPECT_NE(l.ClassName().find("Watchable"), std::string::npos);
    }
    // Clears this handle alone; the copy still reports the object as gone.
    life.Reset();
    EXPECT_FALSE(life.Watched());
    EXPECT_FALSE(life.Gone());
    EXPECT_TRUE(copy.Gone());
}

TEST(TargetLife, DestructionsSinceTheLastLook) {
    uint64_t seen = 0;
    // The call also moves seen up to the current state, so asking again without a new destruction
    // answers false. Destructions are noted program-wide, not per object.
    RZTargetLife::AnyGoneSince(seen);  // catch up with this program's earlier destructions
    EXPECT_FALSE(RZTargetLife::AnyGoneSince(seen));
    auto object = std::make_unique<Watchable>();
    EXPECT_FALSE(RZTargetLife::AnyGoneSince(seen));  // creating one is no change
    object.reset();
    EXPECT_TRUE(RZTargetLife::AnyGoneSince(seen));
    EXPECT_FALSE(RZTargetLife::AnyGoneSince(seen));
}

}  // namespace
