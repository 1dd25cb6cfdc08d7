#pragma once

#include "platform/ConsoleDesktop.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Shared by the harnesses: a scratch folder of the process's own, files written from the
// fuzzer's bytes, and a check that stops the run like a crash does.
namespace fuzz {

// A folder that lives as long as the fuzzing process. The harnesses run in a scratch home too,
// so nothing they do reaches the user's own settings or documents.
// In memory where the machine offers it: settings are saved with a sync to the disk each time.
inline const QString& scratchFolder() {
    static const QString folder = [] {
        const QString base = QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                 ? QStringLiteral("/dev/shm")
                                 : QDir::tempPath();
        QByteArray pattern = base.toUtf8() + "/quorvane-fuzz-XXXXXX";
        const char* made = ::mkdtemp(pattern.data());
        if (!made)
            std::abort();
        const QString path = QString::fromUtf8(made);
        ::setenv("HOME", made, 1);
        ::setenv("XDG_CONFIG_HOME", (pattern + "/config").constData(), 1);
        // Qt's warnings about odd paths would bury the run's own report.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        std::atexit([] { QDir(scratchFolder()).removeRecursively(); });
        return path;
    }();
    return folder;
}

inline QString scratchPath(const QString& name) {
    return scratchFolder() + u'/' + name;
}

inline void writeFile(const QString& path, const uint8_t* data, size_t size) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
}

inline QByteArray bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// The input cut at each NUL byte, as a program's arguments would be.
inline std::vector<std::string> words(const uint8_t* data, size_t size) {
    std::vector<std::string> result(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            result.emplace_back();
        else
            result.back() += static_cast<char>(data[i]);
    }
    return result;
}

// Messages would flood the run's output; nothing here waits for an answer anyway.
class QuietDesktop : public ConsoleDesktop {
  public:
    void showMessage(const QString&, const QString&) override {}
    bool askYesNo(const QString&, const QString&) override { return false; }
};

[[noreturn]] inline void fail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: broken promise: %s\n", file, line, what);
    std::abort();
}

} // namespace fuzz

#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition))                                                                          \
            fuzz::fail(#condition, __FILE__, __LINE__);                                            \
    } while (false)
