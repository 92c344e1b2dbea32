#pragma once

#include <QByteArray>

// Whether `text` is one well-formed UTF-8 XML document whose root is <plist> (it may carry
// UTF-8's byte-order mark, and declare UTF-8 or US-ASCII but no other encoding), read under the
// rules a table of contents is read by: namespaces not processed, no entity declared or referenced
// (a document type declaration without an internal subset is allowed, as real images carry one), at
// most MarkupScanner::kMostAttributes attributes on any element and elements nested at most
// MarkupScanner::kDeepestNesting deep. Nothing is expanded, so the text costs time with its
// length and memory a small multiple of its size.
[[nodiscard]] bool isPropertyList(const QByteArray& text);
