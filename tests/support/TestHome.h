#pragma once

#include <QByteArray>
#include <QString>

// Gives the whole test process a private, temporary home, config, data and documents area,
// so no test reads or writes the real user's files. Removed when the process ends.
class TestHome {
  public:
    TestHome();
    ~TestHome();
    TestHome(const TestHome&) = delete;
    TestHome& operator=(const TestHome&) = delete;

    static QString home();
    static QString configHome();
    static QString documents();

  private:
    QByteArray m_root;
};
