// A layout rectangle with a visibility flag, not a toolkit window: button
// bars, the channel window and the popup manager derive from it and place
// their real child windows (children of parent) inside the rectangle.
#pragma once

class wxWindow;

class orvo_transparent_window {
  public:
    explicit orvo_transparent_window(wxWindow *parent) : parent(parent) {}
    virtual ~orvo_transparent_window() = default;

    virtual void show_handler(int shown) = 0;
    virtual void resize() = 0;
    virtual void change_theme() = 0;

    // Stores the rectangle, then resize().
    void SetSize(int x, int y, int width, int height);
    // Stores the flag, then show_handler(shown).
    void Show(int shown);

    int x = 0;
    int y = 0;
    int width = 10;
    int height = 10;
    int shown = 1;
    wxWindow *parent; // not owned
};
