#pragma once

#include <QString>
#include <QTranslator>

// A translation into "‹source›" for every text of every context: once installed, a text without
// the marks on screen never asked for its translation.
class MarkingTranslator : public QTranslator {
  public:
    bool isEmpty() const override { return false; }
    QString translate(const char*, const char* sourceText, const char*, int) const override {
        return QChar(u'\u2039') + QString::fromUtf8(sourceText) + QChar(u'\u203a');
    }

    static bool marks(const QString& text) {
        return text.startsWith(QChar(u'\u2039')) && text.endsWith(QChar(u'\u203a'));
    }
};
