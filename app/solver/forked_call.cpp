/*
 * Runs pieces of work in forked children and gathers their text answers through pipes, then offers
 * a length-prefixed format for packing several values into one such text. CallForked alternates
 * between starting children up to the job limit and polling the pipes of those running. An answer
 * counts only once its pipe has closed and the child has exited with code 0.
 */
#include "app/solver/forked_call.h"

#include <cerrno>
#include <charconv>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace escape::solver {

namespace {

// A pipe may take only part of the text at a time, so writing goes on from what was accepted; an
// interrupted call is repeated.
bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

struct Copy {
    pid_t pid = -1;
    int fd = -1;
    // The position of the work in the caller's list, so answers land in order whichever child
    // finishes first.
    size_t index = 0;
    std::string text;
};

// The copy: does the work, writes the answer, ends at once. A copy that
// cannot write leaves with a code the caller reports.
[[noreturn]] void RunCopy(int fd, const std::function<std::string()>& work) {
    std::string text = work();
    bool written = WriteAll(fd, text);
    ::_exit(written ? 0 : 3);
}

// An empty result means a normal exit with code 0, which CallForked takes as success.
std::string Ending(int status) {
    if (WIFSIGNALED(status)) return "the copy of the run was killed by signal " + std::to_string(WTERMSIG(status));
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        return "the copy of the run ended with code " + std::to_string(WEXITSTATUS(status));
    return "";
}

}  // namespace

std::vector<ForkedAnswer> CallForked(const std::vector<std::function<std::string()>>& work, int jobs) {
    std::vector<ForkedAnswer> answers(work.size());
    std::vector<Copy> running;
    size_t next = 0;
    // With a limit of 0 no child would ever start and the work would go unanswered.
    if (jobs < 1) jobs = 1;
    while (next < work.size() || !running.empty()) {
        while (next < work.size() && static_cast<int>(running.size()) < jobs) {
            int fds[2];
            if (::pipe2(fds, O_CLOEXEC) != 0) {
                answers[next++].why = std::string("no pipe for a copy of the run: ") + std::strerror(errno);
                continue;
            }
            pid_t pid = ::fork();
            if (pid == 0) {
                ::close(fds[0]);
                // RunCopy does not return, so the child never carries on with the parent's loop.
                RunCopy(fds[1], work[next]);
            }
            ::close(fds[1]);
            // The parent has closed its write end by now. Otherwise read would not report the end
            // of the answer, and children forked later would inherit the open end.
            if (pid < 0) {
                ::close(fds[0]);
                answers[next++].why = std::string("the run could not be copied: ") + std::strerror(errno);
                continue;
            }
            running.push_back({pid, fds[0], next++, {}});
        }
        // Nothing is running when the last starts all failed; polling no descriptors without a
        // timeout would wait forever.
        if (running.empty()) break;
        std::vector<pollfd> polls;
        for (const Copy& c : running) polls.push_back({c.fd, POLLIN, 0});
        if (::poll(polls.data(), polls.size(), -1) < 0) {
            if (errno == EINTR) continue;
            // When poll itself fails, every pipe is marked as having news, so the loop below falls
            // back to blocking reads and still moves on.
            polls.assign(polls.size(), pollfd{-1, 0, POLLHUP});
        }
        // Goes backwards so that erasing entry i leaves the entries still to visit matched with
        // their polls.
        for (size_t i = polls.size(); i-- > 0;) {
            if (!polls[i].revents) continue;
            Copy& c = running[i];
            char buffer[65536];
            ssize_t n = ::read(c.fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            // One read takes at most 65536 bytes, so an answer of 150000 needs at least three,
            // spread over rounds of polling. Zero bytes or an error means the answer is over.
            if (n > 0) {
                c.text.append(buffer, static_cast<size_t>(n));
                continue;
            }
            ::close(c.fd);
            int status = 0;
            // Collects the exit status, without which the finished child would stay behind as a
            // zombie.
            while (::waitpid(c.pid, &status, 0) < 0 && errno == EINTR) {
            }
            ForkedAnswer& answer = answers[c.index];
            answer.why = Ending(status);
            answer.ok = answer.why.empty();
            if (answer.ok) answer.text = std::move(c.text);
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    return answers;
}

// "abc" becomes "3:abc" and an empty string "0:". The length decides where a string ends, so it
// may hold colons or line breaks.
WireWriter& WireWriter::Put(const std::string& s) {
    out_ += std::to_string(s.size());
    out_ += ':';
    out_ += s;
    return *this;
}

// The count goes first as a framed number: the list "a", "bc" becomes "1:21:a2:bc".
WireWriter& WireWriter::Put(const std::vector<std::string>& list) {
    Put(static_cast<long long>(list.size()));
    for (const std::string& s : list) Put(s);
    return *this;
}

bool WireReader::Get(std::string& s) {
    size_t colon = text_.find(':', at_);
    if (colon == std::string::npos) return false;
    size_t size = 0;
    auto [end, ec] = std::from_chars(text_.data() + at_, text_.data() + colon, size);
    // The digits must fill everything up to the colon, and the length must fit in what is left. On
    // failure at_ stays put.
    if (ec != std::errc() || end != text_.data() + colon || size > text_.size() - colon - 1) return false;
    s.assign(text_, colon + 1, size);
    at_ = colon + 1 + size;
    return true;
}

bool WireReader::Get(long long& n) {
    std::string s;
    if (!Get(s)) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    return ec == std::errc() && end == s.data() + s.size();
}

bool WireReader::Get(std::vector<std::string>& list) {
    long long count = 0;
    if (!Get(count) || count < 0) return false;
    list.clear();
    // The list grows only as strings are read, so a count that is too high ends at the first
    // failed Get.
    for (long long i = 0; i < count; ++i) {
        std::string s;
        if (!Get(s)) return false;
        list.push_back(std::move(s));
    }
    return true;
}

}  // namespace escape::solver
