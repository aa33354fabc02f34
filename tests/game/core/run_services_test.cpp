/*
 * Checks that services are stored per run and per interface type, and that the run shares
 * ownership of what it is given. Provide files an object under the interface named in the call,
 * and Find looks only there; without an argument it uses the current run.
 */
#include "game/core/rz_run_services.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/run.h"

namespace escape {
namespace {

struct IGreeter {
    virtual ~IGreeter() = default;
    virtual int Id() const = 0;
};
struct ICounter {
    virtual ~ICounter() = default;
    virtual int Count() = 0;
};
// One object behind two interfaces.
struct Both : IGreeter, ICounter {
    explicit Both(int id) : id(id) {}
    int id;
    int counted = 0;
    int Id() const override { return id; }
    int Count() override { return ++counted; }
};

TEST(RZRunServices, ARunFindsOnlyWhatItWasGiven) {
    auto first = std::make_shared<Both>(1);
    {
        RunContext run;
        EXPECT_EQ(RZRunServices::Find<IGreeter>(run), nullptr);
        RZRunServices::Provide<IGreeter>(run, first);
        ASSERT_EQ(RZRunServices::Find<IGreeter>(), first.get());
        EXPECT_EQ(RZRunServices::Find<ICounter>(run), nullptr) << "given as a greeter only";
    }
    {
        RunContext run;
        EXPECT_EQ(RZRunServices::Find<IGreeter>(run), nullptr) << "the earlier run's greeter leaked";
        RZRunServices::Provide<IGreeter>(run, std::make_shared<Both>(2));
        EXPECT_EQ(RZRunServices::Find<IGreeter>(run)->Id(), 2);
    }
    // Back to the local pointer alone: the run's share ended with its context.
    EXPECT_EQ(first.use_count(), 1) << "the run let go of what it was given";
    EXPECT_EQ(RZRunServices::Find<IGreeter>(), nullptr) << "no run, nothing";
}

TEST(RZRunServices, OneObjectBehindTwoInterfacesReplacedOrRemoved) {
    RunContext run;
    auto both = std::make_shared<Both>(1);
    RZRunServices::Provide<IGreeter>(run, both);
    RZRunServices::Provide<ICounter>(run, both);
    RZRunServices::Find<ICounter>(run)->Count();
    EXPECT_EQ(both->counted, 1);
    // The two bases sit at different places inside Both, so each lookup is compared with the
    // pointer converted to its own interface.
    EXPECT_EQ(RZRunServices::Find<IGreeter>(run), static_cast<IGreeter*>(both.get()));

    RZRunServices::Provide<IGreeter>(run, std::make_shared<Both>(7));
    EXPECT_EQ(RZRunServices::Find<IGreeter>(run)->Id(), 7);
    EXPECT_EQ(RZRunServices::Find<ICounter>(run), static_cast<ICounter*>(both.get())) << "the other interface keeps its own";
    // Providing null clears the entry, so Find answers as if nothing had been given.
    RZRunServices::Provide<IGreeter>(run, nullptr);
    EXPECT_EQ(RZRunServices::Find<IGreeter>(run), nullptr);
}

}  // namespace
}  // namespace escape
