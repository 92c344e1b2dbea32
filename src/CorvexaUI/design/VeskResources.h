#pragma once

#include <QFuture>
#include <QHash>
#include <QImage>
#include <QString>

// Where the packaged concept images come from, and the process-wide cache of them. The folder
// "Corvexa_CorvexaUI" beside the executable wins when it exists; otherwise the library's own
// resources. Each name is read once: a missing or unreadable image is cached as an empty image
// (which draws nothing) for the life of the process, without a message. GUI thread only; the
// decoding itself may run on a worker thread.
class VeskResources {
public:
    // Looks in `bundleDirectory` when that folder exists, else in the library's resources.
    explicit VeskResources(const QString& bundleDirectory);
    // Waits for the decodes still running: they read this object.
    ~VeskResources();
    VeskResources(const VeskResources&) = delete;
    VeskResources& operator=(const VeskResources&) = delete;

    // The instance the artwork views use, its bundle found on first use.
    [[nodiscard]] static VeskResources& shared();

    // Starts decoding `name` on a worker thread unless it is cached or already on its way, so
    // that a view built now finds its picture decoded by the time it first paints.
    void prefetch(const QString& name);
    // The decoded image; waits for a decode prefetch() started rather than decoding again.
    [[nodiscard]] QImage image(const QString& name);
    // The folder images are read from (a resource path when no bundle folder was found).
    [[nodiscard]] QString location() const { return m_location; }

private:
    [[nodiscard]] QImage load(const QString& name) const;

    QString m_location;
    QHash<QString, QImage> m_images;
    QHash<QString, QFuture<QImage>> m_decoding;
};
