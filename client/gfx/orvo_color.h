// Colour value used by every drawing routine, and the named colours.
#pragma once

// Three plain integers, normally 0..255. Drawing stores the low 8 bits of a
// component; gradients and blends compute with the full values first, so a
// colour outside 0..255 is legal input (it just wraps when stored).
struct orvo_color {
    int red = 0;
    int green = 0;
    int blue = 0;

    constexpr orvo_color() = default;
    constexpr orvo_color(int r, int g, int b) : red(r), green(g), blue(b) {}

    constexpr bool operator==(const orvo_color &o) const {
        return red == o.red && green == o.green && blue == o.blue;
    }
    constexpr bool operator!=(const orvo_color &o) const { return !(*this == o); }
};

inline constexpr orvo_color orvo_RED{255, 0, 0};
inline constexpr orvo_color orvo_YELLOW{255, 255, 0};
inline constexpr orvo_color orvo_GREEN{0, 255, 0};
inline constexpr orvo_color orvo_CYAN{0, 255, 255};
inline constexpr orvo_color orvo_BLUE{0, 0, 255};
inline constexpr orvo_color orvo_PURPLE{255, 0, 255};
inline constexpr orvo_color orvo_BLACK{0, 0, 0};
inline constexpr orvo_color orvo_DARK_GREY{64, 64, 64};
inline constexpr orvo_color orvo_GREY{128, 128, 128};
inline constexpr orvo_color orvo_LIGHT_GREY{192, 192, 192};
inline constexpr orvo_color orvo_WHITE{255, 255, 255};
