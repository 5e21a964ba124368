/*
 * Decides whether a link text may go to the browser. Web schemes pass unchanged once a host
 * follows "://". Other text becomes an http link only when it names no other scheme and does not
 * start like an option or a path.
 */
#include "app/browser_url.h"

#include <cstring>
#include <strings.h>

namespace {

bool has_prefix(const char *s, const char *prefix) {
    return strncasecmp(s, prefix, std::strlen(prefix)) == 0;
}

bool printable_ascii(const char *s) {
    for (; *s; s++)
        if (static_cast<unsigned char>(*s) <= 32 || static_cast<unsigned char>(*s) >= 127)
            return false;
    return true;
}

} // namespace

bool browser_url_for(const char *link, std::string &url) {
    if (!link || !*link || !printable_ascii(link))
        return false;
    if (has_prefix(link, "http://") || has_prefix(link, "https://") || has_prefix(link, "ftp://")) {
        // A link without a host ("http:///x", "http://:8080/x") is none.
        const char *host = std::strstr(link, "://") + 3;
        if (!*host || std::strchr("/:?#", *host))
            return false;
        url = link;
        return true;
    }
    // A colon that is not a port number would name another scheme.
    for (const char *c = std::strchr(link, ':'); c; c = std::strchr(c + 1, ':'))
        if (c[1] < '0' || c[1] > '9')
            return false;
    if (link[0] == '-' || link[0] == '/' || link[0] == '.')
        return false;
    url = std::string("http://") + link;
    return true;
}
