#pragma once

#include <QString>

// A certificate authority and a server certificate for localhost and 127.0.0.1, made once per
// test process in a temporary folder (never committed), and trusted by Qt's default TLS setup.
struct TestCertificates {
    QString caCertificatePath;
    QString serverCertificatePath;
    QString serverKeyPath;
    QString caKeyPath;

    [[nodiscard]] static const TestCertificates& shared();
};

// What a test installer signer's certificate allows: its extended key usage, and for one an
// RSA key shorter than the usual 2048 bits.
enum class SignerProfile {
    codeSigning, // the shared signer
    serverAuthOnly,
    emailProtectionOnly,
    noExtendedKeyUsage,
    packageSigningPurpose, // the installer-package purpose, marked critical
    codeSigningAmongOthers,
    rsa1024,
};

// A signer's certificate and key, and the certificate that issued it.
struct SigningIdentity {
    QString certificatePath;
    QString keyPath;
    QString issuerPath;
};

// Installer signing material issued by the shared test CA, made on first use: an RSA signer
// (digital signature, code signing), the same key in a certificate that expired yesterday, and
// an unrelated CA to trust instead of the test CA.
struct InstallerSigningCertificates {
    QString signerCertificatePath;
    QString expiredSignerCertificatePath;
    QString signerKeyPath;
    QString otherAuthorityPath;

    [[nodiscard]] static const InstallerSigningCertificates& shared();

    // A signer issued by the test CA with `profile`, made on first use.
    [[nodiscard]] static SigningIdentity signer(SignerProfile profile);

    // A signer with the installer-package purpose issued by an intermediate CA, itself issued
    // by the test CA: the chain real packages carry.
    [[nodiscard]] static const SigningIdentity& chainedSigner();
};

// A chain of an anchor, one intermediate CA and an installer signer (code signing, RSA 2048),
// each signed with SHA-256 under the test CA unless the profile says otherwise.
enum class ChainProfile {
    plainIntermediate, // no extended key usage, as real chains have
    codeSigningIntermediate,
    packagePurposeIntermediate,
    anyPurposeIntermediate,
    serverAuthIntermediate,
    serverAuthAnchor,
    md5SignedSigner,
    sha1SignedSigner,
    sha1SignedIntermediate,
    rsa512Intermediate,
    rsa1024Intermediate,
    rsa1024Anchor,
    sha1SignedAnchor, // an RSA 2048 root whose own signature uses SHA-1
    authoritySigner,  // basicConstraints CA:TRUE beside code signing
};

struct SigningChain {
    QString anchorPath;
    QString intermediatePath;
    QString signerCertificatePath;
    QString signerKeyPath;

    // Made on first use; every certificate of one key size shares one key, made once.
    [[nodiscard]] static const SigningChain& made(ChainProfile profile);

    // A chain shaped as plainIntermediate whose anchor and intermediate have RSA keys of the
    // sizes given, made on first use; an anchor of 0 bits is the test CA.
    [[nodiscard]] static const SigningChain& withKeySizes(int anchorBits, int intermediateBits);
};

// Makes the test CA trusted by every QNetworkAccessManager created afterwards.
void trustTestCertificateAuthority();
