/*
 * Turns a percentage into a filled column count and paints the filled part green and the rest
 * black.
 */
#include "gfx/progress_bar_paint.h"

#include <cmath>

#include "gfx/orvo_bitmap.h"

// Width 200 at 37.5 gives 75 columns; a negative or NaN percent gives 0, and over 100 gives the
// full width.
int progress_fill_width(int bar_width, double percent) {
    if (bar_width <= 0)
        return 0;
    const double filled = double(bar_width) * percent / 100.0;
    // Compare before converting: NaN and huge values must not reach the cast.
    if (!(filled > 0))
        return 0;
    if (filled >= bar_width)
        return bar_width;
    return int(filled);
}

void paint_progress_bar(orvo_bitmap &bmp, int bar_width, int bar_height, double percent) {
    const int filled = progress_fill_width(bar_width, percent);
    if (filled > 0)
        bmp.DrawFilledRectangle(0, 0, filled - 1, bar_height - 1, orvo_color(0, 204, 0));
    // Skipped when the bar is full, so no empty rectangle is drawn.
    if (filled < bar_width)
        bmp.DrawFilledRectangle(filled, 0, bar_width - 1, bar_height - 1, orvo_BLACK);
}
