// Frames drawn by buttons, bars and text panes, and the direction helper of
// the map compass.
#include <cmath>

#include "gfx/orvo_bitmap.h"

void draw_thin_border(orvo_bitmap &bmp, const orvo_color &c, int width, int height) {
    const int r = width - 1, b = height - 1;
    bmp.DrawLine(0, 1, 0, b, c);
    bmp.DrawLine(1, 0, r, 0, c);
    bmp.DrawLine(r, 1, r, b, c);
    bmp.DrawLine(1, b, r, b, c);
    // Black corners make the frame look rounded.
    bmp.DrawPixel(0, 0, orvo_BLACK);
    bmp.DrawPixel(r, 0, orvo_BLACK);
    bmp.DrawPixel(0, b, orvo_BLACK);
    bmp.DrawPixel(r, b, orvo_BLACK);
}

void draw_strong_border(orvo_bitmap &bmp, int width, int height, int sides, const orvo_color *c) {
    const orvo_color light = c ? *c : orvo_color(255, 255, 255);
    const orvo_color dark = c ? *c : orvo_color(128, 128, 128);
    if (sides & 8) {
        bmp.DrawLine(0, 0, 0, height, light);
        bmp.DrawLine(1, 0, 1, height, dark);
    }
    if (sides & 2) {
        bmp.DrawLine(width - 1, 0, width - 1, height, light);
        bmp.DrawLine(width - 2, 0, width - 2, height, light);
    }
    if (sides & 1)
        bmp.DrawLine(0, 0, width, 0, light);
    if (sides & 4)
        bmp.DrawLine(0, height - 1, width, height - 1, light);
}

int calc_angle(int dx, int dy) {
    if (dx == 0 && dy == 0)
        return 0;
    // The small offset keeps the division finite for vertical vectors.
    const double a = std::atan(std::fabs(double(dy) / (double(dx) + 0.001)));
    const int deg = int(a * 360 / 6.2832);
    int n = deg;
    if (dx >= 0 && dy < 0)
        n = -deg;
    else if (dx < 0 && dy < 0)
        n = deg - 180;
    else if (dx < 0 && dy >= 0)
        n = 180 - deg;
    while (n < 0)
        n += 360;
    while (n > 360)
        n -= 360;
    return n;
}
