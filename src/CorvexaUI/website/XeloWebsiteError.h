#pragma once

#include "core/DescribedError.h"

// The website backend's own failures, each with the text the user sees.
class XeloWebsiteError : public DescribedError {
public:
    enum class Case {
        server,
        status,
        keychain,
        configuration,
        cancelled,
        invalidCallback,
        signInRequired,
        integrity,
        installerType,
        untrustedInstaller,
        noWindow,
    };

    // The payload cases.
    static XeloWebsiteError server(QString text) { return {Case::server, 0, std::move(text)}; }
    static XeloWebsiteError status(int code) { return {Case::status, code, {}}; }
    static XeloWebsiteError keychain(int status) { return {Case::keychain, status, {}}; }

    // Any case without payload.
    explicit XeloWebsiteError(Case kind)
        : XeloWebsiteError(kind, 0, {}) {}

    [[nodiscard]] Case kind() const { return m_kind; }
    // The HTTP status of `status`, the keychain status of `keychain`; 0 otherwise.
    [[nodiscard]] int code() const { return m_code; }

private:
    XeloWebsiteError(Case kind, int code, const QString& serverText);

    Case m_kind;
    int m_code;
};

// Whether the error is the website's demand for a new sign-in.
[[nodiscard]] bool isSignInRequired(const std::exception_ptr& error);
