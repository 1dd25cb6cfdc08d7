#pragma once

#include <QString>
#include <exception>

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
