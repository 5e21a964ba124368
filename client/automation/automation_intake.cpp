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
            flush(out); // before the held text goes
            held_.clear();
        }
        run += n;
        length -= n;
    }
    flush(out);
}

void automation_intake::force(int64_t now_ms, intake_display &out) {
    if (held_.empty())
        return;
    process(held_.data(), held_.size(), now_ms, out);
    flush(out);
    held_.clear();
}

void automation_intake::show_later(const char *raw, size_t length, intake_display &out) {
    if (waiting_ && waiting_ + waiting_length_ == raw) {
        waiting_length_ += length;
        return;
    }
    flush(out);
    waiting_ = raw;
    waiting_length_ = length;
}

void automation_intake::flush(intake_display &out) {
    if (waiting_ && waiting_length_ > 0)
        out.show(waiting_, waiting_length_);
    waiting_ = nullptr;
    waiting_length_ = 0;
}

// The escapes are skipped as the display reads them: ESC '[' up to a final
// byte, or ESC and one byte. A sequence cut by the end of a piece goes on
// in the next. The text between escapes is copied whole.
void automation_intake::strip(const char *raw, size_t length) {
    plain_.clear();
    stretches_.clear();
    size_t end = length;
    while (end > 0 && (raw[end - 1] == '\n' || raw[end - 1] == '\r'))
        end--;
    size_t i = 0;
    while (i < end) {
        if (state_ == escape::after_escape) {
            state_ = raw[i++] == '[' ? escape::in_sequence : escape::none;
            continue;
        }
        if (state_ == escape::in_sequence) {
            if (raw[i] >= 0x40 && raw[i] <= 0x7E)
                state_ = escape::none;
            i++;
            continue;
        }
        const void *esc = std::memchr(raw + i, 27, end - i);
        size_t stop = esc ? static_cast<size_t>(static_cast<const char *>(esc) - raw) : end;
        if (stop > i) {
            stretches_.push_back({plain_.size(), i});
            plain_.append(raw + i, stop - i);
        }
        if (!esc)
            break;
        i = stop + 1;
        state_ = escape::after_escape;
    }
    plain_end_raw_ = stretches_.empty()
                         ? end
                         : stretches_.back().raw + (plain_.size() - stretches_.back().plain);
}

// Where a character of the plain line is in the line as it came; the plain
// line's length gives the place just after its last character.
size_t automation_intake::raw_at(size_t plain_index) const {
    if (plain_index >= plain_.size())
        return plain_end_raw_;
    size_t k = stretches_.size();
    while (k > 1 && stretches_[k - 1].plain > plain_index)
        k--;
    return stretches_[k - 1].raw + (plain_index - stretches_[k - 1].plain);
}

void automation_intake::process(const char *raw, size_t length, int64_t now_ms,
                                intake_display &out) {
    strip(raw, length);
    engine_.process_line(plain_.data(), plain_.size(), now_ms, outcome_);
    if (outcome_.gag) {
        flush(out);
        show_gagged(raw, length, out);
    } else if (outcome_.highlights.empty()) {
        show_later(raw, length, out);
    } else {
        flush(out);
        show_highlighted(raw, length, out);
    }
    if (every_line_ || !outcome_.commands.empty() || !outcome_.sounds.empty() ||
        !outcome_.messages.empty() || outcome_.speak || outcome_.notify) {
        flush(out); // what the line sets off comes after it
        out.line_done(outcome_, plain_);
    }
}

// A gagged line leaves its escapes: the colour they set holds for the lines
// after it, as if the line had been shown.
void automation_intake::show_gagged(const char *raw, size_t length, intake_display &out) {
    escapes_.clear();
    size_t from = 0;
    for (size_t k = 0; k <= stretches_.size(); k++) {
        size_t to = k < stretches_.size() ? stretches_[k].raw : length;
        for (size_t i = from; i < to; i++)
            if (raw[i] != '\n' && raw[i] != '\r')
                escapes_.push_back(raw[i]);
        if (k < stretches_.size()) {
            size_t next_plain = k + 1 < stretches_.size() ? stretches_[k + 1].plain : plain_.size();
            from = stretches_[k].raw + (next_plain - stretches_[k].plain);
        }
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
    if (n > 0 && raw_at(0) > 0) {
        out.show(raw, raw_at(0));
        done = raw_at(0);
    }
    for (size_t b = 0; b < n;) {
        size_t e = b + 1;
        while (e < n && paint_[e] == paint_[b])
            e++;
        size_t to = raw_at(e);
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
