#include "input/line_editor.h"

#include "input/edit_surface.h"

line_editor::line_editor(edit_surface &s) : surface(s) {}

void line_editor::set_host(input_host *h) {
    host = h ? h : &quiet_host;
}

// ------------------------------------------------------------ echo, colours

void line_editor::disable_echo() {
    echo_disabled = 1;
    surface.apply_colors(true);
}

void line_editor::enable_echo() {
    echo_disabled = 0;
    force_set_color();
}

void line_editor::force_set_color() {
    surface.apply_colors(echo_disabled != 0);
}

// ------------------------------------------------------------------ history

void line_editor::history_store(const std::string &line) {
    if (!echo_disabled)
        history.history_store(line);
}

// The half-typed line that browsing keeps in slot 1. A hidden password
// is never kept: it would come back in clear once echo is on again.
std::string line_editor::text_to_remember() const {
    return echo_disabled ? std::string() : surface.plain_text();
}

void line_editor::show_line(const std::string &text) {
    surface.clear_text();
    force_set_color();
    surface.append_text(text);
    surface.set_cursor(surface.end_position());
    force_set_color();
}

void line_editor::history_up() {
    const long at = surface.cursor();
    if (at < surface.end_position()) {
        // Inside a pasted multi-line text Up walks back over its lines.
        const std::string text = surface.plain_text();
        const std::size_t lf = at > 0 ? text.rfind('\n', std::size_t(at - 1)) : std::string::npos;
        surface.set_cursor(lf == std::string::npos ? 0 : long(lf));
        return;
    }
    std::string shown;
    if (history.history_up(text_to_remember(), &shown))
        show_line(shown);
}

void line_editor::history_down() {
    const long at = surface.cursor();
    if (at < surface.end_position()) {
        const std::string text = surface.plain_text();
        const std::size_t lf = text.find('\n', std::size_t(at) + 1);
        surface.set_cursor(lf == std::string::npos ? surface.end_position() : long(lf));
        return;
    }
    std::string shown;
    switch (history.history_down(text_to_remember(), &shown)) {
    case command_history::down_step::show:
        show_line(shown);
        break;
    case command_history::down_step::clear:
        surface.clear_text();
        break;
    case command_history::down_step::nothing:
        break;
    }
}

void line_editor::history_display() {
    host->display_set_default_colors();
    host->display_write(history.history_display_text().c_str());
}

// ------------------------------------------------------------------- Return

void line_editor::handle_line_input() {
    std::string line = surface.plain_text();
    if (line.size() > max_line)
        line.resize(max_line);
    // Push-through keeps the command selected so that Return sends it again;
    // a password is never left in the control.
    if (host->get_connection_state() == conn_playing && host->command_pushthrough_enabled() &&
        !echo_disabled)
        surface.select_all();
    else
        surface.clear_text();
    if (!line.empty())
        history_store(line);
    host->handle_player_command(line.c_str(), 1);
    force_set_color();
}

// ------------------------------------------------------------------ keys

void line_editor::process_keypad_key_press(const char *command) {
    resume_following();
    host->handle_player_command(command, 1);
}

int line_editor::process_function_key_press(const key_stroke &k) {
    char command[8];
    if (!function_key_command(k, command))
        return 0;
    host->handle_player_command(command, 0);
    host->enable_scrolling();
    return 1;
}

bool line_editor::walk_with_keypad(const key_stroke &k, bool repeat) {
    if (k.shift || k.ctrl || !host->keypad_walking_enabled())
        return false;
    const char *command = keypad_command(k.key);
    if (!command)
        return false;
    // Holding the key walks one step, not one per auto-repeat.
    if (!repeat)
        process_keypad_key_press(command);
    return true;
}

bool line_editor::whole_text_selected() const {
    long from, to;
    surface.get_selection(&from, &to);
    return from == 0 && to > 0 && to == surface.end_position();
}

bool line_editor::key_on_whole_selection(const key_stroke &k) {
    const bool to_start = k.key == key_left || k.key == key_home || k.key == key_kp_home;
    if (to_start && host->command_pushthrough_enabled()) {
        surface.set_cursor(0);
        return true;
    }
    if (k.key == key_up && !k.shift && !k.ctrl) {
        surface.set_cursor(surface.end_position());
        // The first step only saves the line, which is the newest command,
        // so the player sees the one before it.
        history_up();
        history_up();
        return true;
    }
    return false;
}

bool line_editor::move_to_text_edge(const key_stroke &k) {
    if (k.key == key_home || k.key == key_kp_home) {
        surface.set_cursor(0);
        return true;
    }
    if (k.key == key_end || k.key == key_kp_end) {
        surface.set_cursor(surface.end_position());
        return true;
    }
    return false;
}

bool line_editor::control_key(const key_stroke &k, bool repeat) {
    // A held shortcut acts once; only Backspace keeps deleting words.
    if (repeat && k.key != key_backspace)
        return true;
    if (!control_shortcut_key(k.key))
        return move_to_text_edge(k);
    const action_id action = control_shortcut(k.key, k.shift);
    if (is_line_action(action))
        run_line_shortcut(action);
    else if (action != action_id::none)
        host->run_action(action);
    return true;
}

bool line_editor::on_key_down(const key_stroke &k) {
    const bool repeat = key_held && last_key_code == k.key;
    const bool ctrl_repeat = repeat && last_key_ctrl == 1;
    key_held = 1;
    last_key_ctrl = k.ctrl ? 1 : 0;
    last_key_code = k.key;

    if (search.active()) {
        if (search_key_down(k))
            return true;
        if (search.active())
            return false; // the character event follows
    }
    if (k.key == key_tab && !k.ctrl && !k.alt) {
        complete_word();
        return true;
    }
    if (walk_with_keypad(k, repeat))
        return true;
    if (whole_text_selected() && key_on_whole_selection(k))
        return true;
    if (!k.ctrl)
        return move_to_text_edge(k);
    return control_key(k, ctrl_repeat);
}

// ------------------------------------------------------ Control shortcuts

void line_editor::copy_or_break() {
    if (!is_selection_empty()) {
        // Hidden text is a password: it never goes to the clipboard.
        if (!echo_disabled)
            surface.copy_to_clipboard(surface.selected_plain_text());
        surface.set_cursor(surface.cursor());
        return;
    }
    surface.clear_text();
    if (host->has_mouse_selection())
        host->clear_mouse_selection();
    else
        host->handle_async_control_break();
}

void line_editor::run_line_shortcut(action_id action) {
    switch (action) {
    case action_id::copy_or_break:
        copy_or_break();
        break;
    case action_id::clear_and_break:
        surface.clear_text();
        host->handle_async_control_break();
        break;
    case action_id::clear_line:
        surface.clear_text();
        break;
    case action_id::clear_and_abort:
        surface.clear_text();
        host->handle_async_control_abort();
        break;
    case action_id::paste:
        manual_clipboard_paste();
        break;
    case action_id::search_history:
        start_search();
        break;
    case action_id::stop_scrolling:
        host->handle_async_tty_stop();
        break;
    case action_id::resume_scrolling:
        // The main display first; once it follows, the channel window.
        if (!host->scrolling_enabled())
            host->handle_async_tty_start();
        else if (!channel_following())
            host->run_action(action_id::follow_channel);
        break;
    default:
        break;
    }
}

void line_editor::manual_clipboard_paste() {
    std::string text;
    if (surface.clipboard_text(&text) && !text.empty())
        surface.insert_text(text);
}

int line_editor::is_selection_empty() const {
    return surface.selected_plain_text().empty();
}

// --------------------------------------------------------------- characters

void line_editor::resume_following() {
    if (!host->scrolling_enabled())
        host->handle_async_tty_start();
}

// Without a channel window there is nothing held there.
bool line_editor::channel_following() const {
    return host->action_checked(action_id::follow_channel) != 0;
}

void line_editor::escape() {
    if (!host->scrolling_enabled()) {
        host->handle_async_tty_start();
    } else if (channel_following()) {
        surface.clear_text();
        host->clear_mouse_selection();
        host->run_action(action_id::clear_channel_selection);
    } else {
        host->run_action(action_id::follow_channel);
    }
}

bool line_editor::on_char(const key_stroke &k) {
    if (search.active())
        return search_char(k);
    switch (k.key) {
    case key_return:
    case key_kp_enter:
        resume_following();
        handle_line_input();
        return true;
    case key_escape:
        escape();
        return true;
    case key_up:
    case key_down:
        if (!k.ctrl) {
            k.key == key_up ? history_up() : history_down();
            return true;
        }
        host->handle_async_tty_stop();
        k.key == key_up ? host->scroll_up() : host->scroll_down();
        return true;
    case key_page_up:
        host->handle_async_tty_stop();
        host->scroll_up();
        return true;
    case key_page_down:
        if (!host->scrolling_enabled())
            host->handle_async_tty_stop();
        host->scroll_down();
        return true;
    default:
        break;
    }
    if (is_function_key(k.key) && host->get_connection_state() == conn_playing &&
        process_function_key_press(k))
        return true;
    // Typing returns to the newest text unless scroll-back is locked.
    if (!host->scrolling_enabled() && !host->locking_scrollback_enabled())
        host->handle_async_tty_start();
    return false;
}

void line_editor::mouse_wheel(int rotation) {
    if (rotation == 0)
        return;
    host->disable_scrolling();
    if (rotation > 0)
        host->scroll_up(3);
    else
        host->scroll_down(3);
}

// ------------------------------------------------------------ history search

// While a search runs the command line shows it; the line being edited
// comes back when it is left with Escape.
void line_editor::start_search() {
    if (!search.active())
        search.begin(history, surface.plain_text());
    else
        search.older();
    show_line(search.shown_text());
}

void line_editor::end_search(bool cancel) {
    show_line(search.finish(cancel));
}

// True when the key was taken. Printable keys wait for their character
// event; any other key leaves the search with the match in the line and
// then does what it always does there.
bool line_editor::search_key_down(const key_stroke &k) {
    if (k.ctrl && k.key == 'R') {
        start_search();
        return true;
    }
    switch (k.key) {
    case key_escape:
        end_search(true);
        return true;
    case key_return:
    case key_kp_enter:
        end_search(false);
        resume_following();
        handle_line_input();
        return true;
    case key_backspace:
        search.erase();
        show_line(search.shown_text());
        return true;
    default:
        break;
    }
    if (!k.ctrl && !k.alt && k.key >= 32 && k.key < 127)
        return false;
    end_search(false);
    return false;
}

bool line_editor::search_char(const key_stroke &k) {
    if (k.ch) {
        search.type(k.ch);
        show_line(search.shown_text());
    }
    return true;
}

// ------------------------------------------------------------ completion

// Tab completes the word before the cursor from the words of recent server
// text, newest first; Tab again, with the line as the last Tab left it,
// puts the next one in its place, and after the last the word as typed.
void line_editor::complete_word() {
    const std::string text = surface.plain_text();
    const long cursor = surface.cursor();
    if (cursor < 0 || static_cast<size_t>(cursor) > text.size())
        return;
    if (!completions.empty() && text == completed_line) {
        completion_next = (completion_next + 1) % (completions.size() + 1);
    } else {
        long start = cursor;
        while (start > 0 && is_word_char(text[static_cast<size_t>(start - 1)]))
            start--;
        completion_prefix =
            text.substr(static_cast<size_t>(start), static_cast<size_t>(cursor - start));
        completions.clear();
        if (completion_prefix.empty())
            return;
        completions = words_.completions(completion_prefix);
        if (completions.empty())
            return;
        completion_start = start;
        completion_next = 0;
    }
    const size_t word_end = static_cast<size_t>(cursor);
    const std::string &word =
        completion_next < completions.size() ? completions[completion_next] : completion_prefix;
    completed_line =
        text.substr(0, static_cast<size_t>(completion_start)) + word + text.substr(word_end);
    surface.clear_text();
    surface.append_text(completed_line);
    surface.set_cursor(completion_start + static_cast<long>(word.size()));
}
