#pragma once
// What the solver tells a level's maker: whether the level can be won and
// the shortest way, how much was explored, every dead end (a state the player
// can reach from which no win can be reached, and which is not a loss the
// level shows) with the shortest path to it, and the machine states that no
// path enters.
#include <string>
#include <vector>

#include "app/solver/state_search.h"

namespace escape::solver {

struct SolveSummary {
    std::string level;                  // "s1"
    SearchResult result;
    std::vector<std::string> allStates; // every "path#machine:state" of the level
    size_t restlessActions = 0;         // actions after which the level never came to rest
};

// True when the level is proven fine: won, explored completely, no dead end.
bool Proven(const SolveSummary& summary);

// Dead ends where the player first steps into them (their parent could still win).
std::vector<int> DeadEndEntries(const SearchResult& result);

std::string FormatReport(const SolveSummary& summary);

}  // namespace escape::solver
