// The rules of the command line, without the toolkit: Return, history
// browsing, the Control shortcuts, keypad walking, function keys, password
// mode and push-through. It edits through an edit_surface and talks to the
// rest of the client through an input_host; orvo_line_edit feeds it the
// toolkit's key events.
#pragma once

#include <string>
#include <vector>

#include "input/command_history.h"
#include "input/control_shortcuts.h"
#include "input/history_search.h"
#include "input/input_host.h"
#include "input/input_keys.h"
#include "input/recent_words.h"

class edit_surface;

class line_editor {
  public:
    // Lines longer than this are sent cut.
    static constexpr std::size_t max_line = command_history::max_line;

    explicit line_editor(edit_surface &surface);

    // Null returns to a host that ignores everything.
    void set_host(input_host *h);
    input_host &get_host() { return *host; }

    // Password mode: the text is hidden and nothing typed is remembered.
    void disable_echo();
    void enable_echo();
    int local_echo_enabled() const { return !echo_disabled; }
    void force_set_color();

    void swap_history(int set) { history.swap_history(set); }
    void history_store(const std::string &line);
    void history_up();
    void history_down();
    void history_display();
    const command_history &get_history() const { return history; }
    // Server text, whose words Tab completes.
    recent_words &words() { return words_; }
    bool searching() const { return search.active(); }

    // Return was pressed: store and send the line.
    void handle_line_input();

    // Key-down: true when the editor took the key, false to pass it on to
    // the text control (which then reports it as a character, on_char).
    bool on_key_down(const key_stroke &k);
    // Character event for a key that key_down passed on: true when taken.
    bool on_char(const key_stroke &k);
    void on_key_up() { key_held = 0; }
    void mouse_wheel(int rotation);

    void process_keypad_key_press(const char *command);
    int process_function_key_press(const key_stroke &k);
    void manual_clipboard_paste();
    int is_selection_empty() const;

  private:
    bool walk_with_keypad(const key_stroke &k, bool repeat);
    bool whole_text_selected() const;
    bool key_on_whole_selection(const key_stroke &k);
    bool move_to_text_edge(const key_stroke &k);
    bool control_key(const key_stroke &k, bool repeat);
    void run_line_shortcut(action_id action);
    void copy_or_break();
    void escape();
    bool channel_following() const;
    void resume_following();
    void show_line(const std::string &text);
    std::string text_to_remember() const;
    void start_search();
    bool search_key_down(const key_stroke &k);
    bool search_char(const key_stroke &k);
    void end_search(bool cancel);
    void complete_word();

    edit_surface &surface;
    quiet_input_host quiet_host;
    input_host *host = &quiet_host;
    command_history history;
    history_search search;
    recent_words words_;
    // Tab again while the line is as the last Tab left it: the next word.
    std::vector<std::string> completions;
    size_t completion_next = 0;
    long completion_start = 0;
    std::string completion_prefix;
    std::string completed_line;
    int echo_disabled = 0;
    int key_held = 0;
    int last_key_ctrl = -1;
    int last_key_code = -1;
};
