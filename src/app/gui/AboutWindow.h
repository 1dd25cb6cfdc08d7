#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
struct ProductInfo;

// "About <product>": product name, version, a legal notice, the licence, credit to FFmpeg and the
// system information button.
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
    void showProductInfo();
    // A wrapped, selectable label of plain text under the warning.
    QLabel* plainNote(const QString& text, const QString& name);

    QLabel* m_titleLabel;
    QLabel* m_versionLabel;
    QLabel* m_disclaimerLabel;
    QLabel* m_licenseLabel;
    QLabel* m_creditsLabel;
    QFrame* m_separator;
    QPushButton* m_okButton;
    QPushButton* m_systemInfoButton;
};
