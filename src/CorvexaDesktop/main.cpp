#include "CommandLine.h"
#include "CorvexaApp.h"
#include "core/ErrorText.h"
#include "shell/CorvexaPreviewRenderer.h"
#include "website/SignInCallbackChannel.h"

#include <QApplication>
#include <algorithm>
#include <cstdio>

namespace {
QStringList argumentsOf(int argc, char** argv) {
    QStringList arguments;
    for (int index = 0; index < argc; ++index)
        arguments << QString::fromLocal8Bit(argv[index]);
    return arguments;
}

void renderPreviews(int argc, char** argv, const QString& directory) {
    // Rendering needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    try {
        CorvexaPreviewRenderer::render(directory);
    } catch (...) {
        const auto line = QStringLiteral("Could not render previews: %1\n")
                              .arg(userFacingText(std::current_exception()));
        std::fputs(line.toLocal8Bit().constData(), stdout);
    }
}
} // namespace

int main(int argc, char** argv) {
    const auto arguments = argumentsOf(argc, argv);
    if (const auto directory = previewDirectory(arguments)) {
        renderPreviews(argc, argv, *directory);
        return 0;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvexa"));
    QApplication::setOrganizationName(QStringLiteral("Quandrel"));
    QApplication::setDesktopFileName(QStringLiteral("com.quandrel.corvexa"));
    CorvexaApp app;
    app.show();
    application.exec();
    return 0;
}
