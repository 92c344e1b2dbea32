#include "design/VeskResources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace {

const QString kBundleName = QStringLiteral("Corvexa_CorvexaUI");
const QString kOwnResources = QStringLiteral(":/Corvexa_CorvexaUI");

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

VeskResources& VeskResources::shared() {
    static VeskResources resources(besideExecutable());
    return resources;
}

QImage VeskResources::image(const QString& name) {
    const auto found = m_images.constFind(name);
    if (found != m_images.constEnd())
        return *found;
    const QImage loaded = load(name);
    m_images.insert(name, loaded);
    return loaded;
}

QImage VeskResources::load(const QString& name) const {
    QImageReader reader(QDir(m_location).filePath(name + QStringLiteral(".png")));
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    return image.isNull() ? QImage() : image;
}
