#pragma once
// Breadth-first search over what a player can do in a level. Every action is
// tried from the very state its node stands for: a path is replayed from the
// start (a headless run is deterministic), and each action offered there is
// carried out on its own copy of that state, never after another action that
// only seemed to change nothing (it may have moved a hidden clock on). The search knows
// nothing of levels: a SearchGame says which actions are offered now, carries
// one out until the game is quiet again and describes the state the player
// can see and change. The result holds the graph of states it reached, so the
// report can name the shortest win, every dead end and the states no path
// enters.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace escape::solver {

enum class Outcome { Playing, Won, Lost };

// One action carried out from a node's state.
struct Tried {
    std::string action;
    bool ok = false;
    std::string why;                   // when not ok: why it could not be carried out
    std::string state;
    Outcome outcome = Outcome::Playing;
    std::vector<std::string> entered;  // machine states entered on the way
};

// A node's path replayed and every action offered there tried.
struct Expansion {
    bool ok = false;
    std::string why;                   // when not ok: the replay failed
    std::string state;                 // the state the replay reached
    std::vector<std::string> entered;
    std::vector<Tried> tried;          // in the order the actions were offered
};

class SearchGame {
public:
    virtual ~SearchGame() = default;
    // Starts the level afresh; false, with a reason, when it cannot.
    virtual bool Reset(std::string& why) = 0;
    // Carries out one action (a playthrough-script line) and runs the game until
    // it is quiet; false, with a reason, when the action could not be carried out.
    virtual bool Apply(const std::string& action, std::string& why) = 0;
    // The actions a player has now, in a stable order.
    virtual std::vector<std::string> Actions() = 0;
    // What the player can see and change, as a canonical text (equal texts are one state).
    virtual std::string State() = 0;
    virtual Outcome Result() = 0;
    // Every "machine:state" entered since the last call (visited content).
    virtual std::vector<std::string> TakeEnteredStates() = 0;
    // Expands nodes given by their paths from the start, each action tried on
    // the state its path reaches. This one replays from a Reset for every action;
    // a game that can copy itself does better (and may expand several at once).
    virtual std::vector<Expansion> Expand(const std::vector<std::vector<std::string>>& paths);
    // Nodes the search hands to one Expand call at most.
    virtual size_t ExpandAtOnce() const { return 1; }
};

struct SearchLimits {
    size_t maxStates = 2000;
    double maxSeconds = 60.0;
    size_t maxDepth = 40;
};

struct SearchNode {
    std::string state;
    Outcome outcome = Outcome::Playing;
    int parent = -1;             // -1 for the start
    std::string action;          // the action from the parent
    size_t depth = 0;
    bool expanded = false;
    std::vector<int> children;   // each distinct next state, once
};

struct SearchResult {
    std::vector<SearchNode> nodes;      // nodes[0] is the start
    size_t actionsTried = 0;
    bool complete = false;              // every reachable state was expanded
    std::string stoppedBecause;         // why the search stopped early, if it did
    std::string error;                  // a reset or replay that failed
    std::set<std::string> enteredStates;

    // The shortest path to a win (the actions), if one was found.
    std::optional<std::vector<std::string>> ShortestWin() const;
    // Playing states from which no explored path reaches a win, nearest first.
    // Only sure when the search is complete.
    std::vector<int> DeadEnds() const;
    std::vector<std::string> PathTo(int node) const;
};

SearchResult Search(SearchGame& game, const SearchLimits& limits);

}  // namespace escape::solver
