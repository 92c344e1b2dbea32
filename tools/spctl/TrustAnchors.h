#pragma once

#include "OpenSslHandles.h"

#include <optional>

// The certificates an installer's signer must chain to: the PEM bundle named by the
// CORVEXA_INSTALLER_ANCHORS environment variable, or the system's CA store when it is unset or
// empty.
class TrustAnchors {
public:
    // None when the named bundle cannot be read or holds no certificate: nothing is trusted then.
    [[nodiscard]] static std::optional<TrustAnchors> fromEnvironment();

    // Whether `signer` may sign installers (SignerRules.h) and chains through `intermediates`
    // (may be null) or the intermediates among the anchors to a self-signed anchor: every
    // certificate valid now, none with an RSA key under 2048 bits, none but the anchor signed
    // with MD5 or SHA-1, and none whose extended key usage leaves out software signing.
    [[nodiscard]] bool trusts(X509* signer, STACK_OF(X509) * intermediates) const;

private:
    explicit TrustAnchors(CertificateStoreHandle store)
        : m_store(std::move(store)) {}

    CertificateStoreHandle m_store;
};
