// Probes a few hundred small files through the probe and through the plain FFmpeg call, and
// prints the time per probe of each.
#include "BenchSupport.h"

#include "app/modConfig.h"
#include "conversion/modConvert.h"

#include <QCoreApplication>
#include <QFile>

int main(int argc, char** argv) {
    QTemporaryDir work;
    bench::useOwnConfigFolder(work);
    QCoreApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const QString programDir = bench::textArgument(args, QStringLiteral("--program"),
                                                   QStringLiteral(QUORVANE_PROGRAM_DIR));
    const int fileCount = bench::intArgument(args, QStringLiteral("--files"), 300);
    if (!modConfig::initApplication(programDir))
        return 1;

    const QString first = work.filePath(QStringLiteral("file0.mp4"));
    if (!bench::makeClip(first, 1, QStringLiteral("160x120")))
        return 1;
    QStringList files{first};
    for (int k = 1; k < fileCount; ++k) {
        files.append(work.filePath(QStringLiteral("file%1.mp4").arg(k)));
        QFile::copy(first, files.last());
    }

    // Interleaved, so that neither side always runs on warmer caches.
    double probeSeconds = 0;
    double plainSeconds = 0;
    int valid = 0;
    QElapsedTimer timer;
    for (qsizetype k = 0; k < files.size(); ++k) {
        const QString& file = files.at(k);
        auto probe = [&] {
            timer.restart();
            valid += modConvert::getVideoInfo(file)->isValid ? 1 : 0;
            probeSeconds += static_cast<double>(timer.nsecsElapsed()) / 1e9;
        };
        auto plain = [&] {
            timer.restart();
            QProcess ffmpeg;
            ffmpeg.setStandardInputFile(QProcess::nullDevice());
            ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
            ffmpeg.start(QStringLiteral("ffmpeg"),
                         {QStringLiteral("-nostdin"), QStringLiteral("-i"), file});
            ffmpeg.waitForFinished(-1);
            ffmpeg.readAll();
            plainSeconds += static_cast<double>(timer.nsecsElapsed()) / 1e9;
        };
        if (k % 2) {
            plain();
            probe();
        } else {
            probe();
            plain();
        }
    }

    std::printf("%d files (%d valid)\n", fileCount, valid);
    std::printf("probe: %.1f ms per file; plain ffmpeg -i: %.1f ms per file; ratio %.3f\n",
                probeSeconds * 1000.0 / fileCount, plainSeconds * 1000.0 / fileCount,
                probeSeconds / plainSeconds);
    return valid == fileCount ? 0 : 1;
}
