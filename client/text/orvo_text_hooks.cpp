/*
 * Holds, as file-level state, the installed hooks, the last clicked text window and the Control-F
 * handler, all reached through the free functions below; passing null to set_text_hooks returns to
 * the built-in defaults.
 */
#include "text/orvo_text_hooks.h"

#include <wx/weakref.h>

#include <utility>

#include "text/orvo_textctrl.h"

namespace {
orvo_text_hooks default_hooks;
// Points at default_hooks until set_text_hooks installs others; the installed hooks are not owned
// here.
orvo_text_hooks *installed = &default_hooks;
// Cleared by the toolkit when the window is destroyed.
wxWeakRef<orvo_textctrl> last_clicked;
std::function<void(orvo_textctrl &)> find_key_handler;
} // namespace

orvo_text_hooks &text_hooks() {
    return *installed;
}

void set_text_hooks(orvo_text_hooks *hooks) {
    installed = hooks ? hooks : &default_hooks;
}

void note_text_window_clicked(orvo_textctrl *window) {
    last_clicked = window;
}

orvo_textctrl *last_clicked_text_window() {
    return last_clicked.get();
}

void set_find_key_handler(std::function<void(orvo_textctrl &)> handler) {
    find_key_handler = std::move(handler);
}

bool run_find_key(orvo_textctrl &from) {
    // With no handler set, nothing runs and the result is false.
    if (!find_key_handler)
        return false;
    find_key_handler(from);
    return true;
}
