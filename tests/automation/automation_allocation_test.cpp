// A line that no trigger takes must cost no allocation: the engine runs on
// every line of server text. Counts the allocations of this whole binary.
#include "automation/automation_engine.h"
#include "automation/trigger_matcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

// The replaced operators allocate with malloc, so free is their match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long> allocations{0};
}

void *operator new(std::size_t size) {
    allocations++;
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void *p) noexcept {
    std::free(p);
}

void operator delete(void *p, std::size_t) noexcept {
    std::free(p);
}

namespace {

TEST(Allocation, ALineNothingMatchesAllocatesNothing) {
    for (bool hs : {true, false}) {
        automation_engine engine;
        engine.set_use_hyperscan(hs);
        std::string error;
        for (int i = 0; i < 50; i++) {
            trigger_def t;
            t.pattern = "word" + std::to_string(i);
            t.kind = i % 2 ? pattern_kind::text : pattern_kind::regex;
            t.commands = {"say $0"};
            t.highlight = 0xFF0000;
            ASSERT_TRUE(engine.set_trigger(t, error)) << error;
        }
        line_outcome out;
        const std::string hit = "a word7 here";
        const std::string miss = "The goblin strikes you hard.";
        engine.process_line(hit.data(), hit.size(), 0, out); // builds; sizes the outcome
        ASSERT_EQ(out.commands.size(), 1u);
        long before = allocations;
        for (int i = 0; i < 1000; i++)
            engine.process_line(miss.data(), miss.size(), i, out);
        EXPECT_EQ(allocations - before, 0) << (hs ? "Hyperscan" : "PCRE2 alone");
        engine.process_line(hit.data(), hit.size(), 2000, out); // the counter does count
        EXPECT_GT(allocations - before, 0);
    }
}

} // namespace
