// Reads generated preset libraries of growing size and prints the time per preset of each: in
// a linear reader the time per preset stays flat as the library grows.
#include "BenchSupport.h"

#include "presets/PresetLibrary.h"

#include <QCoreApplication>
#include <QFile>

namespace {

// Builds a library in memory with the given number of presets, alike but for the number in their
// names, and main writes it out, times PresetLibrary::readProfileSet on it and repeats with twice
// as many. Generating and writing stay outside the timer. The last line compares the time per
// preset of the largest and the smallest library.
QByteArray library(int presets) {
    QByteArray xml = "<?xml version=\"1.0\"?>\n<ProfileSet>\n"
                     "<vcodec>libx264</vcodec><acodec>aac</acodec><ext>mp4</ext>\n";
    for (int k = 0; k < presets; ++k)
        xml += "<Profile><Name>Preset " + QByteArray::number(k) +
               "</Name><FrameWidth>640</FrameWidth><FrameHeight>360</FrameHeight>"
               "<FrameRate>30</FrameRate><VideoBitrate>1000000</VideoBitrate>"
               "<AspRatio>16:9</AspRatio><AudioFormat>128000</AudioFormat>"
               "<AudioChannels>2</AudioChannels><AudioFrequency>48000</AudioFrequency>"
               "<AdjustVolume>100%</AdjustVolume><DisbaleAudio>False</DisbaleAudio></Profile>\n";
    return xml + "</ProfileSet>\n";
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const int largest =
        bench::intArgument(QCoreApplication::arguments(), QStringLiteral("--presets"), 100000);
    QTemporaryDir work;
    const QString file = work.filePath(QStringLiteral("library.xml"));
    double firstPerPreset = 0;
    double lastPerPreset = 0;
    // With the default 100000 the sizes are 12500, 25000, 50000 and 100000. The division drops
    // remainders, so 100 gives 12, 24, 48 and 96, and a value below 8 starts at 0, which ends the
    // program with status 1.
    for (int presets = largest / 8; presets <= largest; presets *= 2) {
        QFile out(file);
        if (presets <= 0 || !out.open(QIODevice::WriteOnly))
            return 1;
        out.write(library(presets));
        // Closing flushes the buffered text, so the reader finds the whole library on disk.
        out.close();
        PresetTable table;
        QElapsedTimer timer;
        timer.start();
        const Outcome read = PresetLibrary::readProfileSet(file, table);
        const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        // A read that reports success but yields another number of presets also ends the run,
        // since its time per preset would mean nothing.
        if (!read || table.count() != presets)
            return 1;
        const double perPreset = seconds / presets * 1e6;
        std::printf("%7d presets: %7.3f s, %6.2f us per preset\n", presets, seconds, perPreset);
        // Zero marks that no size has been measured yet, so the smallest library's figure is kept
        // for the final ratio.
        if (firstPerPreset == 0)
            firstPerPreset = perPreset;
        lastPerPreset = perPreset;
    }
    std::printf("time per preset, largest over smallest library: %.2f\n",
                lastPerPreset / firstPerPreset);
    return 0;
}
