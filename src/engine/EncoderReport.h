#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What one encoder run said and how it ended, kept to tell the user why a file failed. Its
// output is fed chunk by chunk; lines are put together across chunks, and only the last line
// that reports an error is kept.
class EncoderReport {
  public:
    // The user knows the file the encoder writes by another name: a line kept says asName where
    // the encoder quoted one of names.
    void speakOf(const QStringList& names, const QString& asName);
    void feed(const QByteArray& chunk);
    // The output has ended: a last line without its line end counts too.
    void finish();

    // The last line that reports an error, without the encoder's internal addresses and
    // control characters; empty when there was none.
    QString lastErrorLine() const { return m_lastError; }
    // The encoder said the disk is full.
    bool noSpaceLeft() const { return m_noSpace; }

    bool exitedNormally = false;
    int exitCode = -1; // when it ended by itself
    int signal = 0;    // when a signal ended it
    // Ended after reporting no progress for this many seconds; 0 when it was not.
    int stalledSeconds = 0;

  private:
    void takeLine(const QByteArray& line);

    QByteArray m_partial;
    QString m_lastError;
    QStringList m_names;
    QString m_asName;
    bool m_noSpace = false;
};
