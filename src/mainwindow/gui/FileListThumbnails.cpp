/*
 * Requests thumbnails for rows as they are inserted and paints them through a delegate on column
 * 0. rowsAdded sends new paths to the service, arrived stores the answer and repaints, and the
 * delegate looks up the icon during painting. Icons are stored by path, not by row, so they stay
 * right when rows move, and rows of the same file share one.
 */
#include "mainwindow/gui/FileListThumbnails.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>

namespace {

// The first column's picture: the thumbnail, with the row's own icon on its corner.
class ThumbnailDelegate : public QStyledItemDelegate {
  public:
    ThumbnailDelegate(const FileListThumbnails& thumbnails, QObject* parent)
        : QStyledItemDelegate(parent), m_thumbnails(thumbnails) {}

  protected:
    // Leaves the base option as it is until an icon has arrived. After that a row without its own
    // icon shows the plain thumbnail, and one with an icon gets both merged into a single picture.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const QIcon thumbnail = m_thumbnails.iconOfRow(index.row());
        if (thumbnail.isNull())
            return;
        // Without this flag the style would leave the icon out for rows whose model gives no
        // decoration.
        option->features |= QStyleOptionViewItem::HasDecoration;
        if (option->icon.isNull()) {
            option->icon = thumbnail;
            return;
        }
        QPixmap canvas = thumbnail.pixmap(option->decorationSize);
        QPainter painter(&canvas);
        // Half the canvas height, but at least 8. On a canvas of 48 by 36 the badge is 18 square
        // and is drawn at (30, 18), the bottom right corner.
        const int badge = std::max(8, canvas.height() / 2);
        painter.drawPixmap(canvas.width() - badge, canvas.height() - badge,
                           option->icon.pixmap(badge, badge));
        // The painter has to let go of the canvas before it is copied into the icon.
        painter.end();
        option->icon = QIcon(canvas);
    }

  private:
    const FileListThumbnails& m_thumbnails;
};

} // namespace

FileListThumbnails::FileListThumbnails(QAbstractItemView* list,
                                       std::function<QString(int row)> pathOfRow,
                                       ProbeService& service,
                                       std::function<QString()> workerProgram)
    : QObject(list), m_list(list), m_pathOfRow(std::move(pathOfRow)), m_probes(service),
      m_workerProgram(std::move(workerProgram)) {
    m_list->setIconSize(kIconSize);
    // The view does not take ownership of a delegate, so this object becomes its parent.
    m_list->setItemDelegateForColumn(0, new ThumbnailDelegate(*this, this));
    // The list must have its model by now. Rows already in it are not requested, and a model set
    // later is not followed.
    connect(m_list->model(), &QAbstractItemModel::rowsInserted, this,
            &FileListThumbnails::rowsAdded);
}

FileListThumbnails::~FileListThumbnails() = default;

QPixmap FileListThumbnails::pictureOf(const QString& path) const {
    QPixmap picture;
    picture.loadFromData(m_pictures.value(path), "PNG");
    return picture;
}

QIcon FileListThumbnails::iconOfRow(int row) const {
    return m_icons.value(m_pathOfRow(row));
}

void FileListThumbnails::rowsAdded(const QModelIndex& parent, int first, int last) {
    if (parent.isValid())
        return;
    for (int row = first; row <= last; ++row) {
        const QString path = m_pathOfRow(row);
        // An icon exists only once an answer has come, so a path still waiting can be requested
        // again. A file that got the plain icon has its entry too and is not retried.
        if (path.isEmpty() || m_icons.contains(path))
            continue;
        if (!m_service) {
            // The worker program is asked for once, here; a later change of it does not reach this
            // service.
            m_service = std::make_unique<ThumbnailService>(m_probes, m_workerProgram());
            connect(m_service.get(), &ThumbnailService::ready, this, &FileListThumbnails::arrived);
        }
        m_service->request(path);
    }
}

void FileListThumbnails::arrived(const QString& path, ThumbnailService::Kind kind,
                                 const QByteArray& png) {
    QIcon icon;
    QPixmap picture;
    // Picture data that cannot be decoded falls through to the plain file icon, and its bytes are
    // not kept. The scaled picture fits into 96 by 72 with its proportions kept: 1920 by 1080
    // becomes 96 by 54.
    if (kind == ThumbnailService::Kind::Picture && picture.loadFromData(png, "PNG")) {
        // Twice the list's size, for screens of two device pixels a point.
        icon = QIcon(picture.scaled(kIconSize * 2, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        m_pictures.insert(path, png);
    } else if (kind == ThumbnailService::Kind::Sound) {
        icon = m_list->style()->standardIcon(QStyle::SP_MediaVolume);
    } else {
        icon = m_list->style()->standardIcon(QStyle::SP_FileIcon);
    }
    m_icons.insert(path, icon);
    // Repaints the visible rows, whose delegate now finds the stored icon. The icon must therefore
    // be inserted first, and so it is there too for whoever receives shown.
    m_list->viewport()->update();
    Q_EMIT shown(path);
}
