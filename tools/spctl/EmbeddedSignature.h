#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <optional>

// The two parts of an embedded code-signature super-blob the assessment judges: the primary
// code directory blob (the bytes the CMS signature signs) and the CMS message itself.
struct EmbeddedSignature {
    QByteArray codeDirectory;
    QByteArray cms;

    // None unless `superBlob` is a super-blob whose own length is its size, whose index entries
    // and blobs lie within it, and which holds one code directory and one CMS wrapper blob whose
    // message takes at most `mostCmsBytes`. Nothing is copied before that is known.
    [[nodiscard]] static std::optional<EmbeddedSignature> parse(const QByteArray& superBlob,
                                                                qsizetype mostCmsBytes);
};
