// The main window's check of added files: several probes at once, rows as answers arrive, a
// count and a way to stop.
#include "mainwindow/gui/MainWindow.h"

#include "app/AppContext.h"

#include "mainwindow/FileListModel.h"
#include "mainwindow/FileListRules.h"
#include "platform/DesktopSeam.h"
#include "probe/ProbeQueue.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <utility>

QWidget* MainWindow::buildCheckingBar() {
    m_checkingBar = new QWidget;
    m_checkingBar->setObjectName(QStringLiteral("checkingBar"));
    m_checkingLabel = new QLabel;
    m_checkingLabel->setObjectName(QStringLiteral("lblChecking"));
    m_stopCheckingButton = new QPushButton(tr("Stop"));
    m_stopCheckingButton->setObjectName(QStringLiteral("btnStopChecking"));
    m_stopCheckingButton->setToolTip(tr("Stop checking; the files checked so far stay"));
    auto* layout = new QHBoxLayout(m_checkingBar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_checkingLabel, 1);
    layout->addWidget(m_stopCheckingButton);
    m_checkingBar->hide();
    connect(m_stopCheckingButton, &QPushButton::clicked, this, &MainWindow::stopChecking);
    return m_checkingBar;
}

bool MainWindow::isCheckingFiles() const {
    return m_busy;
}

void MainWindow::addProbedFiles(const QStringList& paths) {
    if (paths.isEmpty()) {
        if (!m_busy)
            refreshFileList();
        return;
    }
    m_waitingToCheck += paths;
    if (m_busy) {
        showCheckingCount(); // taken once the list being checked is done
        return;
    }
    m_busy = true;
    m_checkedBefore = 0;
    updateConvertAvailability();
    m_checkingBar->show();
    checkWaitingFiles();
}

void MainWindow::checkWaitingFiles() {
    if (m_checking) {
        m_checkedBefore += m_checking->total();
        // Its own signal got us here: it goes once that has returned.
        m_checking.release()->deleteLater();
    }
    m_checking = std::make_unique<ProbeQueue>(m_app.probeSettings());
    connect(m_checking.get(), &ProbeQueue::probed, this,
            [this](qsizetype, const VideoInfoPtr& info) { fileChecked(info); });
    connect(m_checking.get(), &ProbeQueue::progressed, this, &MainWindow::showCheckingCount);
    connect(m_checking.get(), &ProbeQueue::finished, this, [this](bool stopped) {
        if (!stopped && !m_waitingToCheck.isEmpty())
            checkWaitingFiles();
        else
            checkingEnded();
    });
    m_checking->start(std::exchange(m_waitingToCheck, {}));
    showCheckingCount();
}

void MainWindow::fileChecked(const VideoInfoPtr& info) {
    if (info->isValid) {
        m_files->append(info);
        updateListMenu();
    } else {
        m_rejections.append(info->rejection());
        reportRejections();
    }
}

void MainWindow::stopChecking() {
    m_waitingToCheck.clear();
    if (m_checking)
        m_checking->stop(); // its finished signal ends the check
}

void MainWindow::checkingEnded() {
    if (m_checking)
        m_checking.release()->deleteLater();
    m_waitingToCheck.clear();
    m_checkingBar->hide();
    m_busy = false;
    updateConvertAvailability();
    refreshFileList();
}

void MainWindow::showCheckingCount() {
    const qsizetype answered = m_checkedBefore + (m_checking ? m_checking->answered() : 0);
    const qsizetype total =
        m_checkedBefore + (m_checking ? m_checking->total() : 0) + m_waitingToCheck.size();
    m_checkingLabel->setText(
        tr("Checking %1 of %2").arg(QString::number(answered), QString::number(total)));
}

void MainWindow::reportRejections() {
    // Told one box at a time, each once the one before it is closed, and never from inside the
    // check's call-back: a box that waited there would let the check end and go under it.
    if (m_reportingRejections || m_rejections.isEmpty())
        return;
    m_reportingRejections = true;
    desktop().showMessageLater(m_rejections.takeFirst(), {}, this, [this] {
        m_reportingRejections = false;
        reportRejections();
    });
}
