// What the line editor's rules need from the text control that shows the
// line: its text, cursor and selection, colours and the clipboard. The wx
// editor implements it on a wxTextCtrl; tests implement it on a string.
// Text crosses this seam as 7-bit text, one character per position, so
// positions found in the text are positions in the control.
#pragma once

#include <string>

class edit_surface {
  public:
    virtual ~edit_surface() = default;

    virtual std::string plain_text() const = 0;
    virtual long cursor() const = 0;
    virtual long end_position() const = 0;
    // Moves the cursor and removes any selection.
    virtual void set_cursor(long position) = 0;
    virtual void get_selection(long *from, long *to) const = 0;
    virtual void select_all() = 0;
    virtual std::string selected_plain_text() const = 0;

    virtual void clear_text() = 0;
    virtual void append_text(const std::string &text) = 0;
    // Inserts at the cursor, replacing the selection if there is one.
    virtual void insert_text(const std::string &text) = 0;

    // hidden: the password look, text invisible; otherwise the normal look.
    virtual void apply_colors(bool hidden) = 0;

    virtual void copy_to_clipboard(const std::string &text) = 0;
    // False when the clipboard holds no text.
    virtual bool clipboard_text(std::string *text) = 0;
};
