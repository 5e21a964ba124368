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
    void clear_scrollback();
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

    Buffer trigger_line;
    int parse_state = 1;    // 1 plain text, 2 after an escape
    int sequence_state = 0; // in state 2: 0 right after the escape, 1 after '['
    int param_value = 0;
    int attributes = 0;
    int applied_attributes = -1;
    int color_code = 0;
    int applied_color_code = -1;
    int updates_suspended = 0;
    // The table colours come from; the display points it at the global
    // palette, tests at a table of their own.
    const text_rgb *const *palette;
    orvo_transcript *transcript = nullptr;

    void process_ansi_code(char final_byte);
    void process_ansi_code(int code, char final_byte);
    void process_ansi_color();

  private:
    void parse_escape_byte(unsigned char b);
    void rerender_save_color(const orvo_render_color &c);
    void rerender_save_string(const char *text, size_t length);
    void apply_color(text_rgb rgb, int attrs);
    void feed_trigger_line(const char *text, size_t length);

    orvo_ansi_sink &sink_;
    orvo_render_list render_list_;
    orvo_render_color run_color_;
    orvo_render_color pending_color_;
};
