#include "shell/CorvexaPreviewRenderer.h"

#include "core/DescribedError.h"
#include "core/UserDefaults.h"
#include "shell/CorvexaRootView.h"
#include "store/CorvexaStore.h"
#include "store/DemoCorvexaService.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <QTimer>
#include <chrono>

namespace {
using namespace std::chrono_literals;

struct Shot {
    const char* fileName;
    CorvexaPage page;
    bool signedIn;
};

constexpr Shot kShots[] = {
    {"Overview", CorvexaPage::overview, true}, {"Settings", CorvexaPage::settings, true},
    {"Products", CorvexaPage::products, true}, {"Updates", CorvexaPage::updates, true},
    {"News", CorvexaPage::news, true},         {"Welcome", CorvexaPage::products, false},
};

// Lets pending layout, painting and queued work of the view happen.
constexpr auto kSettleTime = 150ms;

void createDirectory(const QString& directory) {
    if (QDir().mkpath(directory) && QFileInfo(directory).isDir())
        return;
    throw FileSystemError(
        QStringLiteral("The folder \u201c%1\u201d could not be created.").arg(directory));
}

void writePng(const QImage& image, const QString& path) {
    QSaveFile file(path);
    if (image.isNull() || !file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") ||
        !file.commit())
        throw FileSystemError(QStringLiteral("The file \u201c%1\u201d could not be saved.")
                                  .arg(QFileInfo(path).fileName()));
}

void renderShot(const Shot& shot, const QString& directory) {
    auto service = std::make_shared<DemoCorvexaService>(CorvexaProduct::demoProducts());
    auto store = std::make_unique<CorvexaStore>(service, shot.signedIn, UserDefaults::standard());
    store->setPage(shot.page);

    CorvexaRootView view(*store);
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(CorvexaPreviewRenderer::kWidth, CorvexaPreviewRenderer::kHeight);
    view.show();
    QEventLoop settle;
    QTimer::singleShot(kSettleTime, &settle, &QEventLoop::quit);
    settle.exec();

    const QImage image = view.grab().toImage();
    view.hide();
    writePng(image,
             QDir(directory).filePath(QString::fromLatin1(shot.fileName) + QStringLiteral(".png")));
}
} // namespace

void CorvexaPreviewRenderer::render(const QString& directory) {
    createDirectory(directory);
    for (const auto& shot : kShots)
        renderShot(shot, directory);
}
