#pragma once

#include <QList>
#include <QString>

class QTranslator;

// Installs the English forms of the texts that count something ("1 file", "2 files"), which
// every other language falls back on; they are built into the program. The translator belongs
// to the application object; nullptr without one.
QTranslator* installEnglishPlurals();

// Installs those English forms, then, for the user's language (the default QLocale), the
// program's own translation quorvane_<language>.qm from dataFolder's translations/ and Qt's
// own qtbase translation. A missing file leaves those texts in English, without a word. The
// translators belong to the application object; the installed ones are returned.
QList<QTranslator*> installTranslations(const QString& dataFolder);
