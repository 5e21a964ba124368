// A connected pair on loopback: the client side opened by socket_open, as
// the client opens its connection, and the server side accepted from it.
#pragma once

#include "net/socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

struct loopback_pair {
    int listener = -1, server = -1, client = -1;

    loopback_pair() {
        listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener, reinterpret_cast<sockaddr *>(&sa), sizeof sa);
        listen(listener, 1);
        socklen_t len = sizeof sa;
        getsockname(listener, reinterpret_cast<sockaddr *>(&sa), &len);
        client = socket_open("127.0.0.1", ntohs(sa.sin_port));
        server = accept(listener, nullptr, nullptr);
    }
    ~loopback_pair() {
        close(listener);
        if (server >= 0)
            close(server);
        socket_close(client);
    }
    int port() const {
        sockaddr_in sa{};
        socklen_t len = sizeof sa;
        getsockname(listener, reinterpret_cast<sockaddr *>(&sa), &len);
        return ntohs(sa.sin_port);
    }
};
