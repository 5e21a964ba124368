/*
 * Holds the game server's address and port plus the web and help hosts. init_connect_settings
 * fills them from environment variables and falls back to compiled-in defaults. connect_address
 * points into g_address's buffer, so it is valid only until g_address is assigned again.
 */
#include "net/connect_settings.h"

#include "net/socket.h"

#include <cstdlib>
#include <cstring>

#ifndef VARNHOLM_DEFAULT_HOST
#define VARNHOLM_DEFAULT_HOST "127.0.0.1"
#endif
#ifndef VARNHOLM_DEFAULT_PORT
#define VARNHOLM_DEFAULT_PORT "23"
#endif
#ifndef VARNHOLM_DEFAULT_WEB_HOST
#define VARNHOLM_DEFAULT_WEB_HOST "127.0.0.1"
#endif
#ifndef VARNHOLM_DEFAULT_HELP_HOST
#define VARNHOLM_DEFAULT_HELP_HOST "127.0.0.1"
#endif

// Until init_connect_settings runs, these hold the default host literal and port 23.
const char *connect_address = VARNHOLM_DEFAULT_HOST;
int connect_port = 23;

namespace {

std::string g_address = VARNHOLM_DEFAULT_HOST;
host_setting g_web;
host_setting g_help;

const char *env_or(const char *name, const char *fallback) {
    const char *v = std::getenv(name);
    // An empty variable counts as unset.
    return (v && *v) ? v : fallback;
}

} // namespace

host_setting parse_host_setting(const char *text) {
    host_setting hs;
    if (!text)
        return hs;
    // The last colon splits the text, so "a:b:4000" gives host "a:b" with the port text "4000";
    // with no colon, the whole text becomes the host.
    const char *colon = std::strrchr(text, ':');
    if (colon) {
        hs.host.assign(text, static_cast<size_t>(colon - text));
        hs.port = parse_port_text(colon + 1);
    } else {
        hs.host = text;
    }
    return hs;
}

void init_connect_settings() {
    host_setting server = parse_host_setting(env_or("VARNHOLM_HOST", VARNHOLM_DEFAULT_HOST));
    g_address = server.host;
    connect_address = g_address.c_str();
    // An explicit VARNHOLM_PORT wins over a port written into the host.
    // Text that is no port number is kept as 0, which fails to connect with
    // the usual message instead of silently using another port.
    const char *port_env = std::getenv("VARNHOLM_PORT");
    if (port_env && *port_env)
        connect_port = parse_port_text(port_env);
    else if (server.port)
        connect_port = server.port;
    else
        connect_port = parse_port_text(VARNHOLM_DEFAULT_PORT);
    // The web and help hosts keep a port of 0 when their text names none.
    g_web = parse_host_setting(env_or("VARNHOLM_WEB_HOST", VARNHOLM_DEFAULT_WEB_HOST));
    g_help = parse_host_setting(env_or("VARNHOLM_HELP_HOST", VARNHOLM_DEFAULT_HELP_HOST));
}

const host_setting &web_host() {
    return g_web;
}
const host_setting &help_host() {
    return g_help;
}
