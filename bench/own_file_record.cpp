// What recording the program's own temporary files costs: a transcript made and removed with
// its record, and a start's or batch's look for leftovers among many records (all held by a
// running copy, or all left by a killed one).
#include "platform/OwnFileRecord.h"
#include "platform/TranscriptFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Times four pieces of work with one helper, which reads the wall clock and this process's
// processor time around a callable. The parts build on each other: temporary files without a
// record give the base cost, then transcripts made and dropped one by one, then a scan while this
// process holds them all, then a scan after a child has left its own behind. The exit status
// reports only whether the last scan removed as many as the child was asked to make.
double processorSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

struct Timed {
    double wall = 0;
    double cpu = 0;
};

// Work is called exactly once. The braces of the return evaluate from left to right, so the wall
// time is taken before the processor clock is read again. std::clock counts this process alone, so
// a child's time is not in the cpu figure.
template <typename Work> Timed timed(Work work) {
    QElapsedTimer wall;
    const double cpu = processorSeconds();
    wall.start();
    work();
    return {wall.nsecsElapsed() / 1e9, processorSeconds() - cpu};
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QTemporaryDir dir;
    ::setenv("XDG_STATE_HOME", qPrintable(dir.filePath(QStringLiteral("state"))), 1);
    if (!prepareOwnFileRecords())
        return 1;
    const QString temp = dir.filePath(QStringLiteral("temp"));
    const int files = argc > 1 ? std::atoi(argv[1]) : 1000;
    QDir().mkpath(temp);

    const Timed plain = timed([&] {
        for (int i = 0; i < files; ++i) {
            QTemporaryFile file(temp + QStringLiteral("/plain-XXXXXX.txt"));
            if (!file.open())
                std::abort();
        }
    });
    std::printf("plain temporary file made and removed: %.1f us wall, %.1f us processor each\n",
                plain.wall / files * 1e6, plain.cpu / files * 1e6);
    // The transcript is a named object, so it lives to the end of its iteration and the timing
    // includes its destructor.
    const Timed made = timed([&] {
        for (int i = 0; i < files; ++i)
            const TranscriptFile transcript(temp, QStringLiteral("analyse"));
    });
    std::printf("transcript made, recorded and removed: %.1f us wall, %.1f us processor each\n",
                made.wall / files * 1e6, made.cpu / files * 1e6);

    std::vector<std::unique_ptr<TranscriptFile>> held;
    for (int i = 0; i < files; ++i)
        held.push_back(std::make_unique<TranscriptFile>(temp, QStringLiteral("log")));
    const Timed heldScan = timed([] { removeOwnLeftovers(); });
    std::printf("look for leftovers among %d held records: %.2f ms wall, %.2f ms processor\n",
                files, heldScan.wall * 1e3, heldScan.cpu * 1e3);
    // The held transcripts are destroyed before the fork, so the child has no copies of them and
    // the last scan is left with the child's files.
    held.clear();

    const pid_t child = ::fork();
    // The child never deletes its transcripts and leaves through _exit, which runs no destructors
    // of objects still alive.
    if (child == 0) {
        for (int i = 0; i < files; ++i)
            new TranscriptFile(temp, QStringLiteral("log")); // killed: never removed
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    int removed = 0;
    const Timed leftScan = timed([&] { removed = removeOwnLeftovers(); });
    std::printf("remove %d leftovers of a killed run: %.2f ms wall, %.2f ms processor\n", removed,
                leftScan.wall * 1e3, leftScan.cpu * 1e3);
    return removed == files ? 0 : 1;
}
