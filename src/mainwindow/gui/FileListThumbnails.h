#pragma once

#include "probe/ThumbnailService.h"

#include <QHash>
#include <QIcon>
#include <QObject>
#include <QPixmap>

#include <functional>
#include <memory>

class QAbstractItemView;

// Paints a thumbnail before each file of a list, as the pictures arrive (a sound icon for files
// without a picture, a plain file icon when none could be read), under the row's own icon (a
// conversion's outcome, drawn on the thumbnail's corner); screen readers name a row by its
// file's name (the list's model). Rows are asked for as the list gains them; nothing waits for
// a picture.
class FileListThumbnails : public QObject {
    Q_OBJECT
  public:
    // pathOfRow: the file of a row of the list; workerProgram is asked when the first picture is
    // wanted (the program may be set later).
    FileListThumbnails(QAbstractItemView* list, std::function<QString(int row)> pathOfRow,
                       ProbeService& service, std::function<QString()> workerProgram);
    ~FileListThumbnails() override;

    // The picture for path so far; null while none has arrived or when the file has none.
    QPixmap pictureOf(const QString& path) const;
    // The picture or icon of the file of row so far; null while none has arrived.
    QIcon iconOfRow(int row) const;

    // The size a thumbnail takes in the list.
    static constexpr QSize kIconSize{48, 36};

  Q_SIGNALS:
    // A picture or icon has been put on the rows of path.
    void shown(const QString& path);

  private:
    void rowsAdded(const QModelIndex& parent, int first, int last);
    void arrived(const QString& path, ThumbnailService::Kind kind, const QByteArray& png);

    QAbstractItemView* m_list;
    std::function<QString(int row)> m_pathOfRow;
    ProbeService& m_probes;
    std::function<QString()> m_workerProgram;
    std::unique_ptr<ThumbnailService> m_service;
    QHash<QString, QIcon> m_icons;         // at the list's size: a long list stays small
    QHash<QString, QByteArray> m_pictures; // as the worker sent them, decoded when shown
};
