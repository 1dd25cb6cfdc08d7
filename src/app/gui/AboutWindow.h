#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

// "About <product>": product name, version, a legal notice, the licence, credit to FFmpeg and the
// system information button.
struct ProductInfo;

class AboutWindow : public QDialog {
    Q_OBJECT
  public:
    explicit AboutWindow(const ProductInfo& product, QWidget* owner = nullptr);

    // Starts the desktop's system information program, or says that there is none.
    void startSystemInfo();

  protected:
    // The texts come from the product information at every showing.
    void showEvent(QShowEvent* event) override;

  private:
    const ProductInfo& m_product;
    void load();
    // A wrapped, selectable label of plain text under the warning.
    QLabel* plainNote(const QString& text, const QString& name);

    QLabel* lblTitle;
    QLabel* lblVersion;
    QLabel* lblDisclaimer;
    QLabel* lblLicense;
    QLabel* lblCredits;
    QFrame* lineSeparator;
    QPushButton* cmdOK;
    QPushButton* cmdSysInfo;
};
