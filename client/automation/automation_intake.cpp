#include "automation/automation_intake.h"

#include <cstring>

void automation_intake::feed(const char *run, size_t length, int64_t now_ms, intake_display &out) {
    while (length > 0) {
        const char *lf = static_cast<const char *>(std::memchr(run, '\n', length));
        if (!lf) {
            size_t room = kMaxHeld - held_.size();
            size_t take = length < room ? length : room;
            held_.append(run, take);
            run += take;
            length -= take;
            if (held_.size() == kMaxHeld)
                force(now_ms, out);
            continue;
        }
        size_t n = static_cast<size_t>(lf - run) + 1;
        if (held_.empty()) {
            process(run, n, now_ms, out);
        } else {
            held_.append(run, n);
            process(held_.data(), held_.size(), now_ms, out);
            held_.clear();
        }
        run += n;
        length -= n;
    }
}

void automation_intake::force(int64_t now_ms, intake_display &out) {
    if (held_.empty())
        return;
    process(held_.data(), held_.size(), now_ms, out);
    held_.clear();
}

// The escapes are skipped as the display reads them: ESC '[' up to a final
// byte, or ESC and one byte. A sequence cut by the end of a piece goes on
// in the next.
void automation_intake::strip(const char *raw, size_t length) {
    plain_.clear();
    raw_at_.clear();
    size_t end = length;
    while (end > 0 && (raw[end - 1] == '\n' || raw[end - 1] == '\r'))
        end--;
    for (size_t i = 0; i < end; i++) {
        unsigned char c = static_cast<unsigned char>(raw[i]);
        switch (state_) {
        case escape::none:
            if (c == 27) {
                state_ = escape::after_escape;
            } else {
                plain_.push_back(static_cast<char>(c));
                raw_at_.push_back(i);
            }
            break;
        case escape::after_escape:
            state_ = c == '[' ? escape::in_sequence : escape::none;
            break;
        case escape::in_sequence:
            if (c >= 0x40 && c <= 0x7E)
                state_ = escape::none;
            break;
        }
    }
    raw_at_.push_back(raw_at_.empty() ? end : raw_at_.back() + 1);
}

void automation_intake::process(const char *raw, size_t length, int64_t now_ms,
                                intake_display &out) {
    strip(raw, length);
    engine_.process_line(plain_.data(), plain_.size(), now_ms, outcome_);
    if (outcome_.gag)
        show_gagged(raw, length, out);
    else if (outcome_.highlights.empty())
        out.show(raw, length);
    else
        show_highlighted(raw, length, out);
    if (every_line_ || !outcome_.commands.empty() || !outcome_.sounds.empty() || !outcome_.messages.empty() ||
        outcome_.speak || outcome_.notify)
        out.line_done(outcome_, plain_);
}

// A gagged line leaves its escapes: the colour they set holds for the lines
// after it, as if the line had been shown.
void automation_intake::show_gagged(const char *raw, size_t length, intake_display &out) {
    escapes_.clear();
    size_t p = 0;
    for (size_t i = 0; i < length; i++) {
        if (p < plain_.size() && raw_at_[p] == i) {
            p++;
            continue;
        }
        if (raw[i] != '\n' && raw[i] != '\r')
            escapes_.push_back(raw[i]);
    }
    if (!escapes_.empty())
        out.show(escapes_.data(), escapes_.size());
}

// Each stretch of characters in one colour goes out on its own; the escapes
// before a character go out with the stretch before it, so an escape still
// sets the colour of the text after the highlight.
void automation_intake::show_highlighted(const char *raw, size_t length, intake_display &out) {
    const size_t n = plain_.size();
    paint_.assign(n, -1);
    for (const highlight_span &h : outcome_.highlights)
        for (int i = h.begin < 0 ? 0 : h.begin; i < h.end && static_cast<size_t>(i) < n; i++)
            paint_[static_cast<size_t>(i)] = h.rgb;
    size_t done = 0;
    if (n > 0 && raw_at_[0] > 0) {
        out.show(raw, raw_at_[0]);
        done = raw_at_[0];
    }
    for (size_t b = 0; b < n;) {
        size_t e = b + 1;
        while (e < n && paint_[e] == paint_[b])
            e++;
        size_t to = e < n ? raw_at_[e] : raw_at_[n];
        if (paint_[b] >= 0)
            out.highlight(paint_[b]);
        out.show(raw + done, to - done);
        if (paint_[b] >= 0)
            out.highlight(-1);
        done = to;
        b = e;
    }
    if (done < length)
        out.show(raw + done, length - done);
}

std::string text_without_escapes(const char *raw, size_t length) {
    std::string out;
    int state = 0;
    for (size_t i = 0; i < length; i++) {
        const char c = raw[i];
        if (state == 1)
            state = c == '[' ? 2 : 0;
        else if (state == 2)
            state = c >= 0x40 && c <= 0x7E ? 0 : 2;
        else if (c == 27)
            state = 1;
        else if (c != '\r' && c != '\n')
            out.push_back(c);
    }
    return out;
}
