#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// Base of every error the program shows: it carries the user-facing text.
class DescribedError : public std::exception {
public:
    explicit DescribedError(QString description)
        : m_description(std::move(description))
        , m_utf8(m_description.toUtf8()) {}

    [[nodiscard]] const QString& description() const noexcept { return m_description; }
    [[nodiscard]] const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_description;
    QByteArray m_utf8;
};

// The one "task was cancelled" error; a cancelled download or install ends silently on it.
class CancellationError : public DescribedError {
public:
    CancellationError()
        : DescribedError(QStringLiteral("The operation was cancelled.")) {}
};

// Errors of the platform that pass through unwrapped, each with its own description.
class TransportError : public DescribedError {
public:
    using DescribedError::DescribedError;
};

class DecodingError : public DescribedError {
public:
    using DescribedError::DescribedError;
};

class FileSystemError : public DescribedError {
public:
    using DescribedError::DescribedError;
};

class ProcessError : public DescribedError {
public:
    using DescribedError::DescribedError;
};
