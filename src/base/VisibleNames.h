#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A program's output, read piece by piece, with every occurrence of some known names (the files
// it was given) written as VisibleText::shown() writes them: a line break in a file name then
// cannot split a line of a log that copies the output. Every other byte passes unchanged; the
// output is never decoded as text. A name cut in two by the reads is still found: the bytes that
// may begin one wait for the next piece.
class VisibleNames {
  public:
    explicit VisibleNames(const QStringList& names = {});

    // The piece's bytes that are certain, names made visible; what may begin a name waits.
    QByteArray feed(const QByteArray& piece);
    // What still waits, unchanged: the output has ended.
    QByteArray finish();

  private:
    struct Name {
        QByteArray raw;
        QByteArray shown;
    };
    // Length of the longest end of m_waiting that begins a name without being one.
    qsizetype waitingLength() const;

    QList<Name> m_names; // only those that read differently when shown
    QByteArray m_waiting;
};
