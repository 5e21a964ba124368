// What the routing of server text needs of a display: the main display, a
// popup window's display or a test's recorder. No toolkit types, so routing
// is tested without windows.
#pragma once

class text_target {
  public:
    virtual ~text_target() = default;

    // Server text with ANSI escapes.
    virtual void display_socket_data(const char *run, int len) = 0;
    // The client's own message text, in the current colour.
    virtual void write(const char *text) = 0;
    virtual void reset_colors() = 0;
    virtual void refresh_text() = 0;
    // Output diverted into this display replaces what it showed.
    virtual void clear_for_diversion() = 0;
    // A diversion ended: show the new text, keeping the view where it is.
    virtual void end_diversion() = 0;
    // An append ended: show the new text and follow it.
    virtual void end_append() = 0;
    // A colour flash of the text inside this display.
    virtual void start_colorflash(const char *args) = 0;
    // The player's highlight over the server text that follows: a colour
    // 0xRRGGBB, or -1 for the text's own colours again. Displays without
    // colours ignore it.
    virtual void highlight(int rgb) { (void)rgb; }
};
