// The colour-tagged record of every text run a display has written since it
// was last cleared, in order. Re-rendering rebuilds the text window from it
// and the logs are written from it, so it keeps the text exactly as written
// (before tab expansion and wrapping).
//
// The text is mostly the same bytes the window's store holds, so the list
// keeps those as places in the store's text and copies only what the store
// changed (tabs, high bytes) or never got (text written while the display
// is diverted). Colours are runs over the text, four bytes a run.
#pragma once

#include <cstdint>
#include <string>

#include "text/color_runs.h"
#include "text/orvo_text_store.h"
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
    orvo_render_list() = default;
    orvo_render_list(const orvo_render_list &) = delete;
    orvo_render_list &operator=(const orvo_render_list &) = delete;
    ~orvo_render_list() { unlink(); }

    // Appends to the open run, which has no node yet.
    void append_run(const char *text, size_t length);
    // The same, while write() hands the text to a window: when the window's
    // store takes the bytes unchanged, the list keeps their place there.
    template <class W> void append_run_through(const char *text, size_t length, W &&write);
    bool run_empty() const { return size_ == run_begin_; }
    // Closes the open run as a node of colour `c`; nothing for an empty run.
    void close_run(const orvo_render_color &c);
    void clear();

    size_t node_count() const { return node_count_; }
    // f(const std::string &text, const orvo_render_color &colour) per node.
    template <class F> void for_each_node(F &&f) const;
    size_t heap_bytes() const;

    // Copies the text kept in a store into the list and stops reading it.
    void detach();
    void swap(orvo_render_list &o);
    // Called by the store before its text goes.
    void store_forgets(orvo_text_store &store);

  private:
    // A stretch of the list's text: `start` is an offset into own_, or,
    // with kInStore set, into the store's text.
    struct segment {
        uint64_t start;
        uint64_t length;
    };
    static constexpr uint64_t kInStore = uint64_t(1) << 63;

    static uint32_t pack(const orvo_render_color &c);
    static orvo_render_color unpack(uint32_t packed);
    void add_segment(uint64_t start, uint64_t length);
    bool may_share(const orvo_text_store *store) const;
    void unlink();

    text_arena own_;
    paged_array<segment> segments_;
    color_runs nodes_; // over the text; closed runs only
    uint64_t size_ = 0;      // all text, the open run included
    uint64_t run_begin_ = 0; // where the open run starts
    size_t node_count_ = 0;
    uint32_t last_packed_ = 0;
    orvo_text_store *store_ = nullptr;
};

template <class W>
void orvo_render_list::append_run_through(const char *text, size_t length, W &&write) {
    if (length == 0) {
        write();
        return;
    }
    text_share_offer offer;
    offer.text = text;
    offer.length = length;
    text_share_offer *outer = text_share_offer::current;
    text_share_offer::current = &offer;
    write();
    text_share_offer::current = outer;
    if (!offer.store || !may_share(offer.store)) {
        append_run(text, length);
        return;
    }
    if (!store_) {
        store_ = offer.store;
        store_->set_sharer(this);
    }
    add_segment(kInStore | offer.begin, length);
}

template <class F> void orvo_render_list::for_each_node(F &&f) const {
    size_t seg = 0;
    uint64_t in_seg = 0; // bytes of segments_[seg] already given out
    std::string text;
    nodes_.for_each(0, nodes_.total(), [&](uint64_t from, uint64_t to, uint32_t packed) {
        text.clear();
        uint64_t want = to - from;
        while (want > 0 && seg < segments_.size()) {
            const segment &s = segments_[seg];
            uint64_t take = s.length - in_seg < want ? s.length - in_seg : want;
            uint64_t at = (s.start & ~kInStore) + in_seg;
            if (s.start & kInStore)
                store_->copy_text(at, at + take, text);
            else
                own_.copy_out(at, at + take, text);
            want -= take;
            in_seg += take;
            if (in_seg == s.length) {
                seg++;
                in_seg = 0;
            }
        }
        f(static_cast<const std::string &>(text), unpack(packed));
    });
}
