#include "SignerRules.h"

#include "OpenSslHandles.h"

#include <openssl/objects.h>
#include <openssl/x509v3.h>

namespace {
constexpr int kShortestRsaKey = 2048;
constexpr auto kPackageSigningPurpose = "1.2.840.113635.100.4.13";

// The purpose sits inside the extended key usage extension, which OpenSSL knows: marked
// critical, it passes chain verification without any unknown critical extension let through.
bool namesSoftwareSigning(X509* signer) {
    // None as well for a malformed extension or two of them.
    const ExtendedKeyUsageHandle usages(static_cast<EXTENDED_KEY_USAGE*>(
        X509_get_ext_d2i(signer, NID_ext_key_usage, nullptr, nullptr)));
    const ObjectHandle packageSigning(OBJ_txt2obj(kPackageSigningPurpose, 1));
    if (!usages || !packageSigning)
        return false;
    for (int index = 0; index < sk_ASN1_OBJECT_num(usages.get()); ++index) {
        const ASN1_OBJECT* usage = sk_ASN1_OBJECT_value(usages.get(), index);
        if (OBJ_obj2nid(usage) == NID_code_sign || OBJ_cmp(usage, packageSigning.get()) == 0)
            return true;
    }
    return false;
}

bool keyIsLongEnough(X509* signer) {
    EVP_PKEY* key = X509_get0_pubkey(signer);
    if (!key)
        return false;
    const bool isRsa = EVP_PKEY_is_a(key, "RSA") || EVP_PKEY_is_a(key, "RSA-PSS");
    return !isRsa || EVP_PKEY_get_bits(key) >= kShortestRsaKey;
}
} // namespace

bool maySignInstallers(X509* signer) {
    return signer && (X509_get_key_usage(signer) & KU_DIGITAL_SIGNATURE) != 0 &&
           namesSoftwareSigning(signer) && keyIsLongEnough(signer);
}
