// The server connection's two fixed 10000-byte queues and the plain BSD
// socket calls behind them. Everything here runs on the user-interface
// thread except socket_open, which the connector may run on its own thread.
#pragma once

constexpr int kSocketBufferSize = 10000;

extern char socket_read_buffer[kSocketBufferSize];
extern int socket_read_offset;
extern char socket_write_buffer[kSocketBufferSize];
extern int socket_write_offset;

// Resolves host (a dotted IPv4 literal when it starts with a digit, a name
// otherwise), connects and returns a non-blocking descriptor, or -1.
// Unlike the queue functions it touches no shared state, so it is safe to
// call from a background thread.
int socket_open_descriptor(const char *host, int port);

// socket_open_descriptor, then both queues emptied.
int socket_open(const char *host, int port);
int socket_close(int fd);
void socket_clear_all_queues();

// One non-blocking poll: reads into the read queue, writes the write queue.
// Returns NULL, or the message that explains a lost connection.
const char *poll_socket(int fd);

int socket_read_data(char *dst, int max);
void append_outgoing_string(const char *text);

// Reads a port given as decimal text. Returns 0 for anything that is not a
// whole number from 1 to 65535.
int parse_port_text(const char *text);
