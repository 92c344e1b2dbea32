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
#include <QtConcurrent/QtConcurrentRun>
#include <chrono>
#include <optional>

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

// zlib's fastest level: the last shot's encode is waited for, and this halves it for files a
// third larger, with the same pixels.
constexpr int kPngQuality = 80;

// Encodes and writes one shot; the error text, or none. Runs on a worker thread.
QString writePng(const QImage& image, const QString& path) {
    QSaveFile file(path);
    if (image.isNull() || !file.open(QIODevice::WriteOnly) ||
        !image.save(&file, "PNG", kPngQuality) || !file.commit())
        return QStringLiteral("The file \u201c%1\u201d could not be saved.")
            .arg(QFileInfo(path).fileName());
    return {};
}

QImage renderShot(const Shot& shot) {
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

    QImage image = view.grab().toImage();
    view.hide();
    return image;
}

QString pathFor(const QString& directory, const Shot& shot) {
    return QDir(directory).filePath(QString::fromLatin1(shot.fileName) + QStringLiteral(".png"));
}

// Waits for a shot's write and throws its failure.
void finish(const QFuture<QString>& write) {
    if (const auto error = write.result(); !error.isEmpty())
        throw FileSystemError(error);
}
} // namespace

void CorvexaPreviewRenderer::render(const QString& directory) {
    createDirectory(directory);
    // Each shot is encoded on a worker thread while the next one settles, and that next one is
    // written only once the write before it succeeded: the first failure ends the run.
    std::optional<QFuture<QString>> write;
    for (const auto& shot : kShots) {
        QImage image = renderShot(shot);
        if (write)
            finish(*write);
        write = QtConcurrent::run(writePng, std::move(image), pathFor(directory, shot));
    }
    if (write)
        finish(*write);
}
