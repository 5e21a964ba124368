// The display-free half of an ANSI display: interprets the colour escapes in
// server text, keeps the colour state and the render list, assembles lines
// for the per-line hook, and drives a text window through orvo_ansi_sink.
// The widget orvo_ansi_display owns one and is its sink.
#pragma once

#include <cstddef>
#include <cstdio>
#include <ctime>

#include "text/orvo_render_list.h"
#include "text/text_rgb.h"
#include "util/buffer.h"

class orvo_transcript;

// What the interpreter needs of the window that shows its text.
class orvo_ansi_sink {
  public:
    virtual ~orvo_ansi_sink() = default;
    // Colour for text written from now on; the background is the whole
    // window's.
    virtual void set_color_direct(text_rgb fg, text_rgb bg) = 0;
    virtual void write_direct(const char *text, size_t length) = 0;
    virtual void clear_text() = 0;
    virtual int visible_line_count() = 0;
    // Called after the text has been rebuilt from the render list.
    virtual void rerender_done() {}
    // Called with every complete line written through write().
    virtual void single_line_trigger(Buffer &line) { (void)line; }
    // Whether write_direct may be given many lines at once: the server's
    // text then reaches the window in one write per stretch between
    // escapes instead of one per line, and the per-line hook runs for each
    // line of a write after the whole write is shown. Only for a window
    // whose hook writes nothing back.
    virtual bool takes_many_lines() const { return false; }
    // False for a window whose single_line_trigger does nothing: the
    // interpreter then keeps only the line still open, not every line.
    virtual bool hears_lines() const { return true; }
};

// The attribute in force. Only one holds at a time (bright replaces dim, and
// so on): these are values, not bits to combine.
enum ansi_attribute : int {
    ansi_attr_none = 0,
    ansi_attr_blink = 2,
    ansi_attr_bright = 4,
    ansi_attr_dim = 8,
    ansi_attr_reverse = 16,
};

// Escape parameters are held as the parser reads them: each decimal digit
// becomes one hexadecimal digit, so "33" is 0x33. A sequence with several
// parameters holds each one on its own ("1;31" is 1 and 0x31, never 0x131),
// which keeps every code below meaning the same alone or in a list, and
// keeps set_color(attribute, colour) a pair of one-parameter escapes.
enum ansi_sgr_code : int {
    sgr_reset = 0,
    sgr_bright = 1,
    sgr_dim = 2,
    sgr_blink = 5,
    sgr_reverse = 7,
    sgr_normal_intensity = 0x22,
    // Followed by "5;n" (palette index) or "2;r;g;b" (true colour), which
    // belong to it and are not codes of their own.
    sgr_extended_foreground = 0x38,
    sgr_extended_background = 0x48,
    sgr_extended_underline = 0x58,
};

// Colour codes in the held form; "default" is the colour after a reset.
enum ansi_color_code : int {
    ansi_code_default = 0,
    ansi_code_red = 0x31,
    ansi_code_green = 0x32,
    ansi_code_yellow = 0x33,
    ansi_code_blue = 0x34,
    ansi_code_purple = 0x35,
    ansi_code_cyan = 0x36,
    ansi_code_white = 0x37,
};

// Set while the per-line hook runs, so that text the hook itself writes is
// not fed back into it.
extern int line_hook_busy;

class orvo_ansi_interpreter {
  public:
    explicit orvo_ansi_interpreter(orvo_ansi_sink &sink);

    // Server text with escapes; the parse state carries over between calls.
    void display_socket_data(const char *data, int length);
    // Plain text in the current colour.
    void write(const char *text);
    void write(const char *text, size_t length);
    void set_color(int attribute_code, int color_code);
    void reset_colors();
    void resync_colors();
    // The player's highlight: text written from now on takes this colour
    // (0xRRGGBB) whatever its escapes say, until -1 gives the escapes'
    // colour back. Escapes read meanwhile still count for the text after.
    void set_highlight(int rgb);
    void clear_scrollback();
    // The last text written leaves its line open (the echo of a typed
    // line): unless the next text begins a line itself, a line feed goes
    // before it, so that a server's answer is not glued to the echo.
    void end_line_before_next_text() { line_left_open_ = true; }
    void suspend_updates() { updates_suspended = 1; }
    // Returns 1 when the text was rebuilt (updates had been suspended).
    int resume_updates();
    void rerender();

    int trigger_pending() const { return trigger_line.length > 0; }
    void force_trigger_line();

    // Logs (the caller opens and closes the file).
    void render_html_to_file(FILE *f);
    void render_html_to_file(FILE *f, time_t now);
    void render_text_to_file(FILE *f);

    void set_transcript(orvo_transcript *t) { transcript = t; }
    const orvo_render_list &render_list() const { return render_list_; }
    void rerender_flush();

    enum parse_states { plain_text = 1, after_escape = 2 };
    // Within after_escape.
    enum sequence_states { escape_start = 0, csi_parameters = 1 };

    Buffer trigger_line;
    int parse_state = plain_text;
    int sequence_state = escape_start;
    int param_value = 0; // the parameter being read, held form
    int attributes = ansi_attr_none;
    int applied_attributes = -1;
    int color_code = ansi_code_default;
    int applied_color_code = -1;
    int updates_suspended = 0;
    // The table colours come from; the display points it at the global
    // palette, tests at a table of their own.
    const text_rgb *const *palette;
    orvo_transcript *transcript = nullptr;

    // ESC followed by the byte; only 'c' (reset and push the screen up) acts.
    void process_ansi_code(char final_byte);
    // One parameter in the held form, as if ESC '[' code final had arrived.
    void process_ansi_code(int code, char final_byte);
    void process_ansi_color();

  private:
    // What the parameters of one sequence come to, folded as each parameter
    // ends: the last code that sets the attribute and the last that sets the
    // colour win, exactly as if each had arrived in an escape of its own.
    // Folding as we go keeps the state the same size however many
    // parameters a server sends.
    struct sgr_effect {
        int attributes = -1; // -1 leaves it as it is
        int color_code = -1;
        void add(int code);
    };
    // extended_skip_ while a 38, 48 or 58 is being read: extended_mode when
    // its mode ("5" or "2") comes next, otherwise the number of components
    // still to come.
    static constexpr int extended_mode = -1;

    int parse_escape(const unsigned char *p, int n);
    int begin_escape(const unsigned char *p, int n);
    void start_escape();
    void end_parameter();
    void end_sequence(char final_byte);
    void apply_sgr(const sgr_effect &e);
    void rerender_save_color(const orvo_render_color &c);
    void rerender_save_string(const char *text, size_t length);
    void apply_color(text_rgb rgb, int attrs);
    // Where the line feeds of a write may be, as far as its writer knows.
    enum line_feeds { lf_anywhere, lf_last_only, lf_none };
    void write_text(const char *text, size_t length, line_feeds where);
    void feed_trigger_line(const char *text, size_t length);
    void feed_trigger_piece(const char *text, size_t length);
    void keep_partial_line(const char *text, size_t length, line_feeds where);

    // The rest of the sequence being read (param_value is above).
    sgr_effect sequence_effect_;
    int extended_skip_ = 0;
    bool param_has_sub_ = false; // the parameter has ':' sub-parameters
    bool private_sequence_ = false;

    bool line_left_open_ = false;
    bool hears_lines_ = true; // the sink's, asked at each write
    int highlight_rgb_ = -1;

    orvo_ansi_sink &sink_;
    orvo_render_list render_list_;
    orvo_render_color run_color_;
    orvo_render_color pending_color_;
};
