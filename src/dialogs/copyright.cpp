#include "dialogs/copyright.h"

#include "module/bible.h"
#include "platform/html_view.h"
#include "platform/services.h"
#include "text/codepage.h"
#include "text/files.h"

#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

#include <memory>

namespace {

QString MessageCaption() {
    const QString title = QGuiApplication::applicationDisplayName();
    return title.isEmpty() ? QStringLiteral("Lectorix") : title;
}

QString FromPathBytes(const std::string& path) {
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

} // namespace

TCopyrightForm::TCopyrightForm(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("CopyrightForm"));
    setSizeGripEnabled(true);
    resize(560, 420);

    Browser = new THtmlView(this);
    Browser->setObjectName(QStringLiteral("Browser"));
    Browser->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Browser);

    connect(Browser, &THtmlView::HotSpotClicked, this, &TCopyrightForm::BrowserHotSpotClick);
}

void TCopyrightForm::BrowserHotSpotClick(const QString& target, bool* handled) {
    const bool web = target.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
                     target.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
    if (!web)
        return;
    // Works on a copy, so LinkQuestion keeps its %s for the next click.
    QString question = LinkQuestion;
    question.replace(QLatin1String("%s"), target);
    platform::OpenLinkAfterAsking(this, target, question);
    // Set whatever the user answered, so a declined link is not left to the view either.
    if (handled)
        *handled = true;
}

void TCopyrightForm::showEvent(QShowEvent* event) {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        // Runs on each show, so a reused window is centred again. On a 1920 by 1040 area at 0,0 a
        // 560 by 420 window goes to 680,310.
        const QRect area = screen->availableGeometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
    QDialog::showEvent(event);
}

// Esc closes the window wherever the focus is.
bool TCopyrightForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void ShowCopyright(QWidget* parent, const TBible& module, const QString& titleLineHint,
                   const QString& fileNotFound, const QString& linkQuestion,
                   const THtmlStyle* style) {
    if (module.Copyright.empty()) {
        platform::ShowMessage(parent, MessageCaption(), titleLineHint);
        return;
    }
    const std::string file = module.ModuleFolder + "copyright.htm";
    if (!FileExists(file)) {
        QString text = fileNotFound;
        // The first %s takes the file name; a text without one gets the name after a space at its
        // end.
        const qsizetype at = text.indexOf(QStringLiteral("%s"));
        if (at >= 0)
            text.replace(at, 2, FromPathBytes(file));
        else
            text += QLatin1Char(' ') + FromPathBytes(file);
        platform::ShowMessage(parent, MessageCaption(), text);
        return;
    }

    std::unique_ptr<TCopyrightForm> owned;
    // The name searched for is the one the constructor sets; changing only one of them would make
    // a new child on each call. A parent deletes its form; without a parent the unique_ptr does so
    // on return.
    TCopyrightForm* form = parent ? parent->findChild<TCopyrightForm*>(
                                        QStringLiteral("CopyrightForm"), Qt::FindDirectChildrenOnly)
                                  : nullptr;
    if (!form) {
        form = new TCopyrightForm(parent);
        if (!parent)
            owned.reset(form);
    }
    // A question without %s would hide the address, so it is passed over, as is the empty default.
    if (linkQuestion.contains(QLatin1String("%s")))
        form->LinkQuestion = linkQuestion;
    const int codePage = module.TextCodePage();
    form->setWindowTitle(QStringLiteral("Copyright (c) ") +
                         QString::fromStdString(ToUtf8(module.Copyright, codePage)));
    if (style)
        form->Browser->SetStyle(*style);
    form->Browser->SetCodePage(codePage);
    form->Browser->LoadFile(FromPathBytes(ResolvePath(file)));
    form->exec();
}
