/*
 * Loads translation files and installs them on the application object. Qt asks the translator
 * installed last first, so the built-in English plurals go in before the user's language and
 * answer only for texts it lacks.
 */
#include "app/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

QTranslator* installed(const QLocale& locale, const QString& name, const QString& folder) {
    auto* translator = new QTranslator(QCoreApplication::instance());
    // The locale's names are tried from the most specific on: for Swiss German, quorvane_de_CH
    // comes before quorvane_de.
    if (translator->load(locale, name, QStringLiteral("_"), folder) &&
        QCoreApplication::installTranslator(translator))
        return translator;
    // The application object already owns the translator and would keep a failed one until exit,
    // so it is deleted here.
    delete translator;
    return nullptr;
}

QString translationsFolder(const QString& dataFolder) {
    return QDir(dataFolder).filePath(QStringLiteral("translations"));
}

} // namespace

QTranslator* installEnglishPlurals() {
    if (!QCoreApplication::instance())
        return nullptr;
    return installed(QLocale(QLocale::English), QStringLiteral("quorvane"),
                     QStringLiteral(":/translations"));
}

QList<QTranslator*> installTranslations(const QString& dataFolder) {
    QList<QTranslator*> result;
    if (!QCoreApplication::instance())
        return result;
    QTranslator* english = installEnglishPlurals();
    if (english)
        result.append(english);
    const QString qt = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const auto& [name, folder] :
         {std::pair{QStringLiteral("quorvane"), translationsFolder(dataFolder)},
          std::pair{QStringLiteral("qtbase"), qt}}) {
        QTranslator* translator = installed(QLocale(), name, folder);
        if (translator)
            result.append(translator);
    }
    return result;
}
