#include "text/orvo_render_list.h"

namespace {
const int attribute_values[5] = {0, 2, 4, 8, 16};

uint32_t attribute_index(int attributes) {
    for (uint32_t i = 0; i < 5; i++)
        if (attribute_values[i] == attributes)
            return i;
    return 0;
}
} // namespace

uint32_t orvo_render_list::pack(const orvo_render_color &c) {
    uint32_t code = c.color_code >= 0x31 && c.color_code <= 0x37 ? c.color_code - 0x30 : 0;
    return (c.rgb & 0xFFFFFF) | attribute_index(c.attributes) << 24 | code << 27;
}

orvo_render_color orvo_render_list::unpack(uint32_t packed) {
    orvo_render_color c;
    c.rgb = packed & 0xFFFFFF;
    c.attributes = attribute_values[(packed >> 24 & 7) % 5];
    uint32_t code = packed >> 27 & 15;
    c.color_code = code ? static_cast<int>(0x30 + code) : 0;
    return c;
}

void orvo_render_list::append_run(const char *text, size_t length) {
    if (length == 0)
        return;
    uint64_t start = own_.size();
    own_.append(text, length);
    add_segment(start, length);
}

// Text that continues the last stretch (the usual case: each write lands
// right after the previous one in the store) only lengthens it.
void orvo_render_list::add_segment(uint64_t start, uint64_t length) {
    if (!segments_.empty()) {
        segment &last = segments_.back();
        if ((last.start & kInStore) == (start & kInStore) && last.start + last.length == start) {
            last.length += length;
            size_ += length;
            return;
        }
    }
    segments_.push_back({start, length});
    size_ += length;
}

bool orvo_render_list::may_share(const orvo_text_store *store) const {
    return (!store_ || store_ == store) && (!store->sharer() || store->sharer() == this);
}

void orvo_render_list::close_run(const orvo_render_color &c) {
    if (run_empty())
        return;
    uint32_t packed = pack(c);
    if (node_count_ == 0 || packed != last_packed_)
        node_count_++;
    last_packed_ = packed;
    nodes_.append(packed, size_ - run_begin_);
    run_begin_ = size_;
}

void orvo_render_list::unlink() {
    if (store_ && store_->sharer() == this)
        store_->set_sharer(nullptr);
    store_ = nullptr;
}

void orvo_render_list::clear() {
    unlink();
    own_.clear();
    segments_.clear();
    nodes_.clear();
    size_ = run_begin_ = 0;
    node_count_ = 0;
}

void orvo_render_list::store_forgets(orvo_text_store &store) {
    if (&store != store_)
        return;
    std::string piece;
    for (size_t i = 0; i < segments_.size(); i++) {
        segment &s = segments_[i];
        if (!(s.start & kInStore))
            continue;
        uint64_t at = s.start & ~kInStore;
        uint64_t start = own_.size();
        // In slices, so that the copy never needs a second whole copy.
        for (uint64_t done = 0; done < s.length;) {
            uint64_t take = s.length - done < (uint64_t(1) << 20) ? s.length - done : uint64_t(1) << 20;
            piece.clear();
            store.copy_text(at + done, at + done + take, piece);
            own_.append(piece.data(), piece.size());
            done += take;
        }
        s.start = start;
    }
    store_ = nullptr;
}

void orvo_render_list::detach() {
    if (!store_)
        return;
    orvo_text_store *store = store_;
    unlink();
    store_ = store;
    store_forgets(*store);
}

void orvo_render_list::swap(orvo_render_list &o) {
    detach();
    o.detach();
    own_.swap(o.own_);
    segments_.swap(o.segments_);
    nodes_.swap(o.nodes_);
    std::swap(size_, o.size_);
    std::swap(run_begin_, o.run_begin_);
    std::swap(node_count_, o.node_count_);
    std::swap(last_packed_, o.last_packed_);
}

size_t orvo_render_list::heap_bytes() const {
    return own_.heap_bytes() + segments_.heap_bytes() + nodes_.heap_bytes();
}
