#pragma once

#include <QString>
#include <exception>

// The error numbers that more than one module raises or recognises.
namespace ErrorNumber {
inline constexpr int kOverflow = 6;
inline constexpr int kTypeMismatch = 13; // a text that should be a number is not one
inline constexpr int kInternal = 51;     // anything unexpected inside a step
inline constexpr int kFileAccess = 75;   // "Path/File access error"
inline constexpr int kObjectRequired = 424;
inline constexpr int kPipeCreate = 2001;   // the encoder's pipe cannot be made
inline constexpr int kPipeState = 2002;    // ... or switched to non-blocking reads
inline constexpr int kProcessStart = 2003; // the encoder cannot be started
} // namespace ErrorNumber

// A failure raised to the caller with the program's error number and description.
class NumberedError : public std::exception {
  public:
    NumberedError(int number, QString description)
        : m_number(number), m_description(std::move(description)), m_what(m_description.toUtf8()) {}

    int number() const noexcept { return m_number; }
    const QString& description() const noexcept { return m_description; }
    const char* what() const noexcept override { return m_what.constData(); }

  private:
    int m_number;
    QString m_description;
    QByteArray m_what;
};
