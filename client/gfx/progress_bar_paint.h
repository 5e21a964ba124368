// The picture of a progress bar, kept apart from its window so that it can be
// drawn and checked without a display.
#pragma once

class orvo_bitmap;

// Filled width of a bar of bar_width pixels at percent: truncated, 0..bar_width.
int progress_fill_width(int bar_width, double percent);
// Green (0, 204, 0) up to the filled width, black after it, over a
// bar_width x bar_height area at the top-left of bmp.
void paint_progress_bar(orvo_bitmap &bmp, int bar_width, int bar_height, double percent);
