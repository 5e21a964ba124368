/*
 * Turns hex text into a key, takes a ".sig" file apart into a release number and raw signature,
 * builds the release prefix the signature covers, and checks a detached signature with libsodium.
 * The message that is checked is signed_release_prefix(release) followed by the copy's bytes.
 * Libsodium is set up lazily, on the first check only.
 */
#include "update/update_signature.h"

#include <sodium.h>

#include <cstring>

namespace {

// Gives the value of one hexadecimal digit in either case, or -1 for any other character, which
// makes parse_update_key reject the whole text.
int hex_value(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool sodium_ready() {
    // This function-local static runs sodium_init on the first call only. A failure is remembered
    // and makes every later check return false.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace

update_key parse_update_key(const char *hex) {
    update_key key;
    // The length is checked before any digit is read, so the loop never reads past the terminator;
    // 63 or 65 digits give an invalid key.
    if (!hex || std::strlen(hex) != 2 * kUpdateKeyBytes)
        return key;
    for (size_t i = 0; i < kUpdateKeyBytes; i++) {
        int high = hex_value(hex[2 * i]), low = hex_value(hex[2 * i + 1]);
        // A fresh update_key is returned, so one bad digit discards the bytes already filled in.
        if (high < 0 || low < 0)
            return update_key{};
        // For "7f": high is 7 and low is 15, giving byte 127.
        key.bytes[i] = static_cast<unsigned char>(high * 16 + low);
    }
    key.valid = true;
    return key;
}

#ifndef VARNHOLM_RELEASE_NUMBER
#error "VARNHOLM_RELEASE_NUMBER must be the client's release number"
#endif

long client_release_number() {
    return VARNHOLM_RELEASE_NUMBER;
}

std::string signed_release_prefix(long release) {
    return "varnholm-update release " + std::to_string(release) + "\n";
}

copy_signature parse_copy_signature(const std::string &text) {
    copy_signature out;
    const std::string head = "release ";
    size_t end = text.find('\n');
    // The text must be "release ", one to nine digits, a line feed and exactly 64 raw bytes;
    // "release 12\n" plus the signature is 11 + 64 = 75 bytes. Nine digits keep the number below
    // 10^9, inside a long.
    if (text.compare(0, head.size(), head) != 0 || end == std::string::npos || end == head.size() ||
        end - head.size() > 9 || text.size() != end + 1 + kUpdateSignatureBytes)
        return out;
    long release = 0;
    for (size_t i = head.size(); i < end; i++) {
        if (text[i] < '0' || text[i] > '9')
            return out;
        release = release * 10 + (text[i] - '0');
    }
    // Rejects release 0 and leading zeros, so each release has one spelling; "007" fails.
    if (release == 0 || text[head.size()] == '0')
        return out;
    out.release = release;
    out.signature = text.substr(end + 1);
    return out;
}

bool update_signature_valid(const update_key &key, const std::string &bytes,
                            const std::string &signature) {
    if (!key.valid || signature.size() != kUpdateSignatureBytes || !sodium_ready())
        return false;
    // crypto_sign_verify_detached returns 0 only when the signature matches.
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(signature.data()),
                                       reinterpret_cast<const unsigned char *>(bytes.data()),
                                       bytes.size(), key.bytes) == 0;
}
