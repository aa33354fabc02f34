/*
 * Runs a breadth-first search over the states of a game and answers questions about the resulting
 * graph. Search builds an Explorer, whose Run takes batches of node ids off a queue, asks the game
 * to expand their paths and merges each expansion into the nodes, edges and entered states of one
 * SearchResult. A state's text is its identity, so an index from text to node id keeps each state
 * to one node. PathTo, ShortestWin and DeadEnds then read the finished graph and rely on node ids
 * following breadth-first order. SearchGame::Expand is the default expansion, built on the game's
 * replay.
 */
#include "app/solver/state_search.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <unordered_map>

namespace escape::solver {

namespace {

using Clock = std::chrono::steady_clock;

// Serves one search: Run hands result_ out by move, so a second Run on the same object would not
// start from a fresh result.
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
        // With a batch size of 0 the inner loop would take nothing off the queue and the outer
        // loop would spin, hence at least 1.
        const size_t atOnce = std::max<size_t>(1, game_.ExpandAtOnce());
        while (!queue.empty()) {
            if (Stopped()) return Finish(false);
            // The nodes at the front of the queue: expanding one only appends to
            // its back, so a batch numbers the nodes as one at a time would.
            std::vector<int> batch;
            std::vector<std::vector<std::string>> paths;
            while (!queue.empty() && batch.size() < atOnce) {
                int id = queue.front();
                queue.pop_front();
                // Won and lost nodes stay in the graph as leaves: they get no children and
                // expanded stays false.
                if (result_.nodes[id].outcome != Outcome::Playing) continue;
                // With maxDepth 40 a node 40 actions deep is still recorded, so a win there
                // counts, but nothing is tried from it.
                if (result_.nodes[id].depth >= limits_.maxDepth) {
                    depthCut_ = true;
                    continue;
                }
                batch.push_back(id);
                paths.push_back(result_.PathTo(id));
            }
            // Happens when every node taken was finished or too deep.
            if (batch.empty()) continue;
            std::vector<Expansion> expansions = game_.Expand(paths);
            for (size_t b = 0; b < batch.size(); ++b) {
                // Expansions are matched to the batch by position, so a list that is too short is
                // an error just like a failed replay.
                if (b >= expansions.size() || !expansions[b].ok) {
                    result_.error = b < expansions.size() ? expansions[b].why : "a state was not expanded";
                    return Finish(false);
                }
                if (!Merge(batch[b], expansions[b], queue)) return Finish(false);
            }
        }
        // The queue ran empty, yet the search is complete only if no path was cut by depth.
        return Finish(!depthCut_);
    }

private:
    // Takes in what the actions tried from a node led to; false when the search must stop.
    bool Merge(int id, const Expansion& e, std::deque<int>& queue) {
        Remember(e.entered);
        if (e.state != result_.nodes[id].state) {
            result_.error = "the level is not deterministic: replaying a path reached another state";
            return false;
        }
        for (const Tried& t : e.tried) {
            // Leaving here keeps expanded false, so DeadEnds does not judge a node whose actions
            // were only partly merged.
            if (Stopped()) return false;
            ++result_.actionsTried;
            // An offered action that cannot be carried out is the game's
            // fault; the search goes on without it.
            if (!t.ok) continue;
            Remember(t.entered);
            if (t.state == result_.nodes[id].state) continue;  // the action changed nothing the player can see
            int child = Find(t.state);
            // The first path to a state fixes its parent and depth. Nodes are merged in
            // breadth-first order, so that path is a shortest one.
            if (child < 0) {
                child = AddNode(t.state, t.outcome, id, t.action, result_.nodes[id].depth + 1);
                queue.push_back(child);
            }
            // The reference is taken after AddNode on purpose: its push_back may reallocate nodes
            // and would leave an earlier reference dangling.
            auto& children = result_.nodes[id].children;
            if (std::find(children.begin(), children.end(), child) == children.end()) children.push_back(child);
        }
        result_.nodes[id].expanded = true;
        return true;
    }

    SearchResult Fail(std::string error) {
        result_.error = std::move(error);
        return std::move(result_);
    }

    // An error rules out completeness, and the depth message is set only if no other cap has
    // already given its reason.
    SearchResult Finish(bool complete) {
        result_.complete = complete && result_.error.empty();
        if (depthCut_ && result_.stoppedBecause.empty())
            result_.stoppedBecause = "paths were cut at " + std::to_string(limits_.maxDepth) + " actions";
        return std::move(result_);
    }

    // Checks in the order error, state cap, time. The start node counts too, so a maxStates of 1
    // stops the search before anything is expanded.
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

    int Find(const std::string& state) const {
        auto it = index_.find(state);
        return it == index_.end() ? -1 : it->second;
    }

    int AddNode(std::string state, Outcome outcome, int parent, std::string action, size_t depth) {
        int id = static_cast<int>(result_.nodes.size());
        // Copies the text into the index before the next lines move it into the node.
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

// Follows parents up to node 0 and reverses the actions. With node 7 reached from 3 and 3 from 0,
// it collects the actions of 7 and 3 and returns them as 3, 7. The start gives an empty path.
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
    // Inverts the edges: a node 2 with child 5 puts 2 into parents[5].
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
            // canWin doubles as the visited mark, so cycles in the graph end and each node is
            // queued once.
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

std::vector<Expansion> SearchGame::Expand(const std::vector<std::vector<std::string>>& paths) {
    std::vector<Expansion> out;
    for (const std::vector<std::string>& path : paths) {
        Expansion e;
        // Brings the game back to the state the path leads to. why carries the inner reason in and
        // the prefixed one out.
        auto replay = [&](std::string& why) {
            if (!Reset(why)) {
                why = "cannot start the level again: " + why;
                return false;
            }
            for (const std::string& action : path) {
                if (!Apply(action, why)) {
                    why = "replaying \"" + action + "\" failed: " + why;
                    return false;
                }
            }
            return true;
        };
        if (!replay(e.why)) {
            out.push_back(std::move(e));
            continue;
        }
        e.ok = true;
        e.state = State();
        e.entered = TakeEnteredStates();
        std::vector<std::string> actions = Actions();
        for (size_t i = 0; i < actions.size(); ++i) {
            // The first action uses the state the replay above has already reached; each later one
            // needs its own, so three actions take three replays in all.
            if (i > 0 && !replay(e.why)) {
                e.ok = false;
                break;
            }
            Tried t;
            t.action = actions[i];
            t.ok = Apply(t.action, t.why);
            if (t.ok) {
                t.state = State();
                t.outcome = Result();
            }
            // Drained after a failed action as well, so that its states do not land in the next
            // action's list.
            t.entered = TakeEnteredStates();
            e.tried.push_back(std::move(t));
        }
        out.push_back(std::move(e));
    }
    return out;
}

SearchResult Search(SearchGame& game, const SearchLimits& limits) { return Explorer(game, limits).Run(); }

}  // namespace escape::solver
