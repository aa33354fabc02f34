/*
 * Turns a finished search into the text shown to the user and into a yes or no on whether the
 * level is proven. Both read the same summary and change nothing in it. Dead ends are first
 * reduced to the states where a path enters them, so one mistake is not reported again for every
 * state after it.
 */
#include "app/solver/solve_report.h"

#include <algorithm>
#include <set>

namespace escape::solver {

namespace {

std::string Joined(const std::vector<std::string>& actions) {
    std::string out;
    for (const std::string& a : actions) out += (out.empty() ? "" : "; ") + a;
    return out.empty() ? "(at the start)" : out;
}

}  // namespace

// Keeps a dead state only if its parent is not dead, or if it is the root, which has a negative
// parent. With 4, 5 and 6 dead, 4 reached from a live state and the others from 4, only 4 is
// returned.
std::vector<int> DeadEndEntries(const SearchResult& result) {
    std::vector<int> dead = result.DeadEnds();
    std::set<int> deadSet(dead.begin(), dead.end());
    std::vector<int> entries;
    for (int id : dead) {
        int parent = result.nodes[id].parent;
        if (parent < 0 || !deadSet.count(parent)) entries.push_back(id);
    }
    return entries;
}

bool Proven(const SolveSummary& s) {
    return s.result.error.empty() && s.result.complete && s.result.ShortestWin() && s.result.DeadEnds().empty();
}

std::string FormatReport(const SolveSummary& s) {
    const SearchResult& r = s.result;
    std::string out = "level " + s.level + ": ";
    auto win = r.ShortestWin();
    // An error outranks a win, and a win counts even if the search was cut short. Only a complete
    // search may say "cannot be won".
    if (!r.error.empty()) {
        out += "could not be explored: " + r.error + "\n";
    } else if (win) {
        out += "winnable in " + std::to_string(win->size()) + " actions\n";
    } else {
        out += r.complete ? "cannot be won\n" : "no win found within the limits\n";
    }
    out += "explored " + std::to_string(r.nodes.size()) + " states and " + std::to_string(r.actionsTried) +
           " actions, " + (r.complete ? "all of them" : "sampled only: " + r.stoppedBecause) + "\n";
    if (s.restlessActions > 0)
        out += "sampled: after " + std::to_string(s.restlessActions) +
               " actions the level kept moving for the whole settling time\n";
    if (win) {
        out += "shortest win:\n";
        for (const std::string& a : *win) out += "  " + a + "\n";
    }
    std::vector<int> dead = DeadEndEntries(r);
    size_t allDead = r.DeadEnds().size();
    if (dead.empty()) {
        out += "dead ends: none\n";
    } else {
        // For one entry with three dead states this reads "1 way in (3 states in all)".
        out += "dead ends: " + std::to_string(dead.size()) + " way" + (dead.size() == 1 ? "" : "s") + " in (" +
               std::to_string(allDead) + " states in all)\n";
        for (int id : dead) out += "  after: " + Joined(r.PathTo(id)) + "\n";
    }
    std::vector<std::string> unseen;
    for (const std::string& state : s.allStates) {
        // Matched as exact text. After a search that stopped early, a state listed here may just
        // not have been reached yet.
        if (!r.enteredStates.count(state)) unseen.push_back(state);
    }
    if (unseen.empty()) {
        out += "machine states no path enters: none\n";
    } else {
        out += "machine states no path enters:\n";
        for (const std::string& state : unseen) out += "  " + state + "\n";
    }
    return out;
}

}  // namespace escape::solver
