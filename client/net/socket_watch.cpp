#include "net/socket_watch.h"

#include <glib-unix.h>
#include <glib.h>

// The GLib callback, with the signature GLib calls.
struct socket_watch_glue {
    static gboolean on_fd(gint, GIOCondition, gpointer self) {
        auto *w = static_cast<socket_watch *>(self);
        const unsigned source = w->source_;
        w->ready_();
        // The callback may have stopped the watch or replaced its source; a
        // source that is no longer ours must not be kept alive.
        return w->source_ == source ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
    }
};

socket_watch::socket_watch(std::function<void()> ready) : ready_(std::move(ready)) {}

socket_watch::~socket_watch() {
    stop();
}

void socket_watch::watch(int fd) {
    stop();
    fd_ = fd;
    attach();
}

void socket_watch::stop() {
    detach();
    fd_ = -1;
    output_ = false;
}

void socket_watch::want_output(bool on) {
    if (on == output_ || fd_ == -1)
        return;
    output_ = on;
    // A GLib descriptor source keeps the conditions it was made with.
    detach();
    attach();
}

void socket_watch::attach() {
    if (fd_ == -1)
        return;
    unsigned condition = G_IO_IN | G_IO_PRI | G_IO_ERR | G_IO_HUP;
    if (output_)
        condition |= G_IO_OUT;
    source_ = g_unix_fd_add_full(G_PRIORITY_LOW, fd_, static_cast<GIOCondition>(condition),
                                 &socket_watch_glue::on_fd, this, nullptr);
}

void socket_watch::detach() {
    if (source_)
        g_source_remove(source_);
    source_ = 0;
}
