// An ANSI interpreter's sink that writes straight into a text store, with
// the window background kept beside it. Used where the text has no widget:
// tests, benchmarks and tools that render a captured stream.
#pragma once

#include "text/orvo_ansi_interpreter.h"
#include "text/orvo_text_store.h"

class orvo_store_sink : public orvo_ansi_sink {
  public:
    explicit orvo_store_sink(orvo_text_store &store) : store(store) {}

    void set_color_direct(text_rgb fg, text_rgb bg) override {
        store.SetTextColor(fg);
        background = bg;
    }
    void write_direct(const char *text, size_t length) override {
        store.AppendRawText(text, length);
    }
    void clear_text() override { store.Clear(); }
    int visible_line_count() override { return store.get_visible_line_count(); }
    bool takes_many_lines() const override { return many_lines; }

    orvo_text_store &store;
    text_rgb background = 0;
    // Writes of many lines, as a display gets them; off, one line a write.
    bool many_lines = false;
};
