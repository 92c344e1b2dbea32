// Writes the packaged concept images into the folder named by the one argument.

#include "ConceptSheets.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <functional>
#include <utility>

int main(int argc, char* argv[]) {
    // The offscreen platform lets images be painted without a display, and must be set before the
    // application object is built.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // Only the output folder may follow the program name; anything else exits with status 2.
    if (arguments.size() != 2) {
        std::fputs("usage: corvexa-artwork-generator <output folder>\n", stderr);
        return 2;
    }
    const QDir output(arguments.at(1));
    // mkpath(".") creates the folder and its missing parents, and succeeds when it already exists.
    if (!output.mkpath(QStringLiteral("."))) {
        std::fputs("cannot create the output folder\n", stderr);
        return 1;
    }
    const std::pair<const char*, std::function<QImage()>> sheets[] = {
        {"ProductArtwork", ConceptSheets::productArtwork},
        {"WelcomeArtwork", ConceptSheets::welcomeArtwork},
        {"UpdateArtwork", ConceptSheets::updateArtwork},
        {"StudioArtwork", ConceptSheets::studioArtwork},
    };
    for (const auto& [name, paint] : sheets) {
        const QString file = output.filePath(QLatin1String(name) + QStringLiteral(".png"));
        // Each sheet is painted only when its turn comes and saved without alpha; the first failed
        // write ends the run with status 1, keeping files already written.
        if (!paint().convertToFormat(QImage::Format_RGB32).save(file, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
