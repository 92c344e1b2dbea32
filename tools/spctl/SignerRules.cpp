#include "SignerRules.h"

#include "OpenSslHandles.h"

#include <openssl/objects.h>
#include <openssl/x509v3.h>

namespace {
constexpr int kShortestRsaKey = 2048;
constexpr auto kPackageSigningPurpose = "1.2.840.113635.100.4.13";

enum class AnyPurpose { counts, doesNotCount };

// The purpose sits inside the extended key usage extension, which OpenSSL knows: marked
// critical, it passes chain verification without any unknown critical extension let through.
bool namesSoftwareSigning(X509* certificate, AnyPurpose anyPurpose) {
    // None as well for a malformed extension or two of them.
    const ExtendedKeyUsageHandle usages(static_cast<EXTENDED_KEY_USAGE*>(
        X509_get_ext_d2i(certificate, NID_ext_key_usage, nullptr, nullptr)));
    const ObjectHandle packageSigning(OBJ_txt2obj(kPackageSigningPurpose, 1));
    if (!usages || !packageSigning)
        return false;
    for (int index = 0; index < sk_ASN1_OBJECT_num(usages.get()); ++index) {
        const ASN1_OBJECT* usage = sk_ASN1_OBJECT_value(usages.get(), index);
        const int nid = OBJ_obj2nid(usage);
        if (nid == NID_code_sign || OBJ_cmp(usage, packageSigning.get()) == 0 ||
            (anyPurpose == AnyPurpose::counts && nid == NID_anyExtendedKeyUsage))
            return true;
    }
    return false;
}

// OpenSSL's level 2 already counts RSA keys of 1963 bits and more as 112 bits strong; ours must
// have the whole 2048.
bool keyIsLongEnough(X509* certificate) {
    EVP_PKEY* key = X509_get0_pubkey(certificate);
    if (!key)
        return false;
    const bool isRsa = EVP_PKEY_is_a(key, "RSA") || EVP_PKEY_is_a(key, "RSA-PSS");
    return !isRsa || EVP_PKEY_get_bits(key) >= kShortestRsaKey;
}
} // namespace

bool maySignInstallers(X509* signer) {
    // A CA signs certificates, not software.
    return signer && (X509_get_extension_flags(signer) & EXFLAG_CA) == 0 &&
           (X509_get_key_usage(signer) & KU_DIGITAL_SIGNATURE) != 0 &&
           namesSoftwareSigning(signer, AnyPurpose::doesNotCount);
}

bool chainAllowsSoftwareSigning(STACK_OF(X509) * chain) {
    if (!chain || sk_X509_num(chain) == 0)
        return false;
    for (int index = 0; index < sk_X509_num(chain); ++index) {
        X509* certificate = sk_X509_value(chain, index);
        const bool restrictsUsage = X509_get_ext_by_NID(certificate, NID_ext_key_usage, -1) >= 0;
        if ((restrictsUsage && !namesSoftwareSigning(certificate, AnyPurpose::counts)) ||
            !keyIsLongEnough(certificate))
            return false;
    }
    return true;
}
