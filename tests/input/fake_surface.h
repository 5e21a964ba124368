// An edit_surface on a plain string, with a cursor, a selection and a
// private clipboard, for testing the editor's rules without a display.
#pragma once

#include <optional>
#include <string>

#include "input/edit_surface.h"

class fake_surface : public edit_surface {
  public:
    std::string text;
    long at = 0;
    long sel_from = 0;
    long sel_to = 0;
    bool hidden = false;
    std::optional<std::string> clipboard;

    // Sets the text with the cursor at its end, as if typed.
    void type(const std::string &t) {
        text = t;
        set_cursor(end_position());
    }

    std::string plain_text() const override { return text; }
    long cursor() const override { return at; }
    long end_position() const override { return long(text.size()); }
    void set_cursor(long position) override { at = sel_from = sel_to = position; }
    void get_selection(long *from, long *to) const override {
        *from = sel_from;
        *to = sel_to;
    }
    void select_all() override {
        sel_from = 0;
        sel_to = at = end_position();
    }
    std::string selected_plain_text() const override {
        return text.substr(std::size_t(sel_from), std::size_t(sel_to - sel_from));
    }
    void clear_text() override {
        text.clear();
        set_cursor(0);
    }
    void append_text(const std::string &t) override { text += t; }
    void insert_text(const std::string &t) override {
        text.replace(std::size_t(sel_from), std::size_t(sel_to - sel_from), t);
        set_cursor(sel_from + long(t.size()));
    }
    void apply_colors(bool h) override { hidden = h; }
    void copy_to_clipboard(const std::string &t) override { clipboard = t; }
    bool clipboard_text(std::string *t) override {
        if (!clipboard)
            return false;
        *t = *clipboard;
        return true;
    }
};
