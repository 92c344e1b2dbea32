/*
 * Builds the message the user sees for each website error kind, and tells whether a captured
 * exception asks for a new sign-in. The constructor passes the text from textOf to DescribedError,
 * so the message is fixed when the error is made. The kind and the numeric code are kept for
 * callers that branch on them.
 */
#include "website/XeloWebsiteError.h"

namespace {
QString textOf(XeloWebsiteError::Case kind, int code, const QString& serverText) {
    using Case = XeloWebsiteError::Case;
    switch (kind) {
    case Case::server:
        // The website's own text is shown unchanged; checkResponse passes it already cut to 350
        // characters.
        return serverText;
    case Case::status:
        // The code is the HTTP status; for example, 503 gives "(503)".
        return QStringLiteral("The website returned an error (%1). Please try again.").arg(code);
    case Case::keychain:
        return QStringLiteral("Corvexa could not save the connection in Keychain.");
    case Case::configuration:
        return QStringLiteral("Corvexa needs a valid HTTPS website URL.");
    case Case::cancelled:
        return QStringLiteral("Sign-in cancelled.");
    case Case::invalidCallback:
        return QStringLiteral("The website sign-in could not be verified. Please try again.");
    case Case::signInRequired:
        return QStringLiteral("Your connection expired. Please sign in again.");
    case Case::integrity:
        return QStringLiteral("The installer did not pass its integrity check. Download it again.");
    case Case::installerType:
        return QStringLiteral("This release needs a signed macOS .pkg or .dmg installer.");
    case Case::untrustedInstaller:
        return QStringLiteral(
            "macOS could not verify this installer\u2019s signature. Contact Quandrel support.");
    case Case::noWindow:
        return QStringLiteral("Open the Corvexa window before signing in.");
    }
    // Reached only for a value outside the listed enumerators, which gives an empty message.
    return {};
}
} // namespace

XeloWebsiteError::XeloWebsiteError(Case kind, int code, const QString& serverText)
    : DescribedError(textOf(kind, code, serverText))
    , m_kind(kind)
    , m_code(code) {}

bool isSignInRequired(const std::exception_ptr& error) {
    try {
        // Rethrowing is how the stored exception's type is tested. Any other type, including other
        // DescribedError kinds, answers false.
        std::rethrow_exception(error);
    } catch (const XeloWebsiteError& websiteError) {
        return websiteError.kind() == XeloWebsiteError::Case::signInRequired;
    } catch (...) {
        return false;
    }
}
