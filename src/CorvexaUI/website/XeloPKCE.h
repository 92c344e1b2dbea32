#pragma once

#include <QString>

// Proof-key helpers of the browser sign-in: random values, the S256 challenge, and the check of
// the callback address that yields the authorization code.
class XeloPKCE {
public:
    XeloPKCE() = delete;

    // 43 characters of unpadded base64url text from 32 random bytes.
    // Throws XeloWebsiteError::keychain when the random generator fails.
    [[nodiscard]] static QString random();
    // The base64url SHA-256 of the verifier's UTF-8 bytes.
    [[nodiscard]] static QString challenge(const QString& verifier);
    // The authorization code of a callback address, taken as the browser delivered it (scheme
    // and host are compared as written). Throws invalidCallback, or cancelled for an "error"
    // item after a matching state.
    [[nodiscard]] static QString code(const QString& callback, const QString& expectedState);
};
