#include "ui/ink_icon.h"

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

#include <utility>

namespace {

class TInkIconEngine final : public QIconEngine {
public:
    explicit TInkIconEngine(QByteArray svg) : svg_(std::move(svg)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, pixmap((QSizeF(rect.size()) * scale).toSize(), mode, state));
    }

    // `size` in the pixels of the device: QIcon asks for the size times the
    // screen's pixel ratio.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        QSvgRenderer(svg_).render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
        painter.end();
        QPixmap pixmap = QPixmap::fromImage(image);
        // Disabled and selected looks as the style makes them of any icon.
        if (mode != QIcon::Normal && qobject_cast<QApplication*>(QCoreApplication::instance())) {
            QStyleOption option;
            option.palette = QApplication::palette();
            pixmap = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
        }
        return pixmap;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine* clone() const override { return new TInkIconEngine(svg_); }
    QString key() const override { return QStringLiteral("TInkIconEngine"); }
    bool isNull() override { return svg_.isEmpty(); }

private:
    QByteArray svg_;
};

} // namespace

// The resources are linked from a static library: they are registered when the
// first icon is asked for.
static void RegisterIcons() {
    Q_INIT_RESOURCE(icons);
}

QIcon InkIcon(const QString& resource, const QColor& ink) {
    static const bool registered = (RegisterIcons(), true);
    Q_UNUSED(registered);
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray svg = file.readAll();
    svg.replace("currentColor", ink.name(QColor::HexRgb).toLatin1());
    return QIcon(new TInkIconEngine(std::move(svg)));
}
