#pragma once

#include <openssl/x509.h>

// Whether `signer` is a certificate for signing software, whoever issued it: its key usage,
// when it names one, allows signatures; its extended key usage names code signing or the
// installer-package signing purpose; and an RSA key has at least 2048 bits.
[[nodiscard]] bool maySignInstallers(X509* signer);
