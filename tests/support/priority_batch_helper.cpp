// Converts two clips with the real encoder while the user, during the first file, lowers the
// priority to Idle and then asks for Normal again, which a user without privileges may not do
// for the running encoder. Prints each level the batch showed for its encoders, then the nice
// value each conversion's encoder ended with, then the batch's status lines:
//   shown 2 4 4 2
//   nice 19
//   ...
// The priority tests start it as a user without privileges.
// Usage: priority_batch_helper WORK_FOLDER   (the real encode and probe worker copied there)
#include "app/AppContext.h"
#include "engine/Conversion.h"
#include "support/Clips.h"
#include "support/RecordingView.h"
#include "support/ScriptedDesktop.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

void print(const QString& line) {
    std::fputs(qPrintable(line + u'\n'), stdout);
}

// Stands in front of encode and notes the nice value a conversion's process group ended with.
constexpr char kWrapper[] = R"sh(#!/bin/sh
"$(dirname "$0")/encode" "$@"
status=$?
case " $* " in *" -y "*) echo "nice $(cut -d' ' -f19 /proc/$$/stat)" >>"$(dirname "$0")/nices" ;; esac
exit $status
)sh";

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quorvane"));
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2)
        return 2;
    const QDir work(arguments.at(1));

    AppContext app;
    ProgramFolders& folders = app.folders;
    folders.programFolder = work.path() + u'/';
    folders.encoderPath = work.filePath(QStringLiteral("encode-wrapper"));
    folders.userFolder = work.filePath(QStringLiteral("data"));
    folders.tempFolder = folders.userFolder + QStringLiteral("/temp/");
    app.settings.setFilePath(folders.userFolder + QStringLiteral("/config.ini"));
    app.settings.setOutputFolder(work.filePath(QStringLiteral("out")));
    QDir().mkpath(folders.tempFolder);
    QDir().mkpath(app.settings.outputFolder());
    QFile wrapper(folders.encoderPath);
    if (!wrapper.open(QIODevice::WriteOnly) || wrapper.write(kWrapper) < 0)
        return 3;
    wrapper.close();
    wrapper.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                           QFileDevice::ExeOwner);

    QList<VideoInfoPtr> videos;
    for (const char* name : {"a.mp4", "b.mp4"}) {
        const QString clip = work.filePath(QString::fromLatin1(name));
        if (!clips::makeClip(clip, 2.0))
            return 4;
        const VideoInfoPtr info = Probe::getVideoInfo(clip, app.probeSettings());
        if (!info->isValid)
            return 5;
        videos.append(info);
    }

    ScriptedDesktop desktop;
    RecordingHost host;
    host.folder = app.settings.outputFolder();
    host.settings = &app.settings;
    host.probe = app.probeSettings();
    host.presets.insert(QStringLiteral("Small"), clips::smallPreset());
    RecordingView view;
    // The user's choices while the first file's encoder runs.
    view.onPriorityShown = [&view](PriorityLevel) {
        if (view.prioritiesShown.size() == 1)
            view.batch->setPriority(PriorityLevel::Idle);
        else if (view.prioritiesShown.size() == 2)
            view.batch->setPriority(PriorityLevel::Normal);
    };
    host.filesAtOnce = 1;
    view.run(host.request(videos));

    QString shown = QStringLiteral("shown");
    for (const PriorityLevel level : view.prioritiesShown)
        shown += u' ' + QString::number(static_cast<int>(level));
    print(shown);
    QFile nices(work.filePath(QStringLiteral("nices")));
    if (nices.open(QIODevice::ReadOnly))
        for (const QByteArray& line : nices.readAll().split('\n'))
            if (!line.isEmpty())
                print(QString::fromLatin1(line));
    for (const QString& line : view.statusLines)
        print(line);
    for (const QString& detail : view.details)
        if (detail.startsWith(QStringLiteral("Could not")))
            print(detail);
    return 0;
}
