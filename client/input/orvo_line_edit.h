// The command line: a platform multi-line text control that hands its keys,
// wheel and paste events to the display-free line_editor, which holds the
// histories and all the rules. This class only translates events and does
// the text control's side of the work (text, cursor, colours, clipboard).
#pragma once

#include <wx/textctrl.h>

#include "input/edit_surface.h"
#include "input/line_editor.h"

class input_host;
class orvo_font;
class wxClipboardTextEvent;

class orvo_line_edit : public wxTextCtrl, private edit_surface {
  public:
    orvo_line_edit(wxWindow *parent, int id, const wxString &name);

    void set_host(input_host *host) { editor.set_host(host); }

    // The editor always shows the main text font; the argument is unused.
    void set_initial_font(orvo_font *font);
    void change_font(orvo_font *font);
    void force_set_color() { editor.force_set_color(); }

    void disable_echo() { editor.disable_echo(); }
    void enable_echo() { editor.enable_echo(); }
    int local_echo_enabled() const { return editor.local_echo_enabled(); }

    // 0 disconnected, 1 connected and logging in, 2 playing.
    void swap_history(int set) { editor.swap_history(set); }
    void history_store(const wxString &line);
    void history_up() { editor.history_up(); }
    void history_down() { editor.history_down(); }
    void history_display() { editor.history_display(); }
    const command_history &get_history() const { return editor.get_history(); }
    recent_words &words() { return editor.words(); }

    void handle_line_input() { editor.handle_line_input(); }
    const char *get_keypad_command_string(wxKeyEvent &event);
    void process_keypad_key_press(const char *command) { editor.process_keypad_key_press(command); }
    int process_function_key_press(wxKeyEvent &event);
    void manual_clipboard_paste() { editor.manual_clipboard_paste(); }
    int is_selection_empty() const { return editor.is_selection_empty(); }

    void keyPressEvent(wxKeyEvent &event);
    void keyDownEvent(wxKeyEvent &event);
    void keyUpEvent(wxKeyEvent &event);
    void mouseWheelEvent(wxMouseEvent &event);
    void pasteEvent(wxClipboardTextEvent &event);

  private:
    // edit_surface
    std::string plain_text() const override;
    long cursor() const override;
    long end_position() const override;
    void set_cursor(long position) override;
    void get_selection(long *from, long *to) const override;
    void select_all() override;
    std::string selected_plain_text() const override;
    void clear_text() override;
    void append_text(const std::string &text) override;
    void insert_text(const std::string &text) override;
    void apply_colors(bool hidden) override;
    void copy_to_clipboard(const std::string &text) override;
    bool clipboard_text(std::string *text) override;

    line_editor editor{*this};

    wxDECLARE_EVENT_TABLE();
};
