#include "app/solver/state_search.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <unordered_map>

namespace escape::solver {

namespace {

using Clock = std::chrono::steady_clock;

class Explorer {
public:
    Explorer(SearchGame& game, const SearchLimits& limits) : game_(game), limits_(limits) {}

    SearchResult Run() {
        start_ = Clock::now();
        std::string why;
        if (!game_.Reset(why)) return Fail("cannot start the level: " + why);
        Remember(game_.TakeEnteredStates());
        AddNode(game_.State(), game_.Result(), -1, "", 0);
        std::deque<int> queue{0};
        bool atNode = true;  // the game stands at the node at the front of the queue
        while (!queue.empty()) {
            if (Stopped()) return Finish(false);
            int id = queue.front();
            queue.pop_front();
            if (result_.nodes[id].outcome != Outcome::Playing) continue;
            if (result_.nodes[id].depth >= limits_.maxDepth) {
                depthCut_ = true;
                continue;
            }
            if (!atNode && !GoTo(id)) return Finish(false);
            atNode = false;
            std::vector<std::string> actions = game_.Actions();
            bool here = true;
            for (const std::string& action : actions) {
                if (Stopped()) return Finish(false);
                if (!here && !GoTo(id)) return Finish(false);
                ++result_.actionsTried;
                if (!game_.Apply(action, why)) {
                    // An offered action that cannot be carried out is the game's
                    // fault; the search goes on without it.
                    here = false;
                    continue;
                }
                Remember(game_.TakeEnteredStates());
                std::string state = game_.State();
                here = state == result_.nodes[id].state;
                if (here) continue;  // the action changed nothing the player can see
                int child = Find(state);
                if (child < 0) {
                    child = AddNode(state, game_.Result(), id, action, result_.nodes[id].depth + 1);
                    queue.push_back(child);
                }
                auto& children = result_.nodes[id].children;
                if (std::find(children.begin(), children.end(), child) == children.end()) children.push_back(child);
            }
            result_.nodes[id].expanded = true;
        }
        return Finish(!depthCut_);
    }

private:
    SearchResult Fail(std::string error) {
        result_.error = std::move(error);
        return std::move(result_);
    }

    SearchResult Finish(bool complete) {
        result_.complete = complete && result_.error.empty();
        if (depthCut_ && result_.stoppedBecause.empty())
            result_.stoppedBecause = "paths were cut at " + std::to_string(limits_.maxDepth) + " actions";
        return std::move(result_);
    }

    bool Stopped() {
        if (!result_.error.empty()) return true;
        if (result_.nodes.size() >= limits_.maxStates) {
            result_.stoppedBecause = "reached the cap of " + std::to_string(limits_.maxStates) + " states";
            return true;
        }
        double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
        if (seconds >= limits_.maxSeconds) {
            result_.stoppedBecause = "reached the cap of " + std::to_string(static_cast<int>(limits_.maxSeconds)) +
                                     " seconds";
            return true;
        }
        return false;
    }

    // Replays the path to a node from a fresh start.
    bool GoTo(int id) {
        std::string why;
        if (!game_.Reset(why)) {
            result_.error = "cannot start the level again: " + why;
            return false;
        }
        for (const std::string& action : result_.PathTo(id)) {
            if (!game_.Apply(action, why)) {
                result_.error = "replaying \"" + action + "\" failed: " + why;
                return false;
            }
        }
        Remember(game_.TakeEnteredStates());
        if (game_.State() != result_.nodes[id].state) {
            result_.error = "the level is not deterministic: replaying a path reached another state";
            return false;
        }
        return true;
    }

    int Find(const std::string& state) const {
        auto it = index_.find(state);
        return it == index_.end() ? -1 : it->second;
    }

    int AddNode(std::string state, Outcome outcome, int parent, std::string action, size_t depth) {
        int id = static_cast<int>(result_.nodes.size());
        index_.emplace(state, id);
        SearchNode node;
        node.state = std::move(state);
        node.outcome = outcome;
        node.parent = parent;
        node.action = std::move(action);
        node.depth = depth;
        result_.nodes.push_back(std::move(node));
        return id;
    }

    void Remember(const std::vector<std::string>& entered) {
        result_.enteredStates.insert(entered.begin(), entered.end());
    }

    SearchGame& game_;
    SearchLimits limits_;
    SearchResult result_;
    std::unordered_map<std::string, int> index_;
    Clock::time_point start_;
    bool depthCut_ = false;
};

}  // namespace

std::vector<std::string> SearchResult::PathTo(int node) const {
    std::vector<std::string> path;
    for (int at = node; at > 0; at = nodes[at].parent) path.push_back(nodes[at].action);
    std::reverse(path.begin(), path.end());
    return path;
}

std::optional<std::vector<std::string>> SearchResult::ShortestWin() const {
    // Nodes are numbered in breadth-first order, so the first win is a nearest one.
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].outcome == Outcome::Won) return PathTo(static_cast<int>(i));
    }
    return std::nullopt;
}

std::vector<int> SearchResult::DeadEnds() const {
    // Walk back from every win along the explored edges.
    std::vector<std::vector<int>> parents(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
        for (int child : nodes[i].children) parents[child].push_back(static_cast<int>(i));
    }
    std::vector<bool> canWin(nodes.size(), false);
    std::deque<int> queue;
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].outcome == Outcome::Won) {
            canWin[i] = true;
            queue.push_back(static_cast<int>(i));
        }
    }
    while (!queue.empty()) {
        int at = queue.front();
        queue.pop_front();
        for (int p : parents[at]) {
            if (!canWin[p]) {
                canWin[p] = true;
                queue.push_back(p);
            }
        }
    }
    std::vector<int> dead;
    for (size_t i = 0; i < nodes.size(); ++i) {
        // A state not yet expanded may still lead somewhere: only expanded ones are judged.
        if (nodes[i].outcome == Outcome::Playing && nodes[i].expanded && !canWin[i])
            dead.push_back(static_cast<int>(i));
    }
    return dead;
}

SearchResult Search(SearchGame& game, const SearchLimits& limits) { return Explorer(game, limits).Run(); }

}  // namespace escape::solver
