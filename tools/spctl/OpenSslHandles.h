/*
 * Deleters and std::unique_ptr aliases that free each OpenSSL object with its own free function
 * when its handle leaves scope. Every early return in the checks thereby releases what they
 * created.
 */
#pragma once

#include <memory>
#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

// Owning handles for the OpenSSL objects the checks create.
template <auto Free>
struct OpenSslFree {
    // The free function is a template value. The call operator is a template too, so one deleter
    // type serves any pointer that function accepts.
    template <typename T>
    void operator()(T* object) const {
        Free(object);
    }
};

struct CertificateStackFree {
    // Frees each certificate and then the stack: the handle owns both.
    void operator()(STACK_OF(X509) * stack) const { sk_X509_pop_free(stack, X509_free); }
};

struct ExtendedKeyUsageFree {
    void operator()(EXTENDED_KEY_USAGE* usages) const {
        // Frees each purpose object and then the stack.
        sk_ASN1_OBJECT_pop_free(usages, ASN1_OBJECT_free);
    }
};

// A stack whose certificates belong to someone else.
struct BorrowedStackFree {
    // Frees only the stack. The certificates stay with whoever owns them.
    void operator()(STACK_OF(X509) * stack) const { sk_X509_free(stack); }
};

using BioHandle = std::unique_ptr<BIO, OpenSslFree<BIO_free>>;
using CertificateHandle = std::unique_ptr<X509, OpenSslFree<X509_free>>;
using CertificateStackHandle = std::unique_ptr<STACK_OF(X509), CertificateStackFree>;
using BorrowedCertificatesHandle = std::unique_ptr<STACK_OF(X509), BorrowedStackFree>;
using CertificateStoreHandle = std::unique_ptr<X509_STORE, OpenSslFree<X509_STORE_free>>;
using CmsHandle = std::unique_ptr<CMS_ContentInfo, OpenSslFree<CMS_ContentInfo_free>>;
using DigestContextHandle = std::unique_ptr<EVP_MD_CTX, OpenSslFree<EVP_MD_CTX_free>>;
using ExtendedKeyUsageHandle = std::unique_ptr<EXTENDED_KEY_USAGE, ExtendedKeyUsageFree>;
using KeyContextHandle = std::unique_ptr<EVP_PKEY_CTX, OpenSslFree<EVP_PKEY_CTX_free>>;
using KeyHandle = std::unique_ptr<EVP_PKEY, OpenSslFree<EVP_PKEY_free>>;
using ObjectHandle = std::unique_ptr<ASN1_OBJECT, OpenSslFree<ASN1_OBJECT_free>>;
using VerifyContextHandle = std::unique_ptr<X509_STORE_CTX, OpenSslFree<X509_STORE_CTX_free>>;
