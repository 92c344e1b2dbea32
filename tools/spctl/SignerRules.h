#pragma once

#include <openssl/x509.h>

// Whether `signer` is a certificate for signing software, whoever issued it: its basic
// constraints do not make it a CA; its key usage, when it names one, allows signatures; its
// extended key usage names code signing or the installer-package signing purpose. Its key's
// length is a rule of the chain's, below.
[[nodiscard]] bool maySignInstallers(X509* signer);

// Whether every certificate of `chain` (the signer's first, up to its anchor) lets its subject
// sign software: one that names extended key usages names code signing, the installer-package
// signing purpose or any purpose (one without that extension restricts nothing), and every RSA
// key, the anchor's included, has at least 2048 bits.
[[nodiscard]] bool chainAllowsSoftwareSigning(STACK_OF(X509) * chain);
