// The colour-tagged record of every text run a display has written since it
// was last cleared, in order. Re-rendering rebuilds the text window from it
// and the logs are written from it, so it keeps the text exactly as written
// (before tab expansion and wrapping). A node is 8 bytes; the text of all
// nodes lies back to back in one arena.
#pragma once

#include <cstdint>
#include <string>

#include "text/paged_array.h"
#include "text/text_arena.h"
#include "text/text_rgb.h"

struct orvo_render_color {
    text_rgb rgb = 0;
    int attributes = 0; // 0, 2 blink, 4 bright, 8 dim, 16 reverse
    int color_code = 0; // 0 or 0x31..0x37

    bool operator==(const orvo_render_color &o) const {
        return rgb == o.rgb && attributes == o.attributes && color_code == o.color_code;
    }
};

class orvo_render_list {
  public:
    // Appends to the open run, which has no node yet.
    void append_run(const char *text, size_t length) { text_.append(text, length); }
    bool run_empty() const { return text_.size() == run_begin_; }
    // Closes the open run as a node of colour `c`; nothing for an empty run.
    void close_run(const orvo_render_color &c);
    void clear();

    size_t node_count() const { return nodes_.size(); }
    // f(const std::string &text, const orvo_render_color &colour) per node.
    template <class F> void for_each_node(F &&f) const;
    size_t heap_bytes() const;

  private:
    struct node {
        uint32_t length;
        uint32_t packed; // rgb | attribute index << 24 | colour index << 27
    };
    static uint32_t pack(const orvo_render_color &c);
    static orvo_render_color unpack(uint32_t packed);

    text_arena text_;
    paged_array<node> nodes_;
    uint64_t run_begin_ = 0;
};

template <class F> void orvo_render_list::for_each_node(F &&f) const {
    uint64_t at = 0;
    std::string text;
    for (size_t i = 0; i < nodes_.size(); i++) {
        const node &n = nodes_[i];
        text.clear();
        text_.copy_out(at, at + n.length, text);
        at += n.length;
        f(static_cast<const std::string &>(text), unpack(n.packed));
    }
}
