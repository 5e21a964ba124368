// The public key of the releases, fixed when the client is built. It sits in
// a library of its own so that the only way to change it is to build again.
#include "update/update_signature.h"

#ifndef VARNHOLM_UPDATE_PUBKEY_TEXT
#define VARNHOLM_UPDATE_PUBKEY_TEXT ""
#endif

update_key built_in_update_key() {
    return parse_update_key(VARNHOLM_UPDATE_PUBKEY_TEXT);
}
