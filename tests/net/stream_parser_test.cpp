#include "net/orvo_stream_parser.h"

#include "fuzz_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records every event as one line; adjacent text runs are merged because
// where a run ends depends on how the stream was cut into chunks.
class recorder : public stream_parser_sink {
  public:
    std::vector<std::string> events;
    std::vector<int> run_lengths;

    void display_socket_data(const char *run, int len) override {
        run_lengths.push_back(len);
        std::string t(run, static_cast<size_t>(len));
        if (!events.empty() && events.back().rfind("text:", 0) == 0)
            events.back() += t;
        else
            events.push_back("text:" + t);
    }
    void process_tagged_data(const char *name, const char *args, int len) override {
        events.push_back("tag:" + std::string(name) + "|" +
                         std::string(args, static_cast<size_t>(len)) + "|" + std::to_string(len));
    }
    // Kept apart from the events: the bell rings at once, without cutting
    // the text run, so its place among text events depends on chunking.
    void ring_bell() override { bells++; }
    int bells = 0;
    void enable_local_echo() override { events.push_back("echo-on"); }
    void disable_local_echo() override { events.push_back("echo-off"); }
};

std::vector<std::string> parse(const std::string &bytes, size_t split = std::string::npos) {
    recorder r;
    orvo_stream_parser p(r);
    p.reset();
    if (split == std::string::npos || split > bytes.size()) {
        p.process(bytes.data(), static_cast<int>(bytes.size()));
    } else {
        p.process(bytes.data(), static_cast<int>(split));
        p.process(bytes.data() + split, static_cast<int>(bytes.size() - split));
    }
    return r.events;
}

using events = std::vector<std::string>;

struct parser_case {
    const char *name;
    std::string input;
    events expected;
};

const std::string name63(63, 'n');
const std::string name64(64, 'n');

const parser_case kCases[] = {
    {"doubled semicolon", "a;;b", {"text:a;b"}},
    {"tag without args", "x;ty;z", {"text:x", "tag:y||0", "text:z"}},
    {"tag with args and end tag", ";shp;100 100;ehp;", {"tag:hp|100 100|7"}},
    {"unknown type letter", ";q", {"text:;q"}},
    {"cr dropped in args, kept in text", "a\r\n;sx;1\r2\n;ex;", {"text:a\r\n", "tag:x|12\n|3"}},
    {"iac inside args is data",
     std::string(";sx;a\xff"
                 "b;ex;"),
     {"tag:x|a\xff"
      "b|3"}},
    {"bell in text is not shown",
     "a\x07"
     "b",
     {"text:ab"}},
    {"bell in tag name is data", std::string(";t\x07;"), {"tag:\x07||0"}},
    {"iac dont echo",
     std::string("a\xff\xfe\x01"
                 "b"),
     {"text:a\n", "echo-off", "text:b"}},
    {"iac do echo", std::string("\xff\xfd\x01"), {"echo-on"}},
    {"iac will echo ignored",
     std::string("a\xff\xfb\x01"
                 "b"),
     {"text:ab"}},
    {"iac iac shows nothing",
     std::string("a\xff\xff"
                 "b"),
     {"text:ab"}},
    {"iac other option",
     std::string("a\xff\xfd\x18"
                 "b"),
     {"text:ab"}},
    {"nul and esc are text",
     std::string("a\0\x1b[1;;31mb", 11),
     {std::string("text:a\0\x1b[1;31mb", 15)}},
    {"63-char name works", ";t" + name63 + ";", {"tag:" + name63 + "||0"}},
    {"64-char name abandoned", ";t" + name64 + "x;;y", {"text:x;y"}},
    {"end tag name not compared", ";sa;1;eb;c", {"tag:a|1|1", "text:c"}},
    {"after args any construct", ";sa;1;;", {"tag:a|1|1", "text:;"}},
    {"after args plain text", ";sa;1;zz", {"tag:a|1|1", "text:;zz"}},
    {"long end tag abandoned", ";sa;1;e" + name64 + "q", {"tag:a|1|1", "text:q"}},
    {"empty args", ";sa;;ea;", {"tag:a||0"}},
    {"semicolon at end", "abc;", {"text:abc"}},
};

} // namespace

TEST(StreamParser, Table) {
    for (const auto &c : kCases)
        EXPECT_EQ(parse(c.input), c.expected) << c.name;
}

// A network parser's worst bugs are in resuming: re-run every case cut at
// every byte offset and expect the same events.
TEST(StreamParser, EveryCaseSplitAtEveryOffset) {
    for (const auto &c : kCases)
        for (size_t i = 0; i <= c.input.size(); i++)
            ASSERT_EQ(parse(c.input, i), c.expected) << c.name << " split at " << i;
}

TEST(StreamParser, TagCompletesWhenSecondChunkArrives) {
    recorder r;
    orvo_stream_parser p(r);
    p.reset();
    p.process("x;ty", 4);
    EXPECT_EQ(r.events, (events{"text:x"}));
    p.process(";", 1);
    EXPECT_EQ(r.events, (events{"text:x", "tag:y||0"}));
}

TEST(StreamParser, BellRingsOncePerByte) {
    recorder r;
    orvo_stream_parser p(r);
    p.reset();
    p.process("a\x07\x07;t\x07;", 7);
    EXPECT_EQ(r.bells, 2) << "a bell inside a tag name is data";
}

TEST(StreamParser, RunsOfAtMost2560) {
    recorder r;
    orvo_stream_parser p(r);
    p.reset();
    std::string s(2561, 'a');
    p.process(s.data(), static_cast<int>(s.size()));
    EXPECT_EQ(r.run_lengths, (std::vector<int>{2560, 1}));
}

// A ';' and the letter after it join the run as text where the run is about
// to fill up, too: runs still hold at most 2560 bytes, in order.
TEST(StreamParser, SemicolonTextAtTheRunLimit) {
    for (int before : {2556, 2557, 2558, 2559, 2560}) {
        recorder r;
        orvo_stream_parser p(r);
        p.reset();
        std::string s = std::string(before, 'a') + ";xb";
        p.process(s.data(), static_cast<int>(s.size()));
        int total = before + 3;
        std::vector<int> want{total > 2560 ? 2560 : total};
        if (total > 2560)
            want.push_back(total - 2560);
        EXPECT_EQ(r.run_lengths, want) << before;
        EXPECT_EQ(r.events, (events{"text:" + std::string(before, 'a') + ";xb"})) << before;
    }
}

// A ';' that starts no tag (most are inside colour escapes) does not cut
// the run: the display gets each escape whole.
TEST(StreamParser, SemicolonsOutsideTagsKeepTheRunWhole) {
    recorder r;
    orvo_stream_parser p(r);
    p.reset();
    std::string s = "\x1b[1;32mgreen\x1b[0;37m a;;b ;q";
    p.process(s.data(), static_cast<int>(s.size()));
    EXPECT_EQ(r.run_lengths, (std::vector<int>{static_cast<int>(s.size()) - 1}));
    EXPECT_EQ(r.events, (events{"text:\x1b[1;32mgreen\x1b[0;37m a;b ;q"}));
}

// Plain text is scanned many bytes at a time: a special byte is found
// wherever it falls in a long stretch.
TEST(StreamParser, SpecialByteAtEveryPositionOfAStretch) {
    for (int at = 0; at < 50; at++) {
        recorder r;
        orvo_stream_parser p(r);
        p.reset();
        std::string s =
            std::string(at, 'a') + ";;" + std::string(40, 'b') + "\x07" + std::string(at, 'c');
        p.process(s.data(), static_cast<int>(s.size()));
        EXPECT_EQ(r.events, (std::vector<std::string>{"text:" + std::string(at, 'a') + ";" +
                                                      std::string(40, 'b') + std::string(at, 'c')}))
            << "at " << at;
        EXPECT_EQ(r.bells, 1) << "at " << at;
    }
}

TEST(StreamParser, OverlongArgumentsAbandoned) {
    std::string args14999(14999, 'a');
    EXPECT_EQ(parse(";sx;" + args14999 + ";ex;"), (events{"tag:x|" + args14999 + "|14999"}));
    std::string args15000(15000, 'a');
    // At 15000 characters the tag is dropped and the rest arrives as text.
    EXPECT_EQ(parse(";sx;" + args15000 + "b;ex;"), (events{"text:b"}));
}

TEST(StreamParser, IdleUntilReset) {
    recorder r;
    orvo_stream_parser p(r);
    p.process("hello", 5);
    EXPECT_TRUE(r.events.empty());
    p.reset();
    p.process("hi", 2);
    EXPECT_EQ(r.events, (events{"text:hi"}));
}

TEST(StreamParser, HostileBytesNeverOverrun) {
    recorder r;
    orvo_stream_parser p(r);
    p.reset();
    unsigned seed = 12345;
    std::string chunk;
    for (int round = 0; round < 200; round++) {
        chunk.clear();
        int n = static_cast<int>((seed = seed * 1103515245u + 12345u) >> 20) % 20000;
        for (int i = 0; i < n; i++) {
            seed = seed * 1103515245u + 12345u;
            unsigned v = seed >> 24;
            // Bias toward the bytes that drive the state machine.
            static const char special[] = {';', 's', 't', 'e', '\xff', '\x07', '\r', '\0'};
            chunk += (v & 1) ? special[(v >> 1) % 8] : static_cast<char>(v);
        }
        p.process(chunk.data(), static_cast<int>(chunk.size()));
        ASSERT_GE(p.tag_index, 0);
        ASSERT_LT(p.tag_index, orvo_stream_parser::kArgsSize);
    }
}

// Captured server streams and every fuzz finding are kept in tests/inputs
// and replayed here, whole and in small chunks.
TEST(StreamParser, ReplaysCapturedInputs) {
    for (const auto &[path, bytes] : captured_inputs(CAPTURED_INPUTS_DIR)) {
        recorder whole, pieces;
        orvo_stream_parser a(whole), b(pieces);
        a.reset();
        b.reset();
        a.process(bytes.data(), static_cast<int>(bytes.size()));
        for (size_t off = 0; off < bytes.size(); off += 7)
            b.process(bytes.data() + off,
                      static_cast<int>(std::min<size_t>(7, bytes.size() - off)));
        EXPECT_EQ(whole.events, pieces.events) << path;
    }
}
