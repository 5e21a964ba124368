// Server text on its way into the main display, held a line at a time so
// that the triggers see each whole line before it is shown: a gagged line
// never reaches the display (nor the log and the transcript, which are
// written from what the display took), a highlighted one arrives with the
// matched characters in the trigger's colour, the text itself unchanged.
// A line without its line feed (a prompt) waits until `force` is called;
// the caller does that after three quiet ticks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "automation/automation_engine.h"

// Where the intake's output goes.
class intake_display {
  public:
    virtual ~intake_display() = default;
    // Server text with its escapes, as it arrived.
    virtual void show(const char *raw, size_t length) = 0;
    // The text that follows in colour 0xRRGGBB; -1 gives it its own colours.
    virtual void highlight(int rgb) = 0;
    // What a line (its text without escapes) set off besides gags and
    // highlights, after it was shown.
    virtual void line_done(const line_outcome &outcome, const std::string &line) = 0;
};

// Server text without its colour escapes and line ends, for a message.
std::string text_without_escapes(const char *raw, size_t length);

class automation_intake {
  public:
    // A line longer than this is passed on in pieces of this size, so a
    // server that never ends its line cannot grow the client.
    static constexpr size_t kMaxHeld = 16384;

    explicit automation_intake(automation_engine &engine) : engine_(engine) {}

    void feed(const char *run, size_t length, int64_t now_ms, intake_display &out);
    // line_done for every line, not only for those that set something off.
    void report_every_line(bool on) { every_line_ = on; }
    bool pending() const { return !held_.empty(); }
    // The line held back goes through the triggers as it stands (a prompt).
    void force(int64_t now_ms, intake_display &out);

  private:
    enum class escape { none, after_escape, in_sequence };

    // A stretch of the line between escapes: where it begins in plain_ and
    // in the line as it came.
    struct stretch {
        size_t plain;
        size_t raw;
    };

    void process(const char *raw, size_t length, int64_t now_ms, intake_display &out);
    void strip(const char *raw, size_t length);
    size_t raw_at(size_t plain_index) const;
    // Plain lines that follow each other in the run go out in one piece.
    void show_later(const char *raw, size_t length, intake_display &out);
    void flush(intake_display &out);
    void show_gagged(const char *raw, size_t length, intake_display &out);
    void show_highlighted(const char *raw, size_t length, intake_display &out);

    automation_engine &engine_;
    std::string held_;
    std::string plain_; // the line without escapes and line end
    std::vector<stretch> stretches_;
    size_t plain_end_raw_ = 0;      // where the line's end (or its last escapes) begins
    const char *waiting_ = nullptr; // plain lines not yet passed on
    size_t waiting_length_ = 0;
    std::vector<int> paint_; // the highlight colour of each character, -1 for none
    std::string escapes_;    // a gagged line's escapes
    line_outcome outcome_;
    escape state_ = escape::none;
    bool every_line_ = false;
};
