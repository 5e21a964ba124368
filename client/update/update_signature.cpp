#include "update/update_signature.h"

#include <sodium.h>

#include <cstring>

namespace {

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
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace

update_key parse_update_key(const char *hex) {
    update_key key;
    if (!hex || std::strlen(hex) != 2 * kUpdateKeyBytes)
        return key;
    for (size_t i = 0; i < kUpdateKeyBytes; i++) {
        int high = hex_value(hex[2 * i]), low = hex_value(hex[2 * i + 1]);
        if (high < 0 || low < 0)
            return update_key{};
        key.bytes[i] = static_cast<unsigned char>(high * 16 + low);
    }
    key.valid = true;
    return key;
}

bool update_signature_valid(const update_key &key, const std::string &bytes,
                            const std::string &signature) {
    if (!key.valid || signature.size() != kUpdateSignatureBytes || !sodium_ready())
        return false;
    return crypto_sign_verify_detached(
               reinterpret_cast<const unsigned char *>(signature.data()),
               reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size(),
               key.bytes) == 0;
}
