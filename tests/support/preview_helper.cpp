// Stands for a program that shows a preview, to be killed outright by a test while the preview's
// encoder runs, and for that program's next start.
// Usage: preview_helper preview ENCODER WORKER TEMP_FOLDER INPUT   (runs until killed)
//        preview_helper clean                                      (prints the files removed)
#include "platform/OwnFileRecord.h"
#include "preview/PreviewRun.h"
#include "probe/ProbeService.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quorvane"));
    const QStringList arguments = QCoreApplication::arguments();
    if (!prepareOwnFileRecords())
        return 3;
    if (arguments.size() == 2 && arguments.at(1) == QStringLiteral("clean")) {
        std::printf("%d\n", removeOwnLeftovers());
        return 0;
    }
    if (arguments.size() != 6 || arguments.at(1) != QStringLiteral("preview"))
        return 2;
    Preset preset;
    preset.videoWidth = QStringLiteral("160");
    preset.videoHeight = QStringLiteral("120");
    preset.frameRate = QStringLiteral("25");
    preset.videoBitrate = QStringLiteral("200000");
    preset.aspectRatio = QStringLiteral("4:3");
    preset.extension = QStringLiteral("mp4");
    ProbeService service;
    PreviewRun run(service, arguments.at(2), arguments.at(3), arguments.at(4), 120);
    QObject::connect(&run, &PreviewRun::finished, &application, [] { std::exit(4); });
    run.start(arguments.at(5), preset, QStringLiteral("Test Player"));
    return QCoreApplication::exec();
}
