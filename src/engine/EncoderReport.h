#pragma once

#include <QByteArray>
#include <QString>

// What one encoder run said and how it ended, kept to tell the user why a file failed. Its
// output is fed chunk by chunk; lines are put together across chunks, and only the last line
// that reports an error is kept.
class EncoderReport {
  public:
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
    bool m_noSpace = false;
};
