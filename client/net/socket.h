// The server connection's two fixed 10000-byte queues and the plain BSD
// socket calls behind them. Everything here runs on the user-interface
// thread except socket_open, which the connector may run on its own thread.
//
// Outgoing text is never cut: what does not fit into the write queue waits
// whole, in order, in a list of waiting pieces that the poll moves into the
// queue as the socket drains it. A command that lost its line feed would be
// glued to the next one and the server would run a line nobody typed.
#pragma once

#include <cstddef>
#include <cstdint>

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
// Empties both queues and drops the waiting pieces.
void socket_clear_all_queues();
// The same for abort and break on a live connection, except that a command
// whose beginning the server already has keeps its rest: cut there, it
// would be glued to the control byte that follows, and the server would
// run the part of a command the player typed.
void socket_abort_queues();

// One non-blocking poll: reads into the read queue, writes the write queue.
// Returns NULL, or the message that explains a lost connection.
const char *poll_socket(int fd);

int socket_read_data(char *dst, int max);

// Hands queued output to the system at once, as much as it takes, without
// reading: a typed line need not wait for the next poll. A failure is kept
// and reported by the next poll_socket.
void socket_send_now(int fd);

// Queues one command: line and its line feed go out together, never cut and
// never overtaken. When the write queue lacks room for both they wait whole
// behind anything already waiting. A line longer than the whole queue is
// streamed through it once the queue is empty, so nothing can come between
// its parts.
void socket_queue_line(const char *line);
// Queues text as one piece with the same guarantee (used for the control
// bytes of abort and break); text waits whole rather than being cut.
void append_outgoing_string(const char *text);
// Bytes not yet handed to the system: the write queue and the waiting pieces.
size_t socket_queued_bytes();
// Positions in everything ever queued: where the last queued byte ends, and
// how far the queue has been handed to the system (or dropped by a clear).
// Text queued ending at position p has left the queue once
// socket_sent_position() >= p.
uint64_t socket_queue_position();
uint64_t socket_sent_position();

// Reads a port given as decimal text. Returns 0 for anything that is not a
// whole number from 1 to 65535.
int parse_port_text(const char *text);
