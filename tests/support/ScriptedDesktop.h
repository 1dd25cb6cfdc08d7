#pragma once

#include "platform/DesktopSeam.h"

#include <QEventLoop>
#include <QList>
#include <QPointer>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>

// The desktop seam for tests: answers come from queues set beforehand, everything asked is
// recorded, and nothing reaches the real desktop or the machine's power.
class ScriptedDesktop : public DesktopSeam {
  public:
    struct Message {
        QString text;
        QString title;
    };
    struct Notification {
        QString summary;
        QString body;
        std::function<void()> click; // what a click on the notification does
    };

    ScriptedDesktop() { setDesktop(this); }
    ~ScriptedDesktop() override { setDesktop(nullptr); }

    // Next answers. An empty queue answers No / cancels.
    QQueue<bool> yesNoAnswers;
    QQueue<QString> textAnswers; // an empty queue cancels
    QQueue<QStringList> openFilesAnswers;
    QQueue<QString> folderAnswers;
    bool openUrlResult = true;
    // Questions asked without waiting are held until a test answers them (answerHeld) instead
    // of taking the queue's answer at once.
    bool holdLaterQuestions = false;
    // Messages shown without waiting are held until a test closes them (closeHeldMessage).
    bool holdLaterMessages = false;
    // A message that waits lets events run this long, as a real modal box does while it is read.
    int blockingMessageMs = 0;

    // What was asked.
    QList<Message> messages;
    QList<Message> questions;
    QList<Message> textPrompts;
    QStringList folderStarts; // startFolder of each chooseFolder
    QStringList openFileStarts;
    QList<QUrl> openedUrls;
    QList<PowerAction> powerActions;
    QList<Notification> notifications;

    void showMessage(const QString& text, const QString& title = {}) override {
        messages.append({text, title});
        if (blockingMessageMs > 0) {
            QEventLoop loop;
            QTimer::singleShot(blockingMessageMs, &loop, &QEventLoop::quit);
            loop.exec();
        }
    }
    void showMessageLater(const QString& text, const QString& title, QObject* context,
                          std::function<void()> closed) override {
        if (!holdLaterMessages) {
            DesktopSeam::showMessageLater(text, title, context, std::move(closed));
            return;
        }
        messages.append({text, title});
        heldMessages.append({QPointer<QObject>(context), context != nullptr, std::move(closed)});
    }
    // Closes the oldest held message, as the user would.
    void closeHeldMessage() {
        if (heldMessages.isEmpty())
            return;
        const HeldMessage message = heldMessages.takeFirst();
        if ((message.context || !message.hadContext) && message.closed)
            message.closed();
    }
    qsizetype heldMessageCount() const { return heldMessages.size(); }
    bool askYesNo(const QString& text, const QString& title) override {
        questions.append({text, title});
        return yesNoAnswers.isEmpty() ? false : yesNoAnswers.dequeue();
    }
    void askYesNoLater(const QString& text, const QString& title, QObject* context,
                       std::function<void(bool yes)> answered) override {
        if (!holdLaterQuestions) {
            DesktopSeam::askYesNoLater(text, title, context, std::move(answered));
            return;
        }
        questions.append({text, title});
        held.append({QPointer<QObject>(context), std::move(answered)});
    }
    // Answers the oldest held question (as the user would, long after it was asked).
    void answerHeld(bool yes) {
        if (held.isEmpty())
            return;
        const Held question = held.takeFirst();
        if (question.context)
            question.answered(yes);
    }

    std::optional<QString> askText(const QString& prompt, const QString& title,
                                   const QString&) override {
        textPrompts.append({prompt, title});
        if (textAnswers.isEmpty())
            return std::nullopt;
        return textAnswers.dequeue();
    }
    QStringList chooseOpenFiles(const QString&, const QList<FileDialogFilter>&,
                                const QString& initialFolder, int) override {
        openFileStarts.append(initialFolder);
        return openFilesAnswers.isEmpty() ? QStringList() : openFilesAnswers.dequeue();
    }
    QString chooseFolder(const QString&, const QString& startFolder) override {
        folderStarts.append(startFolder);
        return folderAnswers.isEmpty() ? QString() : folderAnswers.dequeue();
    }
    bool openUrl(const QUrl& url) override {
        openedUrls.append(url);
        return openUrlResult;
    }
    void runPowerAction(PowerAction action) override { powerActions.append(action); }
    void notify(const QString& summary, const QString& body,
                std::function<void()> onClick) override {
        notifications.append({summary, body, std::move(onClick)});
    }

  private:
    struct Held {
        QPointer<QObject> context;
        std::function<void(bool)> answered;
    };
    QList<Held> held;
    struct HeldMessage {
        QPointer<QObject> context;
        bool hadContext = false;
        std::function<void()> closed;
    };
    QList<HeldMessage> heldMessages;
};
