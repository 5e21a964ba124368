/*
 * Checks the HTML and plain-text logs that orvo_ansi_interpreter renders from its scrollback.
 * LogDisplay connects an interpreter to its own text store, and capture runs any writer against a
 * temporary file and reads the file back. html renders with the fixed time kWhen so
 * expected_header can rebuild the title. The tests cover an empty scrollback, markup escaping with
 * one span per colour run, a style sheet that stays on the default palette, and seven-bit output
 * of long text.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "tests/text/text_test_support.h"
#include "text/ansi_palette.h"
#include "text/orvo_ansi_interpreter.h"
#include "text/orvo_store_sink.h"

namespace {

const time_t kWhen = 1700000000;

struct LogDisplay : orvo_store_sink {
    LogDisplay() : orvo_store_sink(text), ansi(*this) { ansi.reset_colors(); }
    orvo_text_store text;
    orvo_ansi_interpreter ansi;
};

// Rewinds first because writing leaves the position at the end; the chunked reads keep output of
// any length.
template <class Write> std::string capture(Write write) {
    FILE *f = std::tmpfile();
    write(f);
    std::string out;
    std::rewind(f);
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.append(buf, n);
    std::fclose(f);
    return out;
}

std::string html(LogDisplay &d) {
    return capture([&](FILE *f) { d.ansi.render_html_to_file(f, kWhen); });
}

// ctime_r gives kWhen in local time with a trailing newline, so the expected title matches any
// time zone and includes that newline.
std::string expected_header() {
    char when[32];
    time_t t = kWhen;
    ctime_r(&t, when);
    return std::string("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n"
                       "<html>\n<head>\n<title>Varnholm Logfile - ") +
           when +
           "</title>\n"
           "<meta http-equiv=\"Content-Type\" content=\"text/html;charset=utf-8\" >\n"
           "<style type=\"text/css\">\n"
           "body     {background-color:#000000}\n"
           ".dwhite  {color:606060}\n.white   {color:a0a0a0}\n.bwhite  {color:ffffff}\n"
           ".dred    {color:550000}\n.red     {color:aa0000}\n.bred    {color:ff5555}\n"
           ".dyellow {color:774000}\n.yellow  {color:aa8800}\n.byellow {color:ffff55}\n"
           ".dgreen  {color:005500}\n.green   {color:00aa00}\n.bgreen  {color:55ff55}\n"
           ".dcyan   {color:008060}\n.cyan    {color:0080aa}\n.bcyan   {color:40ffff}\n"
           ".dblue   {color:000088}\n.blue    {color:0000cc}\n.bblue   {color:5050ff}\n"
           ".dpurple {color:550088}\n.purple  {color:aa00cc}\n.bpurple {color:ff40ff}\n"
           "</style>\n</head>\n<body><pre><tt>\n";
}

const char kFooter[] = "\n</tt></pre></body>\n</html>\n";

TEST(LogWriter, EmptyScrollback) {
    LogDisplay d;
    EXPECT_EQ(html(d), expected_header() + kFooter);
    EXPECT_EQ(capture([&](FILE *f) { d.ansi.render_text_to_file(f); }), "");
}

TEST(LogWriter, SpansEscapeMarkupAndFollowColourChanges) {
    LogDisplay d;
    // Bold plus red renders as bred, the newline after the reset is in white, and dim renders as
    // dwhite. The non-ASCII and control bytes after "cy" appear as a single '.'.
    std::string stream = "\x1b[1m\x1b[31ma < b & c\x1b[0m\n\x1b[2mdim>\x1b[0m\x1b[36mcy\xe9\x01";
    d.ansi.display_socket_data(stream.data(), static_cast<int>(stream.size()));
    // Text written by the client takes the current colour, so it joins the cyan span.
    d.ansi.write("\tend\n");
    EXPECT_EQ(html(d), expected_header() +
                           "<span class=\"bred\">a &lt; b &amp; c</span>"
                           "<span class=\"white\">\n</span>"
                           "<span class=\"dwhite\">dim&gt;</span>"
                           "<span class=\"cyan\">cy.\tend\n</span>" +
                           kFooter);
    EXPECT_EQ(capture([&](FILE *f) { d.ansi.render_text_to_file(f); }),
              "a < b & c\ndim>cy.\tend\n");
}

TEST(LogWriter, StyleSheetKeepsTheDefaultPaletteAndClearStartsOver) {
    LogDisplay d;
    const text_rgb *bright = ansi_color_bright;
    // "old" is written through the bright palette, but clear_scrollback removes it. The header's
    // style sheet still lists the default colours, and colour 0x31 becomes class red.
    d.ansi.palette = &bright;
    d.ansi.write("old");
    d.ansi.clear_scrollback();
    d.ansi.set_color(0, 0x31);
    d.ansi.write("new");
    EXPECT_EQ(html(d), expected_header() + "<span class=\"red\">new</span>" + kFooter);
}

TEST(LogWriter, ClientTextIsMadeSevenBitAndNeverCut) {
    LogDisplay d;
    // At 9000 characters this is longer than Buffer's 7999 limit, yet the text log keeps every
    // character. The two-byte é becomes one '.'.
    std::string big(9000, 'z');
    d.ansi.write(("caf\xc3\xa9 " + big).c_str());
    EXPECT_EQ(capture([&](FILE *f) { d.ansi.render_text_to_file(f); }), "caf. " + big);
}

} // namespace
