#pragma once
// Work done in a copy of this process (fork): the copy starts exactly where
// the caller stands, every object, clock and random source included, does
// the work, hands back its answer as text through a pipe and ends without
// running destructors or exit handlers. The caller is left untouched, so a
// game standing in a state can try any number of actions from that very state.
#include <functional>
#include <string>
#include <vector>

namespace escape::solver {

struct ForkedAnswer {
    bool ok = false;
    std::string text;  // what the work returned
    std::string why;   // when not ok: the copy could not be made, crashed or said nothing
};

// Runs each piece of work in its own copy, up to `jobs` copies at a time, and
// returns their answers in the order of the work.
std::vector<ForkedAnswer> CallForked(const std::vector<std::function<std::string()>>& work, int jobs = 1);

// A small framing for the answers: strings with their lengths, read back in order.
class WireWriter {
public:
    WireWriter& Put(const std::string& s);
    WireWriter& Put(long long n) { return Put(std::to_string(n)); }
    WireWriter& Put(const std::vector<std::string>& list);
    std::string Take() { return std::move(out_); }

private:
    std::string out_;
};

class WireReader {
public:
    explicit WireReader(const std::string& text) : text_(text) {}
    bool Get(std::string& s);
    bool Get(long long& n);
    bool Get(std::vector<std::string>& list);

private:
    const std::string& text_;
    size_t at_ = 0;
};

}  // namespace escape::solver
