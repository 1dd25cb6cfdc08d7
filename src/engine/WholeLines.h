#pragma once

#include <QByteArray>

// Gathers a program's output, read piece by piece, into whole lines (each ended by a line feed
// or a carriage return, as progress lines are), so that a record made of them never holds half
// a line. A line longer than the limit is let out as it is.
class WholeLines {
  public:
    // The whole lines that piece completes; what follows the last line end waits.
    QByteArray feed(const QByteArray& piece);
    // What still waits: the output has ended.
    QByteArray finish();

  private:
    QByteArray m_waiting;
};
