// Work done in copies of the process: answers come back in the order of the
// work however many copies run at once, a copy's changes never reach the
// caller, and a copy that dies is reported, not taken for an answer.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "app/solver/forked_call.h"

namespace escape::solver {
namespace {

TEST(ForkedCall, AnswersInOrderAndLeavesTheCallerAsItWas) {
    int counter = 0;
    std::vector<std::function<std::string()>> work;
    for (int i = 0; i < 5; ++i) {
        work.push_back([&counter, i] {
            counter += 10;  // in the copy only
            // An answer longer than a pipe holds, so the caller must read while the copy writes.
            return std::to_string(i) + ":" + std::to_string(counter) + std::string(static_cast<size_t>(100000 * i), 'x');
        });
    }
    for (int jobs : {1, 3}) {
        SCOPED_TRACE(jobs);
        std::vector<ForkedAnswer> answers = CallForked(work, jobs);
        ASSERT_EQ(answers.size(), work.size());
        for (size_t i = 0; i < answers.size(); ++i) {
            EXPECT_TRUE(answers[i].ok) << answers[i].why;
            EXPECT_EQ(answers[i].text.rfind(std::to_string(i) + ":10", 0), 0u) << "every copy starts from the caller";
            EXPECT_EQ(answers[i].text.size(), 4 + 100000 * i);
        }
        EXPECT_EQ(counter, 0);
    }
}

TEST(ForkedCall, ACopyThatDiesIsReported) {
    std::vector<std::function<std::string()>> work{
        [] { return std::string("fine"); },
        []() -> std::string {
            std::raise(SIGKILL);
            return "never";
        },
        [] { return std::string("fine too"); },
    };
    std::vector<ForkedAnswer> answers = CallForked(work, 2);
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0].text, "fine");
    EXPECT_FALSE(answers[1].ok);
    EXPECT_EQ(answers[1].why, "the copy of the run was killed by signal 9");
    EXPECT_EQ(answers[2].text, "fine too");
}

TEST(Wire, ReadsBackWhatWasWrittenAndRefusesATruncatedAnswer) {
    WireWriter w;
    w.Put("a:b").Put(-42).Put(std::vector<std::string>{"", "two words", "3:x"}).Put("");
    std::string text = w.Take();
    WireReader r(text);
    std::string s, empty;
    long long n = 0;
    std::vector<std::string> list;
    ASSERT_TRUE(r.Get(s) && r.Get(n) && r.Get(list) && r.Get(empty));
    EXPECT_EQ(s, "a:b");
    EXPECT_EQ(n, -42);
    EXPECT_EQ(list, (std::vector<std::string>{"", "two words", "3:x"}));
    EXPECT_FALSE(r.Get(s)) << "nothing is left";
    std::string cut = text.substr(0, text.size() / 2);
    WireReader truncated(cut);
    EXPECT_FALSE(truncated.Get(s) && truncated.Get(n) && truncated.Get(list) && truncated.Get(empty));
}

}  // namespace
}  // namespace escape::solver
