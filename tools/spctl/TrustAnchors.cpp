#include "TrustAnchors.h"

#include "SignerRules.h"

#include <QFile>
#include <QtGlobal>
#include <openssl/err.h>
#include <openssl/pem.h>

namespace {
constexpr auto kAnchorsVariable = "CORVEXA_INSTALLER_ANCHORS";
constexpr qint64 kMaximumBundleSize = 16 * 1024 * 1024;
// At least 112 bits of security: no RSA key under 2048 bits anywhere in the chain, and no
// certificate signed with MD5 or SHA-1, but for the anchor's own signature, which nothing checks.
constexpr int kAuthenticationLevel = 2;

// Adds every certificate of a PEM bundle; false when it cannot be read or holds none.
bool addBundle(X509_STORE* store, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaximumBundleSize)
        return false;
    const auto text = file.readAll();
    const BioHandle bio(BIO_new_mem_buf(text.constData(), int(text.size())));
    int added = 0;
    while (bio) {
        const CertificateHandle certificate(
            PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
        if (!certificate)
            break;
        if (X509_STORE_add_cert(store, certificate.get()) != 1)
            return false;
        ++added;
    }
    ERR_clear_error(); // the read that ends the loop leaves a "no start line" behind
    return added > 0;
}
} // namespace

std::optional<TrustAnchors> TrustAnchors::fromEnvironment() {
    CertificateStoreHandle store(X509_STORE_new());
    if (!store)
        return std::nullopt;
    const auto bundle = qEnvironmentVariable(kAnchorsVariable);
    const bool loaded = bundle.isEmpty() ? X509_STORE_set_default_paths(store.get()) == 1
                                         : addBundle(store.get(), bundle);
    if (!loaded)
        return std::nullopt;
    return TrustAnchors(std::move(store));
}

bool TrustAnchors::trusts(X509* signer, STACK_OF(X509) * intermediates) const {
    if (!maySignInstallers(signer))
        return false;
    const VerifyContextHandle context(X509_STORE_CTX_new());
    if (!context || X509_STORE_CTX_init(context.get(), m_store.get(), signer, intermediates) != 1)
        return false;
    X509_VERIFY_PARAM_set_auth_level(X509_STORE_CTX_get0_param(context.get()),
                                     kAuthenticationLevel);
    return X509_verify_cert(context.get()) == 1 &&
           chainAllowsSoftwareSigning(X509_STORE_CTX_get0_chain(context.get()));
}
