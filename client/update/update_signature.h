// Downloaded copies of the client run only when they carry a detached
// Ed25519 signature (libsodium's crypto_sign_detached over the whole file,
// 64 raw bytes) made with the secret half of the key built into the client.
// The signature of a copy lives beside it, in the same name with ".sig".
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
