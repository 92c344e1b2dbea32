#pragma once

#include <QtGlobal>

// How much of the certificates an installer lists the tool decodes before any signature is
// judged: far above a real signer, whose chain lists three of about 1.5 KB each. A list past
// either bound refuses the file, so that what it lists costs bounded memory and time.
inline constexpr qsizetype kMostCertificates = 16;
inline constexpr qsizetype kMostCertificateBytes = 256 * 1024;
