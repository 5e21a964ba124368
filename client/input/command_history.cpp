/*
 * Keeps three command histories and one browsing position, switching between histories by saving
 * and restoring each one's position. Storing puts a line in slot 2 and shifts older lines down,
 * dropping the one in the last slot. Browsing moves the position over filled slots, saving the
 * editor's text into slot 1 when it leaves there.
 */
#include "input/command_history.h"

#include <cstdio>

// Slots 0 and 1 are filled with empty strings in every history so browsing can always step onto
// them; other slots stay empty until a line is stored.
command_history::command_history() {
    for (history &h : histories) {
        h[0] = std::string();
        h[1] = std::string();
    }
    // A new player's first command is almost always this one.
    histories[history_disconnected][2] = std::string("connect");
}

void command_history::swap_history(int set) {
    if (set == current || set < 0 || set >= history_count)
        return;
    saved_position[current] = position;
    current = set;
    position = saved_position[set];
}

void command_history::history_store(const std::string &line) {
    history &h = histories[current];
    // The line is cut before the comparison, so a repeat of the newest command is still caught
    // after cutting.
    const std::string stored = line.substr(0, max_line);
    if (!h[2] || *h[2] != stored) {
        // Whatever was in slot 99 is overwritten and lost.
        for (int i = slot_count - 1; i > 2; i--)
            h[i] = std::move(h[i - 1]);
        h[2] = stored;
    }
    position = 1;
    h[1] = std::string();
}

bool command_history::history_up(const std::string &editing, std::string *shown) {
    history &h = histories[current];
    const int p = position;
    // Up needs both the current slot and the next older one to be filled. For example, with only
    // "connect" stored, the first up from position 1 shows it and moves to 2, and a second up
    // fails because slot 3 is empty.
    if (p < 0 || p > slot_count - 2 || !h[p] || !h[p + 1])
        return false;
    if (p == 1)
        h[1] = editing;
    position = p + 1;
    *shown = *h[p + 1];
    return true;
}

command_history::down_step command_history::history_down(const std::string &editing,
                                                         std::string *shown) {
    history &h = histories[current];
    const int p = position;
    // From position 0, the empty slot, a further step down tells the editor to clear.
    if (p < 1)
        return down_step::clear;
    if (p >= slot_count || !h[p])
        return down_step::nothing;
    if (p == 1)
        h[1] = editing;
    position = p - 1;
    if (!h[p - 1])
        return down_step::nothing;
    *shown = *h[p - 1];
    return down_step::show;
}

const std::string *command_history::slot(int i) const {
    if (i < 0 || i >= slot_count || !histories[current][i])
        return nullptr;
    return &*histories[current][i];
}

const std::string *command_history::stored(int set, int i) const {
    if (set < 0 || set >= history_count || i < 0 || i >= slot_count || !histories[set][i])
        return nullptr;
    return &*histories[set][i];
}

std::string command_history::history_display_text() const {
    std::string text = "\nRecent Command History:";
    // Slots 20 down to 2 are listed as numbers 19 to 1, so the newest command (slot 2) comes last
    // as number 1.
    for (int i = 19; i >= 1; i--) {
        const std::string *command = slot(i + 1);
        if (!command)
            continue;
        char number[16];
        std::snprintf(number, sizeof number, "\n%2d - ", i);
        text += number;
        text += *command;
    }
    text += "\n";
    return text;
}
