// The two log formats, written from the render list so that the log has the
// line breaks of the text as it was written, not those of the window.
#include <cstring>
#include <string>

#include "text/ansi_palette.h"
#include "text/orvo_ansi_interpreter.h"
#include "util/plain_text.h"

namespace {

// One rule of the HTML style sheet: a printf format that takes six hex digits, plus the palette
// row and variant whose default colour fills it.
struct style_class {
    const char *line;
    int row;
    int variant; // 0 dim, 1 normal, 2 bright
};

// clang-format off
const style_class style_classes[21] = {
    {".dwhite  {color:%06x}\n", 0, 0}, {".white   {color:%06x}\n", 0, 1}, {".bwhite  {color:%06x}\n", 0, 2},
    {".dred    {color:%06x}\n", 1, 0}, {".red     {color:%06x}\n", 1, 1}, {".bred    {color:%06x}\n", 1, 2},
    {".dyellow {color:%06x}\n", 2, 0}, {".yellow  {color:%06x}\n", 2, 1}, {".byellow {color:%06x}\n", 2, 2},
    {".dgreen  {color:%06x}\n", 3, 0}, {".green   {color:%06x}\n", 3, 1}, {".bgreen  {color:%06x}\n", 3, 2},
    {".dcyan   {color:%06x}\n", 4, 0}, {".cyan    {color:%06x}\n", 4, 1}, {".bcyan   {color:%06x}\n", 4, 2},
    {".dblue   {color:%06x}\n", 5, 0}, {".blue    {color:%06x}\n", 5, 1}, {".bblue   {color:%06x}\n", 5, 2},
    {".dpurple {color:%06x}\n", 6, 0}, {".purple  {color:%06x}\n", 6, 1}, {".bpurple {color:%06x}\n", 6, 2},
};
// clang-format on

std::string span_class(const orvo_render_color &c) {
    // The name matches a class written by write_html_header; color_code 0 shares white's class,
    // and any other unlisted code gives "bogus", which has no style rule.
    const char *name;
    switch (c.color_code) {
    case 0:
    case 0x37:
        name = "white";
        break;
    case 0x31:
        name = "red";
        break;
    case 0x32:
        name = "green";
        break;
    case 0x33:
        name = "yellow";
        break;
    case 0x34:
        name = "blue";
        break;
    case 0x35:
        name = "purple";
        break;
    case 0x36:
        name = "cyan";
        break;
    default:
        return "bogus";
    }
    // For example, code 0x31 with attributes 4 gives "bred", with 8 gives "dred", and with
    // anything else gives "red".
    const char *prefix = c.attributes == 4 ? "b" : (c.attributes == 8 ? "d" : "");
    return std::string(prefix) + name;
}

// Only <, > and & are replaced, which is enough for text inside pre; the escaped text is built in
// full, then written with one fwrite.
void write_html_escaped(FILE *f, const std::string &plain) {
    std::string out;
    out.reserve(plain.size());
    for (char c : plain) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else
            out += c;
    }
    std::fwrite(out.data(), 1, out.size(), f);
}

// ctime_r's text ends in a line break, and on failure the title gets only a line break. Each style
// rule takes ansi_color_default[row * 3 + variant], so .bred (row 1, variant 2) uses index 5.
void write_html_header(FILE *f, time_t now) {
    char when[32];
    if (!ctime_r(&now, when))
        std::strcpy(when, "\n");
    std::fputs("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n", f);
    std::fprintf(f, "<html>\n<head>\n<title>Varnholm Logfile - %s</title>\n", when);
    std::fputs("<meta http-equiv=\"Content-Type\" content=\"text/html;charset=utf-8\" >\n", f);
    std::fputs("<style type=\"text/css\">\n", f);
    std::fputs("body     {background-color:#000000}\n", f);
    // The log keeps the game's own colours whatever palette the screen uses.
    for (const style_class &s : style_classes)
        std::fprintf(f, s.line, ansi_color_default[s.row * 3 + s.variant]);
    std::fputs("</style>\n", f);
    std::fputs("</head>\n", f);
    std::fputs("<body><pre><tt>\n", f);
}

} // namespace

// This form stamps the log with the current time; the other form takes the time from its caller.
void orvo_ansi_interpreter::render_html_to_file(FILE *f) {
    render_html_to_file(f, time(nullptr));
}

void orvo_ansi_interpreter::render_html_to_file(FILE *f, time_t now) {
    rerender_flush();
    write_html_header(f, now);
    std::string plain;
    // Each render node becomes one span of its class; its text goes through utf8_string_print into
    // plain, which is reused across nodes, then is escaped.
    render_list_.for_each_node([&](const std::string &text, const orvo_render_color &c) {
        std::fprintf(f, "<span class=\"%s\">", span_class(c).c_str());
        plain.clear();
        utf8_string_print(text.data(), text.size(), plain);
        write_html_escaped(f, plain);
        std::fputs("</span>", f);
    });
    // This closes the elements that write_html_header opened.
    std::fputs("\n</tt></pre></body>\n</html>\n", f);
}

// The same walk as the HTML form, with no spans, header or escaping: each node's printed text is
// written as it comes.
void orvo_ansi_interpreter::render_text_to_file(FILE *f) {
    rerender_flush();
    std::string plain;
    render_list_.for_each_node([&](const std::string &text, const orvo_render_color &) {
        plain.clear();
        utf8_string_print(text.data(), text.size(), plain);
        std::fwrite(plain.data(), 1, plain.size(), f);
    });
}
