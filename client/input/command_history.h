// The three command histories of the line editor, one per connection stage
// (0 disconnected, 1 connected and logging in, 2 playing). In each, slot 0 is
// an empty line that always exists, slot 1 keeps the line being edited while
// the player browses, and slots 2..99 hold stored commands, newest first.
// Only the current history is browsed; the others keep their position.
#pragma once

#include <optional>
#include <string>

// The three histories, one per connection stage.
enum history_set_id {
    history_disconnected = 0,
    history_logging_in = 1, // connected, before the "login" tag
    history_in_game = 2,
};

class command_history {
  public:
    static constexpr int history_count = 3;
    static constexpr int slot_count = 100;
    // Lines are cut to this many characters when they are stored.
    static constexpr std::size_t max_line = 4999;

    command_history();

    // Makes `set` the current history; out-of-range sets are ignored.
    void swap_history(int set);
    int history_set() const { return current; }
    int history_position() const { return position; }

    // Stores a line unless it equals the newest one, then returns to slot 1
    // with an empty saved line.
    void history_store(const std::string &line);

    // One step back (older); `editing` is the editor's text, saved into
    // slot 1 when browsing starts there. Returns false when there is nothing
    // older; otherwise `shown` is the text the editor shows.
    bool history_up(const std::string &editing, std::string *shown);

    enum class down_step { nothing, show, clear };
    // One step forward (newer); below the empty slot 0 the editor is cleared.
    down_step history_down(const std::string &editing, std::string *shown);

    // Slot i of the current history, null when the slot is empty.
    const std::string *slot(int i) const;
    // The same in any of the histories.
    const std::string *stored(int set, int i) const;

    // The "//history" listing: the 19 newest commands, oldest first.
    std::string history_display_text() const;

  private:
    using history = std::optional<std::string>[slot_count];

    history histories[history_count];
    int saved_position[history_count] = {1, 1, 1};
    int position = 1;
    int current = 0;
};
