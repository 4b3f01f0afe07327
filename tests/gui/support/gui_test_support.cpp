/*
 * Puts test files on disk, converts text and paths between encodings, and lets a test act on modal
 * windows and look at printed pages as images.
 */
#include "support/gui_test_support.h"

#include "platform/printed_pages.h"
#include "text/codepage.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QWidget>

QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    // Opening a file for writing makes no folders, so the parent comes first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

QByteArray Cp1251(const QString& text) {
    std::string bytes = FromUtf8(text.toStdString(), 1251);
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QString PathText(const std::string& bytes) {
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

QByteArray FileContent(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void WhenModal(QObject* context, std::function<void(QWidget*)> action) {
    // Must be set up before exec() blocks the caller; `action` gets null if no modal window is up
    // when the timer fires.
    QTimer::singleShot(0, context, [action] { action(QApplication::activeModalWidget()); });
    QTimer::singleShot(10000, context, [] {
        // Closing one modal window can uncover another beneath it, hence the loop.
        while (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
}

QImage PrintedSheet(const TPrintedPages& pages, int first, int last) {
    QImage sheet(pages.PageSize() / 4, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    // Pages draw in their own units: a page 4000 units wide lands on 1000 pixels.
    painter.setWindow(QRect(QPoint(0, 0), pages.PageSize()));
    painter.setViewport(sheet.rect());
    for (int page = first; page <= last; ++page)
        pages.DrawPage(painter, page);
    painter.end();
    return sheet;
}
