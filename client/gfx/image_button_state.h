// What an image button does with the mouse, apart from the window: which of
// its five pictures shows, when a press is a click, and when to redraw.
#pragma once

enum class button_mouse {
    enter,
    leave,
    left_down,
    left_up,
    other_down, // middle, right or an extra button pressed
    other,      // motion, other releases, wheel, double-click
};

enum class button_picture { normal, normal_hover, clicked, clicked_hover, disabled };

struct image_button_state {
    static constexpr int state_normal = 0;
    static constexpr int state_clicked = 1; // pressed, or toggled on
    static constexpr int state_disabled = 2;

    int toggle_mode = 0; // every press of any button flips the state
    int button_state = state_normal;
    int hover = 0;

    struct outcome {
        bool click = false;  // report a click (on the press, never the release)
        bool redraw = false; // the state or the hover changed
    };
    outcome on_mouse(button_mouse event);

    // The hover pictures show only when they were given.
    button_picture picture(bool has_normal_hover, bool has_clicked_hover) const;
};
