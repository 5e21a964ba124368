// What the text windows need from the application: the keyboard focus
// handed back to the command line, deferred link opening, a few settings and
// word that the main text area changed its size. The application
// installs its implementation once at start-up; until then the defaults
// below keep the windows usable on their own (tests, tools).
#pragma once

#include <functional>

class wxWindow;
class orvo_textctrl;

class orvo_text_hooks {
  public:
    virtual ~orvo_text_hooks() = default;

    // Gives the focus to the command line; 1 if it moved there.
    virtual int transfer_focus_main(wxWindow *from) {
        (void)from;
        return 0;
    }
    // Opens a link the player clicked (on the next tick, not from inside the
    // mouse handler).
    virtual void open_url(const char *url) { (void)url; }
    // Settings.
    virtual int url_hotlinking() { return 1; }
    virtual int compact_mode() { return 0; }
    virtual int mw_scrollbar() { return 1; }
    // A display started or stopped following new text (the status bar shows
    // the hold state).
    virtual void follow_state_changed() {}
    // The main text area changed its size by itself (its scroll bar came or
    // went): the panes docked in it are placed again.
    virtual void text_area_resized() {}
};

// The hooks in force; never null.
orvo_text_hooks &text_hooks();
// Installs hooks (not owned); null restores the defaults.
void set_text_hooks(orvo_text_hooks *hooks);

// The text window the player last clicked into (main display, popup, channel
// tab), so that Control-F searches the text the player is looking at. Null
// once that window has been destroyed (a popup at disconnect).
void note_text_window_clicked(orvo_textctrl *window);
orvo_textctrl *last_clicked_text_window();

// Control-F pressed in a text window that keeps the keyboard (a popup
// window, which is a frame of its own): the find bar sets what it does.
// run_find_key is false when nothing is set.
void set_find_key_handler(std::function<void(orvo_textctrl &)> handler);
bool run_find_key(orvo_textctrl &from);
