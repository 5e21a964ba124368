#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/text/text_test_support.h"
#include "text/ansi_palette.h"
#include "text/orvo_ansi_interpreter.h"
#include "text/orvo_store_sink.h"

namespace {

// A display without a window: the interpreter writes into a store.
struct Display : orvo_store_sink {
    Display() : orvo_store_sink(text), ansi(*this) {
        set_fixed_widths(text);
        text.set_wrap_width(100000);
        text.line_height = 10;
        text.window_height = 50; // five visible lines
        ansi.reset_colors();
    }
    void single_line_trigger(Buffer &line) override { hooked.push_back(line.text); }
    bool hears_lines() const override { return hook; }
    void feed(const std::string &bytes) {
        ansi.display_socket_data(bytes.data(), static_cast<int>(bytes.size()));
    }

    orvo_text_store text;
    orvo_ansi_interpreter ansi;
    std::vector<std::string> hooked;
    bool hook = true;
};

struct ColorCase {
    const char *stream;
    const char *colors; // describe_colors of the result
};

void PrintTo(const ColorCase &c, std::ostream *os) {
    for (const char *p = c.stream; *p; p++)
        *os << (*p == 0x1b ? std::string("ESC") : std::string(1, *p));
}

class AnsiColors : public ::testing::TestWithParam<ColorCase> {};

TEST_P(AnsiColors, Whole) {
    Display d;
    d.feed(GetParam().stream);
    EXPECT_EQ(describe_colors(d.text), GetParam().colors);
}

// The parse state survives between reads, so any cut into two reads, and
// reads of one byte each, must give the same text in the same colours.
TEST_P(AnsiColors, SplitAtEveryOffset) {
    std::string stream = GetParam().stream;
    for (size_t cut = 1; cut < stream.size(); cut++) {
        Display d;
        d.feed(stream.substr(0, cut));
        d.feed(stream.substr(cut));
        EXPECT_EQ(describe_colors(d.text), GetParam().colors) << "cut at " << cut;
    }
    Display d;
    for (char c : stream)
        d.feed(std::string(1, c));
    EXPECT_EQ(describe_colors(d.text), GetParam().colors) << "byte by byte";
}

INSTANTIATE_TEST_SUITE_P(
    Ansi, AnsiColors,
    ::testing::Values(
        ColorCase{"plain", "plain@a0a0a0"}, ColorCase{"\x1b[1m\x1b[31mX", "X@ff5555"},
        ColorCase{"\x1b[31m\x1b[1mX", "X@ff5555"},
        ColorCase{"\x1b[1m\x1b[31ma\x1b[0mb", "a@ff5555 b@a0a0a0"},
        ColorCase{"\x1b[1m\x1b[31ma\x1b[22mb", "a@ff5555 b@aa0000"},
        ColorCase{"\x1b[2m\x1b[32mdim", "dim@005500"},
        // Several parameters apply in order, as separate escapes would.
        ColorCase{"\x1b[1;31mX", "X@ff5555"}, ColorCase{"\x1b[31;1mX", "X@ff5555"},
        ColorCase{"\x1b[1;31ma\x1b[0;33mb", "a@ff5555 b@aa8800"},
        ColorCase{"\x1b[1;31;22mX", "X@aa0000"}, ColorCase{"\x1b[31;0mX", "X@a0a0a0"},
        ColorCase{"\x1b[2;32;1mX", "X@55ff55"},
        // An empty parameter is 0, a reset.
        ColorCase{"\x1b[;31mX\x1b[1;mY", "X@aa0000 Y@a0a0a0"},
        // Codes without a meaning here are consumed among the others.
        ColorCase{"\x1b[1;31;40;39;49;91;101;30mX", "X@ff5555"},
        // The components of an extended colour are not codes: the 1 after
        // "5" is not bright, the 1, 31 and 0 after "2" are no colours.
        ColorCase{"\x1b[38;5;209mX", "X@a0a0a0"}, ColorCase{"\x1b[31m\x1b[38;5;1mX", "X@aa0000"},
        ColorCase{"\x1b[48;5;1;33mX", "X@aa8800"}, ColorCase{"\x1b[38;2;31;1;1;32mX", "X@00aa00"},
        ColorCase{"\x1b[58;2;1;2;2;34mX", "X@0000cc"}, ColorCase{"\x1b[38;5m\x1b[1mX", "X@ffffff"},
        ColorCase{"\x1b[38:5:1;36mX\x1b[1:2mY", "XY@0080aa"}, ColorCase{"\x1b[1;38mX", "X@ffffff"},
        // Only 'm' sets colours; private sequences set nothing.
        ColorCase{"\x1b[1;31xX\x1b[?25lY\x1b[?1;31mZ\x1b[>4;2mW\x1b[33mV", "XYZW@a0a0a0 V@aa8800"},
        ColorCase{"\x1b[30mA\x1b[41mB\x1b[99mC\x1b[31xD", "ABCD@a0a0a0"},
        ColorCase{"\x1b[33mye\x1b[34mbl\x1b[35mpu\x1b[36mcy\x1b[37mwh",
                  "ye@aa8800 bl@0000cc pu@aa00cc cy@0080aa wh@a0a0a0"},
        ColorCase{"a\xe9\rb\tc\x01\x7f", "a.b     c@a0a0a0"},
        ColorCase{"\x1b[31mred\nstill", "red@aa0000|still@aa0000"},
        ColorCase{"\x1bXplain\x1b", "plain@a0a0a0"},
        ColorCase{"\x1b[99999999999999999931mX", "X@a0a0a0"}));

// A server may send parameters without end: they are read in constant room,
// and the codes at the end still count.
TEST(Ansi, EndlessParametersAreReadInConstantRoom) {
    Display d;
    d.feed("\x1b[");
    std::string chunk;
    for (int i = 0; i < 1000; i++)
        chunk += "1;38;5;99999999999;";
    for (int i = 0; i < 100; i++)
        d.feed(chunk);
    d.feed("32mX");
    EXPECT_EQ(describe_colors(d.text), "X@55ff55");
}

TEST(Ansi, ReverseDarkensTheWholeBackground) {
    Display d;
    d.feed("\x1b[7mX");
    EXPECT_EQ(d.background, 0x404040u);
    d.feed("\x1b[0mY");
    EXPECT_EQ(d.background, 0u);
}

TEST(Ansi, ResetEscapePushesTheScreenUp) {
    Display d;
    d.feed("\x1b[31mabc\x1b"
           "c"
           "x");
    // 2 x 5 visible lines + 1 blank lines follow "abc", in plain white.
    EXPECT_EQ(d.text.last_line, 11);
    EXPECT_EQ(describe_colors(d.text), "abc@aa0000" + std::string(10, '|') + "|x@a0a0a0");
}

TEST(Ansi, SetColorTakesTheHeldForm) {
    Display d;
    d.ansi.set_color(1, 0x33);
    d.ansi.write("gold");
    d.ansi.set_color(0, 0x37);
    d.ansi.write("!");
    EXPECT_EQ(describe_colors(d.text), "gold@ffff55 !@a0a0a0");
}

TEST(Ansi, PaletteChangesApplyToLaterColoursOnly) {
    Display d;
    const text_rgb *zmud = ansi_color_zmud;
    d.feed("\x1b[31ma");
    d.ansi.palette = &zmud;
    d.feed("\x1b[32mb\x1b[31mc");
    d.ansi.rerender();
    EXPECT_EQ(describe_colors(d.text), "a@aa0000 b@00b300 c@800000");
}

TEST(Ansi, PaletteTables) {
    struct {
        int setting, code, attributes;
        text_rgb rgb;
    } cases[] = {
        {0, 0x31, 4, 0xFF5555}, {0, 0, 0, 0xA0A0A0},     {0, 0x33, 8, 0x774000},
        {1, 0x37, 0, 0xCCCCCC}, {1, 0x34, 4, 0x8080FF},  {2, 0x32, 0, 0x00B300},
        {3, 0x37, 0, 0xFFFFFF}, {3, 0x37, 4, 0x808080},  {3, 0, 4, 0x808080},
        {9, 0x36, 2, 0x0080AA}, {0, 0x35, 16, 0xAA00CC},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ansi_palette_color(ansi_palette_for_setting(c.setting), c.code, c.attributes),
                  c.rgb)
            << c.setting << " " << c.code << " " << c.attributes;
}

TEST(Ansi, RerenderRebuildsTextAndKeepsTheCurrentColour) {
    Display d;
    d.text.set_wrap_width(60);
    d.feed("\x1b[31maaaa bbbb\n\x1b[32mcc\tdd\x1b[34m");
    std::string before = describe_colors(d.text);
    EXPECT_EQ(before, "aaaa @aa0000|bbbb@aa0000|cc   @00aa00|   dd@00aa00");
    d.text.wrap_enabled = 0;
    d.ansi.rerender();
    EXPECT_EQ(describe_colors(d.text), "aaaa bbbb@aa0000|cc      dd@00aa00");
    // Blue was chosen after the last text; it must still be in force.
    d.ansi.write("ee");
    EXPECT_EQ(describe_colors(d.text), "aaaa bbbb@aa0000|cc      dd@00aa00 ee@0000cc");
}

TEST(Ansi, RerenderDoesNotCutLongRuns) {
    Display d;
    std::string line(20000, 'x');
    d.text.wrap_enabled = 0;
    d.ansi.write(line.c_str());
    d.ansi.rerender();
    EXPECT_EQ(d.text.line_length(0), 20000);
}

TEST(Ansi, SuspendedTextIsRecordedAndShownOnResume) {
    Display d;
    d.feed("before\n");
    d.ansi.suspend_updates();
    d.ansi.clear_scrollback();
    d.feed("\x1b[31mdiverted");
    EXPECT_EQ(describe_lines(d.text), "before$|");
    EXPECT_EQ(d.ansi.resume_updates(), 1);
    EXPECT_EQ(describe_colors(d.text), "diverted@aa0000");
    EXPECT_EQ(d.ansi.resume_updates(), 0);
}

TEST(Ansi, ClearScrollbackEmptiesListAndText) {
    Display d;
    d.feed("\x1b[31mold\n");
    d.ansi.clear_scrollback();
    d.feed("new");
    EXPECT_EQ(describe_colors(d.text), "new@a0a0a0");
    EXPECT_EQ(d.ansi.render_list().node_count(), 0u);
    d.ansi.rerender_flush();
    EXPECT_EQ(d.ansi.render_list().node_count(), 1u);
}

std::string list_text(const orvo_render_list &list) {
    std::string out;
    list.for_each_node([&](const std::string &text, const orvo_render_color &) { out += text; });
    return out;
}

// Each node as text@rgb/attributes/code.
std::string list_nodes(const orvo_render_list &list) {
    std::string out;
    char tag[32];
    list.for_each_node([&](const std::string &text, const orvo_render_color &c) {
        snprintf(tag, sizeof tag, "@%06x/%d/%x ", c.rgb, c.attributes, c.color_code);
        out += text + tag;
    });
    return out;
}

// The render list reads the text it shares with the window's store, and
// its colours, from the store; whatever then happens to the store, the list
// keeps every byte that was written, exactly as written, in its colours.
TEST(RenderList, KeepsItsTextWhateverHappensToTheStore) {
    struct Case {
        const char *name;
        void (*act)(orvo_ansi_interpreter &, std::unique_ptr<orvo_text_store> &);
    };
    const Case cases[] = {
        {"nothing", [](orvo_ansi_interpreter &, std::unique_ptr<orvo_text_store> &) {}},
        {"store cleared",
         [](orvo_ansi_interpreter &, std::unique_ptr<orvo_text_store> &s) { s->Clear(); }},
        {"store replaced",
         [](orvo_ansi_interpreter &, std::unique_ptr<orvo_text_store> &s) {
             s = std::make_unique<orvo_text_store>();
         }},
        {"re-rendered",
         [](orvo_ansi_interpreter &a, std::unique_ptr<orvo_text_store> &) { a.rerender(); }},
        {"re-rendered twice",
         [](orvo_ansi_interpreter &a, std::unique_ptr<orvo_text_store> &) {
             a.rerender();
             a.rerender();
         }},
        {"suspended and resumed",
         [](orvo_ansi_interpreter &a, std::unique_ptr<orvo_text_store> &) {
             a.suspend_updates();
             a.write("while away\n");
             a.resume_updates();
         }},
        {"re-wrapped",
         [](orvo_ansi_interpreter &, std::unique_ptr<orvo_text_store> &s) {
             s->set_wrap_width(30);
             s->recalc_line_sizes();
         }},
    };
    // `copy` writes a copy of each text, which no store can share: the list
    // then keeps all text and colours itself, the way to compare with.
    struct Sink : orvo_ansi_sink {
        explicit Sink(bool copy) : copy(copy) {}
        void set_color_direct(text_rgb fg, text_rgb) override { store->SetTextColor(fg); }
        void write_direct(const char *t, size_t n) override {
            std::string own(t, n);
            store->AppendRawText(copy ? own.data() : t, n);
        }
        void clear_text() override { store->Clear(); }
        int visible_line_count() override { return 5; }
        bool copy;
        std::unique_ptr<orvo_text_store> store = std::make_unique<orvo_text_store>();
    };
    // Leading line feeds, tabs and high bytes are stored other than written;
    // bright and reverse give colours the store cannot tell from others.
    const std::string first = "\n\nred\x1b[31m one\ttab\n\x1b[0mplain ", high = "caf\xe9 ";
    const std::string colours = "\x1b[1;32mgreen\x1b[7m reverse\x1b[0;37m white\x1b[0m\n";
    for (const Case &c : cases) {
        std::string nodes[2];
        for (bool copy : {false, true}) {
            Sink sink(copy);
            orvo_ansi_interpreter ansi(sink);
            ansi.display_socket_data(first.data(), static_cast<int>(first.size()));
            ansi.write(high.c_str());
            ansi.write("shared line\n");
            ansi.display_socket_data(colours.data(), static_cast<int>(colours.size()));
            c.act(ansi, sink.store);
            ansi.write("after");
            ansi.rerender_flush();
            std::string want = "\n\nred one\ttab\nplain caf\xe9 shared line\ngreen reverse white\n";
            if (std::string(c.name) == "suspended and resumed")
                want += "while away\n";
            EXPECT_EQ(list_text(ansi.render_list()), want + "after") << c.name;
            nodes[copy] = list_nodes(ansi.render_list());
        }
        EXPECT_EQ(nodes[0], nodes[1]) << c.name;
        EXPECT_NE(nodes[0].find(" reverse@00aa00/16/32 "), std::string::npos) << c.name;
    }
}

// Text the store keeps unchanged is not kept a second time by the list.
TEST(RenderList, SharesTheStoresCopyOfPlainText) {
    Display d;
    std::string line = "\x1b[32mgreen\x1b[0m and a plain line of text to fill the scrollback\n";
    std::string stream, shown;
    while (stream.size() < (1 << 20)) {
        stream += line;
        shown += "green and a plain line of text to fill the scrollback\n";
    }
    d.feed(stream);
    d.ansi.rerender_flush();
    EXPECT_LT(d.ansi.render_list().heap_bytes(), stream.size() / 4);
    d.ansi.rerender();
    EXPECT_LT(d.ansi.render_list().heap_bytes(), stream.size() / 4);
    EXPECT_EQ(list_text(d.ansi.render_list()), shown);
}

// Hostile streams keep no more than their text: escapes alone add nothing,
// and a line that never ends is kept whole, wrapped to the width.
TEST(Ansi, HostileStreamsKeepOnlyTheirText) {
    Display d;
    d.text.set_wrap_width(100);
    std::string escapes;
    while (escapes.size() < 200000)
        escapes += "\x1b[1;31m\x1b[0m\x1b[38;5;208m\x1b[?25l\x1b[32m";
    d.feed(escapes);
    d.ansi.rerender_flush();
    EXPECT_EQ(d.text.text_size(), 0u);
    EXPECT_EQ(d.ansi.render_list().node_count(), 0u);
    EXPECT_LT(d.text.heap_bytes() + d.ansi.render_list().heap_bytes(), 64u << 10);

    std::string endless;
    while (endless.size() < 300000)
        endless += "a word ";
    for (size_t at = 0; at < endless.size(); at += 10000)
        d.feed(endless.substr(at, 10000));
    std::string joined;
    for (int line = 0; line <= d.text.last_line; line++) {
        EXPECT_FALSE(d.text.line_hard_newline(line));
        EXPECT_LE(d.text.line_length(line), 9);
        joined += d.text.line_text(line);
    }
    EXPECT_EQ(joined, endless);
    d.ansi.rerender_flush();
    EXPECT_EQ(list_text(d.ansi.render_list()), endless);
}

TEST(Ansi, LineHookGetsEveryCompleteLine) {
    Display d;
    d.ansi.write("ab");
    d.feed("c\nde\x1b[31m\nf");
    EXPECT_EQ(d.hooked, (std::vector<std::string>{"abc", "de"}));
    EXPECT_EQ(d.ansi.trigger_pending(), 1);
    d.ansi.force_trigger_line();
    EXPECT_EQ(d.hooked.back(), "f");
    EXPECT_EQ(d.ansi.trigger_pending(), 0);
    EXPECT_EQ(line_hook_busy, 0);
}

TEST(Ansi, HookWritingTextIsNotFedBack) {
    struct Echo : Display {
        void single_line_trigger(Buffer &line) override {
            hooked.push_back(line.text);
            ansi.write("echo\n");
        }
    } d;
    d.feed("one\n");
    EXPECT_EQ(d.hooked, (std::vector<std::string>{"one"}));
    EXPECT_EQ(describe_lines(d.text), "one$|echo$|");
}

TEST(Ansi, LongRunsAreCutInto256ByteWrites) {
    struct Counting : Display {
        void write_direct(const char *text, size_t length) override {
            sizes.push_back(length);
            Display::write_direct(text, length);
        }
        std::vector<size_t> sizes;
    } d;
    d.feed(std::string(600, 'a'));
    EXPECT_EQ(d.sizes, (std::vector<size_t>{256, 256, 88}));
}

// The pieces the window is given: a read is cut at escapes, after line
// feeds and every 256 bytes; dropped control bytes and high bytes (shown as
// '.') stay inside their piece.
struct Pieces : Display {
    void write_direct(const char *text, size_t length) override {
        pieces.emplace_back(text, length);
        Display::write_direct(text, length);
    }
    std::vector<std::string> pieces;
};

TEST(Ansi, WritesAreCutAtEscapesLineFeedsAndTheLimit) {
    Pieces d;
    std::string a255(255, 'a'), a256(256, 'a');
    d.feed(a256 + "\nab\x1b[31mcd\n\x1b[0m" + "x\ry\xe9z\n" + a255 + "\rb\n" + "tail");
    EXPECT_EQ(d.pieces, (std::vector<std::string>{a256, "\n", "ab", "cd\n", "xy.z\n", a255 + "b",
                                                  "\n", "tail"}));
}

// The random numbers the tests below draw, the same on every run.
struct lcg {
    uint32_t seed;
    uint32_t operator()() {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    }
};

// Random reads of text with tabs, dropped control bytes and high bytes, long
// enough to cross the 256-byte limit: the pieces are those a byte-by-byte
// reading makes.
TEST(AnsiRandom, PiecesMatchAByteByByteReading) {
    lcg next{777u};
    const char alphabet[] = "abcdefgh \t\n\r\x01\x7f\xe9\x1c~";
    for (int round = 0; round < 200; round++) {
        Pieces d;
        std::vector<std::string> expected;
        std::string stream(next() % 1200, 'a');
        for (char &c : stream)
            c = next() % 4 ? 'a' + next() % 26 : alphabet[next() % (sizeof alphabet - 1)];
        for (size_t at = 0; at < stream.size();) {
            size_t n = 1 + next() % 700;
            n = n < stream.size() - at ? n : stream.size() - at;
            d.feed(stream.substr(at, n));
            std::string run;
            for (size_t i = at; i < at + n; i++) {
                unsigned char b = static_cast<unsigned char>(stream[i]);
                if (b == '\t' || (b >= 0x1C && b <= 0x7E) || b == '\n')
                    run += static_cast<char>(b);
                else if (b >= 0x80)
                    run += '.';
                if (!run.empty() && (b == '\n' || run.size() == 256)) {
                    expected.push_back(run);
                    run.clear();
                }
            }
            if (!run.empty())
                expected.push_back(run);
            at += n;
        }
        ASSERT_EQ(d.pieces, expected) << "round " << round;
        // And the per-line hook gets every complete line.
        std::string all;
        for (const std::string &piece : expected)
            all += piece;
        std::vector<std::string> lines;
        for (size_t from = 0, lf; (lf = all.find('\n', from)) != std::string::npos; from = lf + 1)
            lines.push_back(all.substr(from, lf - from));
        ASSERT_EQ(d.hooked, lines) << "round " << round;
    }
}

// Escapes lying whole in one read are taken in one go; read a byte at a
// time they go through the parser state by state. Random escapes with any
// mix of parameters (codes that mean nothing here, extended colours, empty
// and over-long parameters, sub-parameters, private markers, other finals)
// must give the same colours, attributes and text either way.
TEST(AnsiRandom, EscapesReadWholeMatchEscapesReadByteByByte) {
    lcg next{4242u};
    const char *params[] = {"0",  "1",  "2",  "5",   "7",      "22",      "31",  "32", "33", "34",
                            "35", "36", "37", "30",  "41",     "38",      "48",  "58", "5",  "2",
                            "",   "9",  "01", "031", "999999", "1234567", "3:1", "?1", "<"};
    const char *finals[] = {"m", "m", "m", "m", "x", "K", "\x1b"};
    auto render = [](const Display &d) {
        std::string out;
        d.ansi.render_list().for_each_node(
            [&](const std::string &text, const orvo_render_color &c) {
                out += text + "@" + std::to_string(c.rgb) + "/" + std::to_string(c.attributes) +
                       "/" + std::to_string(c.color_code) + " ";
            });
        return out;
    };
    for (int round = 0; round < 300; round++) {
        std::string stream;
        for (int k = 0, escapes = 1 + next() % 12; k < escapes; k++) {
            stream += "\x1b[";
            for (int n = 0, count = 1 + next() % 6; n < count; n++)
                stream +=
                    std::string(n ? ";" : "") + params[next() % (sizeof params / sizeof *params)];
            stream += finals[next() % (sizeof finals / sizeof *finals)];
            stream += std::string(next() % 3, static_cast<char>('a' + k));
        }
        Display whole, bytewise;
        whole.feed(stream);
        for (char c : stream)
            bytewise.feed(std::string(1, c));
        whole.ansi.rerender_flush();
        bytewise.ansi.rerender_flush();
        ASSERT_EQ(describe_colors(whole.text), describe_colors(bytewise.text)) << "round " << round;
        ASSERT_EQ(render(whole), render(bytewise)) << "round " << round;
        ASSERT_EQ(whole.ansi.attributes, bytewise.ansi.attributes) << "round " << round;
        ASSERT_EQ(whole.ansi.color_code, bytewise.ansi.color_code) << "round " << round;
    }
}

} // namespace

namespace {

// Any bytes, cut into reads of any size, in windows of any width: nothing
// crashes, no line holds a line feed, and re-wrapping the whole text from
// scratch gives exactly the lines that were built up while it arrived.
TEST(AnsiRandom, AnyBytesKeepTheStoreConsistent) {
    lcg next{12345u};
    const char alphabet[] = "ab \t\n\r\x1b[0123456789;m\xe9\x01";
    for (int round = 0; round < 40; round++) {
        Display d;
        int widths[] = {-5, 0, 5, 10, 35, 100, 799};
        d.text.set_wrap_width(widths[round % 7]);
        d.text.wrap_enabled = round % 5 != 0;
        std::string stream;
        for (int i = 0; i < 20000; i++)
            stream += next() % 4 == 0 ? static_cast<char>(next() & 0xFF)
                                      : alphabet[next() % (sizeof alphabet - 1)];
        for (size_t at = 0; at < stream.size();) {
            size_t n = 1 + next() % 700;
            n = n > stream.size() - at ? stream.size() - at : n;
            d.feed(stream.substr(at, n));
            at += n;
        }
        std::string built = describe_colors(d.text);
        for (int line = 0; line <= d.text.last_line; line++)
            ASSERT_EQ(d.text.line_text(line).find('\n'), std::string::npos);
        d.text.recalc_line_sizes();
        ASSERT_EQ(describe_colors(d.text), built) << "round " << round;
    }
}

} // namespace

namespace {

// A window that takes many lines in one write must end up exactly as one
// written a line at a time: the same lines, colours, render list and
// per-line hook calls, whatever the text and however it is cut into reads.
// One without a hook keeps the same open line.
struct Twins {
    Display lines, stretches, quiet;
    explicit Twins(int width) {
        stretches.many_lines = quiet.many_lines = true;
        quiet.hook = false;
        for (Display *d : {&lines, &stretches, &quiet})
            d->text.set_wrap_width(width);
    }
    void feed(const std::string &bytes) {
        for (Display *d : {&lines, &stretches, &quiet})
            d->feed(bytes);
    }
    // The colour in force left unapplied, as after resync_colors.
    void unapply() {
        for (Display *d : {&lines, &stretches, &quiet})
            d->ansi.applied_attributes = -1;
    }
    static std::string render(Display &d) {
        d.ansi.rerender_flush();
        std::string out;
        d.ansi.render_list().for_each_node([&](const std::string &text,
                                               const orvo_render_color &c) {
            out += text + "@" + std::to_string(c.rgb) + "/" + std::to_string(c.attributes) + " ";
        });
        return out;
    }
    void expect_same(const std::string &what) {
        EXPECT_EQ(describe_colors(stretches.text), describe_colors(lines.text)) << what;
        EXPECT_EQ(describe_lines(stretches.text), describe_lines(lines.text)) << what;
        EXPECT_EQ(render(stretches), render(lines)) << what;
        EXPECT_EQ(stretches.hooked, lines.hooked) << what;
        EXPECT_EQ(stretches.ansi.trigger_line.text, std::string(lines.ansi.trigger_line.text))
            << what;
    }
};

TEST(AnsiStretches, GiveTheSameTextAsLineByLine) {
    const std::string long_line(5000, 'w');
    const char *streams[] = {
        "one\r\ntwo\r\nthree\r\n",
        "a\n\n\nb\n",
        "\x1b[1;31mred\r\nstill red\r\n\x1b[0mplain\r\n\x1b[32mgreen",
        "tab\there\n\ttab first\ncol\xe9\xff\x01\x7f end\n",
        "split \x1b[3",
        "6mcyan after a cut\n\x1b",
        "[0m\n",
        "\x1b"
        "cafter reset\n",
        "wrapping words across a narrow window, several times over\nand again\n",
    };
    for (int width : {35, 100000}) {
        Twins t(width);
        for (const char *s : streams) {
            t.feed(s);
            t.expect_same(s);
        }
        t.feed(long_line + "\n" + long_line);
        t.expect_same("long lines");
        t.feed(long_line); // the open line passes the hook's 7999 characters
        t.expect_same("open line cut");
        t.unapply();
        t.feed("x\r\ny\r\n");
        t.expect_same("unapplied colour");
    }
}

TEST(AnsiStretches, RandomReadsGiveTheSameTextAsLineByLine) {
    lcg next{31337u};
    const char *pieces[] = {"word ",        "\r\n",       "\n",      "\t",      "\xe9",
                            "\x01",         "\x1b[1;33m", "\x1b[0m", "\x1b[7m", "\x1b[22m",
                            "\x1b[38;5;9m", "\x1b[?25l",  "\x1b",    ";",       "x"};
    for (int round = 0; round < 60; round++) {
        Twins t(round % 3 ? 60 + round : 100000);
        std::string stream;
        for (int i = 0, n = 200 + next() % 800; i < n; i++)
            stream += pieces[next() % (sizeof pieces / sizeof *pieces)];
        for (size_t at = 0; at < stream.size();) {
            size_t n = 1 + next() % 300;
            n = n < stream.size() - at ? n : stream.size() - at;
            t.feed(stream.substr(at, n));
            if (next() % 8 == 0)
                t.unapply();
            at += n;
        }
        t.expect_same("round " + std::to_string(round));
        if (HasFailure())
            return;
    }
}

} // namespace

// The player's highlight colours the text between its ends whatever the
// escapes say; an escape read meanwhile colours the text after it, and the
// log keeps the highlight's colour.
TEST(Ansi, HighlightOverridesTheEscapesUntilItEnds) {
    Display d;
    d.feed("\x1b[32mhi ");
    d.ansi.set_highlight(0x123456);
    d.feed("B\x1b[31mob");
    d.ansi.set_highlight(-1);
    d.feed(" there\n");
    EXPECT_EQ(describe_colors(d.text), "hi @00aa00 Bob@123456  there@aa0000|");
    d.ansi.rerender_flush();
    EXPECT_EQ(list_nodes(d.ansi.render_list()),
              "hi @00aa00/0/32 Bob@123456/0/0  there\n@aa0000/0/31 ");
}
