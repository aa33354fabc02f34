// The search on small games written in the test: a room whose key can open
// the door or be lost in a bin, a trap that loses, and games that break the
// search's assumptions.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "app/solver/solve_report.h"
#include "app/solver/state_search.h"

namespace escape::solver {
namespace {

// A key on the floor, a door, a bin and a trap. Taking the key and using it on
// the door wins; putting it in the bin leaves a room that can never be left.
class KeyRoom : public SearchGame {
public:
    bool deterministic = true;
    int resets = 0;

    bool Reset(std::string&) override {
        ++resets;
        keyOnFloor_ = true, inBag_ = false, doorOpen_ = false, won_ = false, lost_ = false;
        entered_ = {"Door:Closed"};
        // A game that replays differently: after a few starts the door is open from the first.
        if (!deterministic && resets > 4) doorOpen_ = true;
        return true;
    }
    bool Apply(const std::string& a, std::string& why) override {
        if (a == "tap Key" && keyOnFloor_) {
            keyOnFloor_ = false, inBag_ = true;
        } else if (a == "drag-item 1 to Door" && inBag_) {
            inBag_ = false, doorOpen_ = true;
            entered_.push_back("Door:Open");
        } else if (a == "drag-item 1 to Bin" && inBag_) {
            inBag_ = false;
        } else if (a == "tap Door" && doorOpen_) {
            won_ = true;
        } else if (a == "tap Trap") {
            lost_ = true;
        } else if (a == "tap Wall") {
            // nothing happens
        } else {
            why = "not offered";
            return false;
        }
        return true;
    }
    std::vector<std::string> Actions() override {
        std::vector<std::string> out{"tap Wall", "tap Trap"};
        if (keyOnFloor_) out.push_back("tap Key");
        if (inBag_) {
            out.push_back("drag-item 1 to Bin");
            out.push_back("drag-item 1 to Door");
        }
        if (doorOpen_) out.push_back("tap Door");
        return out;
    }
    std::string State() override {
        return std::string(keyOnFloor_ ? "k" : "-") + (inBag_ ? "b" : "-") + (doorOpen_ ? "o" : "-") +
               (won_ ? "W" : "") + (lost_ ? "L" : "");
    }
    Outcome Result() override { return won_ ? Outcome::Won : lost_ ? Outcome::Lost : Outcome::Playing; }
    std::vector<std::string> TakeEnteredStates() override { return std::exchange(entered_, {}); }

private:
    bool keyOnFloor_ = true, inBag_ = false, doorOpen_ = false, won_ = false, lost_ = false;
    std::vector<std::string> entered_;
};

TEST(StateSearch, FindsTheShortestWinAndTheDeadEndWithItsPath) {
    KeyRoom room;
    SearchResult result = Search(room, {});
    ASSERT_TRUE(result.error.empty()) << result.error;
    EXPECT_TRUE(result.complete);
    auto win = result.ShortestWin();
    ASSERT_TRUE(win);
    EXPECT_EQ(*win, (std::vector<std::string>{"tap Key", "drag-item 1 to Door", "tap Door"}));

    std::vector<int> dead = result.DeadEnds();
    ASSERT_EQ(dead.size(), 1u);
    EXPECT_EQ(result.nodes[dead[0]].state, "---");
    EXPECT_EQ(result.PathTo(dead[0]), (std::vector<std::string>{"tap Key", "drag-item 1 to Bin"}));
    // The loss is a state the level shows, not a dead end.
    EXPECT_TRUE(std::any_of(result.nodes.begin(), result.nodes.end(),
                            [](const SearchNode& n) { return n.outcome == Outcome::Lost; }));
    EXPECT_EQ(result.enteredStates, (std::set<std::string>{"Door:Closed", "Door:Open"}));
}

TEST(StateSearch, StopsAtItsCapsAndSaysWhy) {
    struct Case {
        SearchLimits limits;
        std::string because;
        bool complete;
    } cases[] = {
        {{2, 60.0, 40}, "reached the cap of 2 states", false},
        {{2000, 60.0, 1}, "paths were cut at 1 actions", false},
        {{2000, 0.0, 40}, "reached the cap of 0 seconds", false},
    };
    for (const Case& c : cases) {
        KeyRoom room;
        SearchResult result = Search(room, c.limits);
        EXPECT_EQ(result.stoppedBecause, c.because);
        EXPECT_EQ(result.complete, c.complete) << c.because;
        EXPECT_FALSE(result.ShortestWin()) << c.because;
    }
}

TEST(StateSearch, ReportsAGameThatReplaysDifferently) {
    KeyRoom room;
    room.deterministic = false;
    SearchResult result = Search(room, {});
    EXPECT_NE(result.error.find("not deterministic"), std::string::npos) << result.error;
    EXPECT_FALSE(result.complete);
}

// A board that rests two moves after the start, whatever the moves: a tap
// on the wall shows nothing but moves the clock on, as every action does.
class Chalkboard : public SearchGame {
public:
    bool Reset(std::string&) override {
        clock_ = 0, sponge_ = true, wiped_ = false;
        return true;
    }
    bool Apply(const std::string& a, std::string&) override {
        ++clock_;
        if (a == "tap Sponge") sponge_ = false;
        if (a == "drag Sponge to Board") wiped_ = true;
        return true;
    }
    std::vector<std::string> Actions() override {
        if (sponge_) return {"tap Wall", "tap Sponge"};
        return {"tap Wall", "drag Sponge to Board"};
    }
    std::string State() override {
        if (wiped_) return "won";
        return std::string(clock_ >= 2 ? "rested" : "writing") + (sponge_ ? " sponge" : "");
    }
    Outcome Result() override { return wiped_ ? Outcome::Won : Outcome::Playing; }
    std::vector<std::string> TakeEnteredStates() override { return {}; }

private:
    int clock_ = 0;
    bool sponge_ = true, wiped_ = false;
};

TEST(StateSearch, TriesEveryActionFromItsNodesOwnState) {
    // Were the sponge taken after the wall's tap (the clock at one), the board
    // would already rest: a state its path from the start does not reach.
    Chalkboard board;
    SearchResult result = Search(board, {});
    ASSERT_TRUE(result.error.empty()) << result.error;
    EXPECT_TRUE(result.complete);
    std::vector<std::string> states;
    for (const SearchNode& n : result.nodes) states.push_back(n.state + " <- " + n.action);
    EXPECT_EQ(states, (std::vector<std::string>{"writing sponge <- ", "writing <- tap Sponge", "rested <- tap Wall",
                                                "won <- drag Sponge to Board"}))
        << "the nodes in the order found";
}

}  // namespace
}  // namespace escape::solver

namespace escape::solver {
namespace {

TEST(SolveReport, NamesTheWinTheDeadEndAndTheUnseenStates) {
    KeyRoom room;
    SolveSummary summary{"s1", Search(room, {}), {"Door:Closed", "Door:Open", "Door:Jammed"}, 0};
    std::string report = FormatReport(summary);
    EXPECT_NE(report.find("level s1: winnable in 3 actions"), std::string::npos) << report;
    EXPECT_NE(report.find("all of them"), std::string::npos) << report;
    EXPECT_NE(report.find("dead ends: 1 way in (1 states in all)\n  after: tap Key; drag-item 1 to Bin"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("machine states no path enters:\n  Door:Jammed"), std::string::npos) << report;
    EXPECT_FALSE(Proven(summary));
}

}  // namespace
}  // namespace escape::solver
