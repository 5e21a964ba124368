// Pre-rendered glyph bitmaps of the printable ASCII codes 32..126, and the
// text measuring built on them. orvo_font (the wx shell) fills the table from
// the toolkit's text renderer; display-free code measures and draws through
// this base, so it never needs the toolkit itself.
#pragma once

#include <vector>

class orvo_bitmap;

// Columns first..last of one glyph row hold all of its ink; first > last
// when the row has none. Text drawing skips everything outside.
struct orvo_ink_span {
    int first;
    int last;
};

class orvo_glyph_table {
  public:
    static constexpr int first_glyph = 32;
    static constexpr int last_glyph = 126;
    static constexpr int table_size = 128;

    orvo_glyph_table() = default;
    orvo_glyph_table(const orvo_glyph_table &other);            // deep copy
    orvo_glyph_table &operator=(const orvo_glyph_table &other); // deep copy
    virtual ~orvo_glyph_table();

    // The glyph of code (0..127), or null: codes outside 32..126 never have one.
    const orvo_bitmap *glyph(int code) const {
        if (glyphs_pending)
            build_pending_glyphs();
        if (code < first_glyph || code > last_glyph)
            return nullptr;
        if (!glyphs[code] && undrawn[code])
            draw_pending_glyph(code);
        return glyphs[code];
    }
    // One span per row of the glyph of code, or null without a glyph.
    const orvo_ink_span *ink_spans(int code) const {
        return glyph(code) ? spans[code].data() : nullptr;
    }
    // Takes ownership of g and deletes the glyph it replaces. A code outside
    // 32..126 cannot hold a glyph; g is deleted then.
    void set_glyph(int code, orvo_bitmap *g);
    // Number of glyphs measured but not yet drawn (see set_glyph_size).
    int undrawn_count() const;
    void clear_glyphs();

    // Width and height of the glyph of ch (32..126), 0 x 0 without one. Either
    // pointer may be null. Returns the height.
    int GetCharacterSize(int ch, int *width, int *height) const;
    // Sum of the glyph widths of text (each byte masked to 7 bits; codes
    // without a glyph count nothing) and the height of the last glyph found
    // (0 if none). A null text stores nothing.
    void GetTextSize(const char *text, int *width, int *height) const;

  protected:
    // For a table that renders its glyphs itself (orvo_font): the glyphs are
    // out of date and are made by build_glyphs() when next asked for, so a
    // font that is changed again, or never used, renders nothing.
    void glyphs_outdated() { glyphs_pending = true; }
    // Sets every glyph (set_glyph), or only measures each (set_glyph_size)
    // and leaves the drawing to draw_glyph.
    virtual void build_glyphs() {}
    // The glyph of code has this size; draw_glyph makes it when it is first
    // asked for, so measuring text (a layout, a hidden window) draws nothing.
    void set_glyph_size(int code, int width, int height);
    // A glyph of the size set_glyph_size gave (null: a blank one is used).
    virtual orvo_bitmap *draw_glyph(int /*code*/) { return nullptr; }

  private:
    void build_pending_glyphs() const;
    void draw_pending_glyph(int code) const;

    mutable bool glyphs_pending = false;
    orvo_bitmap *glyphs[table_size] = {};
    std::vector<orvo_ink_span> spans[table_size];
    // The size of each glyph there is, drawn or not.
    int widths[table_size] = {};
    int heights[table_size] = {};
    bool present[table_size] = {};
    mutable bool undrawn[table_size] = {};
};
