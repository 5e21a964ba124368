// Downloaded copies of the client run only when they carry a detached
// Ed25519 signature (libsodium's crypto_sign_detached) made with the secret
// half of the key built into the client. The signature of a copy lives
// beside it, in the same name with ".sig" (scripts/sign-update makes it):
//
//   "release <N>\n" followed by the 64 raw bytes of the signature of
//   "varnholm-update release <N>\n" followed by the whole copy.
//
// The release number is signed together with the copy, so that a server
// cannot offer an old signed copy as a new one: a copy of a lower release
// than the running client is never installed nor run.
#pragma once

#include <cstddef>
#include <string>

constexpr size_t kUpdateKeyBytes = 32;
constexpr size_t kUpdateSignatureBytes = 64;

struct update_key {
    bool valid = false;
    unsigned char bytes[kUpdateKeyBytes] = {};
};

// 64 hexadecimal digits (either case, nothing else) make a key; anything
// else, the empty text included, makes no key.
update_key parse_update_key(const char *hex);

// The key this build was made with (the build setting
// VARNHOLM_UPDATE_PUBKEY); without one, software updates are off.
update_key built_in_update_key();

// True when signature is a valid signature of the bytes under key.
bool update_signature_valid(const update_key &key, const std::string &bytes,
                            const std::string &signature);

// The release number of this client (the build setting VARNHOLM_RELEASE,
// from client/update/RELEASE).
long client_release_number();

// Release numbers are 1 to 999999999.
constexpr size_t kSignatureFileMaximum = 128;

// A ".sig" file taken apart; release 0 when it is not one.
struct copy_signature {
    long release = 0;
    std::string signature; // 64 bytes
};
copy_signature parse_copy_signature(const std::string &file_text);
// What the signature covers before the copy's bytes.
std::string signed_release_prefix(long release);
