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

// The browser starts the program with the sign-in callback: hand it to the running instance,
// which waits for it. True when it took it; with no instance running the callback is stale (the
// sign-in it answers ended with its program) and the program starts as usual without it.
bool forwardedSignInCallback(int argc, char** argv, const QStringList& arguments) {
    const auto callback =
        std::find_if(arguments.begin() + 1, arguments.end(), &SignInCallbackChannel::isCallback);
    if (callback == arguments.end())
        return false;
    QCoreApplication application(argc, argv);
    return SignInCallbackChannel::forwardCallback(*callback);
}

int main(int argc, char** argv) {
    const auto arguments = argumentsOf(argc, argv);
    if (const auto directory = previewDirectory(arguments)) {
        renderPreviews(argc, argv, *directory);
        return 0;
    }
    if (!arguments.isEmpty() && forwardedSignInCallback(argc, argv, arguments))
        return 0;
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvexa"));
    QApplication::setOrganizationName(QStringLiteral("Quandrel"));
    QApplication::setDesktopFileName(QStringLiteral("com.quandrel.corvexa"));
    CorvexaApp app;
    app.show();
    application.exec();
    return 0;
}
