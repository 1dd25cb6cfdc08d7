#include "app/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

QTranslator* installed(const QString& name, const QString& folder) {
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QLocale(), name, QStringLiteral("_"), folder) &&
        QCoreApplication::installTranslator(translator))
        return translator;
    delete translator;
    return nullptr;
}

} // namespace

QList<QTranslator*> installTranslations(const QString& dataFolder) {
    QList<QTranslator*> result;
    if (!QCoreApplication::instance())
        return result;
    const QString own = QDir(dataFolder).filePath(QStringLiteral("translations"));
    const QString qt = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const auto& [name, folder] :
         {std::pair{QStringLiteral("quorvane"), own}, std::pair{QStringLiteral("qtbase"), qt}}) {
        if (QTranslator* translator = installed(name, folder))
            result.append(translator);
    }
    return result;
}
