// Where the client connects and which web hosts it uses. The build sets the
// defaults; VARNHOLM_HOST, VARNHOLM_PORT, VARNHOLM_WEB_HOST and
// VARNHOLM_HELP_HOST override them at run time ("host" or "host:port").
#pragma once

#include <string>

extern const char *connect_address;
extern int connect_port;

struct host_setting {
    std::string host;
    int port = 0; // 0 when the text named no port
};

// Splits "host" or "host:port". A port that is not a number in 1..65535
// leaves port at 0 and keeps the whole text out of the host.
host_setting parse_host_setting(const char *text);

// Reads the build defaults and the environment; call once at start-up.
void init_connect_settings();

const host_setting &web_host();
const host_setting &help_host();
