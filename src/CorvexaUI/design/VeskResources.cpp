/*
 * Reads PNG images by name from one folder chosen at construction and keeps each result in
 * m_images. prefetch() can start a QtConcurrent decode early and keeps its future in m_decoding
 * until image() collects it. image() then moves the name from m_decoding to m_images, so a later
 * prefetch or image call finds it cached.
 */
#include "design/VeskResources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QtConcurrent>

namespace {

const QString kBundleName = QStringLiteral("Corvexa_CorvexaUI");
const QString kOwnResources = QStringLiteral(":/Corvexa_CorvexaUI");

// Without an application object there is no executable path, and the empty result makes the
// constructor fall back to the embedded resources.
QString besideExecutable() {
    if (!QCoreApplication::instance())
        return {};
    return QDir(QCoreApplication::applicationDirPath()).filePath(kBundleName);
}

} // namespace

VeskResources::VeskResources(const QString& bundleDirectory)
    : m_location(!bundleDirectory.isEmpty() && QFileInfo(bundleDirectory).isDir() ? bundleDirectory
                                                                                  : kOwnResources) {
}

VeskResources::~VeskResources() {
    // Each worker calls load() on this object, so every future must finish before the members are
    // destroyed.
    for (auto& decoding : m_decoding)
        decoding.waitForFinished();
}

VeskResources& VeskResources::shared() {
    static VeskResources resources(besideExecutable());
    return resources;
}

void VeskResources::prefetch(const QString& name) {
    if (m_images.contains(name) || m_decoding.contains(name))
        return;
    // load() reads nothing but the location, which never changes.
    m_decoding.insert(name, QtConcurrent::run([this, name] { return load(name); }));
}

QImage VeskResources::image(const QString& name) {
    const auto found = m_images.constFind(name);
    if (found != m_images.constEnd())
        return *found;
    const auto decoding = m_decoding.constFind(name);
    // result() blocks until the worker has finished, and a name never prefetched is decoded right
    // here on the calling thread.
    const QImage loaded = decoding != m_decoding.constEnd() ? decoding->result() : load(name);
    m_decoding.remove(name);
    m_images.insert(name, loaded);
    return loaded;
}

QImage VeskResources::load(const QString& name) const {
    // Appends ".png" to the name and has the reader detect the format from the file's content
    // rather than from the suffix.
    QImageReader reader(QDir(m_location).filePath(name + QStringLiteral(".png")));
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    return image.isNull() ? QImage() : image;
}
