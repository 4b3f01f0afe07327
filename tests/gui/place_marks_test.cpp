// The verse gone to is marked on the reading pane's page until the next move,
// with the found words in it after a search hit.
#include "app/main_form.h"
#include "app/main_form_ui.h"
#include "panes/search_pane.h"
#include "app/pane_layout.h"
#include "platform/html_view.h"
#include "support/gui_test_support.h"
#include "support/program_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

namespace {

void TypeReference(TMainForm& form, const QString& text) {
    form.Ui().GoEdit->setText(text);
    emit form.Ui().GoEdit->textEdited(text);
    emit form.Ui().GoEdit->returnPressed();
}

// The format of the shown page at the first character of `text`.
QTextCharFormat FormatOf(TMainForm& form, const QString& text) {
    QTextCursor found = form.Ui().Browser->document()->find(text);
    if (found.isNull())
        return {};
    QTextCursor cursor(form.Ui().Browser->document());
    cursor.setPosition(found.selectionStart() + 1);
    return cursor.charFormat();
}

QColor BackgroundOf(TMainForm& form, const QString& text) {
    const QBrush brush = FormatOf(form, text).background();
    return brush.style() == Qt::NoBrush ? QColor() : brush.color();
}

QColor ForegroundOf(TMainForm& form, const QString& text) {
    const QBrush brush = FormatOf(form, text).foreground();
    return brush.style() == Qt::NoBrush ? QColor() : brush.color();
}

QColor Colour(TColor colour) {
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

// How many verses of the page stand on a background.
int MarkedVerses(const TMainForm& form) {
    int count = 0;
    for (const auto& line : form.PageLines)
        if (line.find("background-color") != std::string::npos)
            ++count;
    return count;
}

// The verse's line starts in the view.
bool InView(TMainForm& form, const QString& verse) {
    THtmlView* browser = form.Ui().Browser;
    const int top = browser->DisplayY(browser->AnchorPosition(verse) + 1);
    return top >= browser->Position() &&
           top + 10 < browser->Position() + browser->viewport()->height();
}

} // namespace

class PlaceMarksTest : public QObject {
    Q_OBJECT

private slots:
    void placeGoneToIsMarkedUntilTheNextMove() {
        Program program;
        auto form = Start(program);
        form->resize(900, 300); // a page taller than the pane
        const QColor mark = Colour(form->Settings.MarkedVerseColor);
        QCOMPARE(mark, QColor("#FFF2B3"));

        TypeReference(*form, QStringLiteral("Jn 3:16"));
        QCOMPARE(form->SelectedVerse, 16);
        QCOMPARE(MarkedVerses(*form), 1);
        QCOMPARE(BackgroundOf(*form, "AB John 3:16"), mark);
        QVERIFY(!BackgroundOf(*form, "AB John 3:15").isValid());
        QVERIFY(!ForegroundOf(*form, "AB John 3:16").isValid()); // no words to mark
        QVERIFY(InView(*form, "16"));
        QVERIFY(InView(*form, "14")); // with the verses before it
        QVERIFY(form->Ui().Browser->Position() > 0);

        // Paging goes to no verse: nothing is marked.
        form->GoPrevChapter();
        QCOMPARE(form->MainBook.CurrentChapter, 2);
        QCOMPARE(MarkedVerses(*form), 0);
        QCOMPARE(form->Ui().Browser->Position(), 0);

        // A search hit: the verse and the found word in it.
        form->SearchPane->SearchButtonClick();
        form->Ui().SearchCB->setEditText(QStringLiteral("john"));
        form->Ui().FindButton->click();
        QVERIFY(form->SearchPane->State.Results->Count() > 0);
        bool handled = false;
        emit form->Ui().SearchBrowser->HotSpotClicked(QStringLiteral("go alt 2 1 7 0"), &handled);
        QVERIFY(handled);
        QCOMPARE(form->MainBook.CurrentChapter, 1);
        QCOMPARE(MarkedVerses(*form), 1);
        const QColor found(QString::fromStdString(form->PaneLayout->FoundTextColor()));
        QCOMPARE(BackgroundOf(*form, "John 1:7"), mark);
        QCOMPARE(ForegroundOf(*form, "John 1:7"), found);
        QVERIFY(!ForegroundOf(*form, "John 1:6").isValid());

        // Showing the place again in a new colour keeps both marks.
        form->Settings.MarkedVerseColor = 0xCCFFCC;
        form->RedrawPage();
        QCOMPARE(BackgroundOf(*form, "John 1:7"), QColor("#CCFFCC"));
        QCOMPARE(ForegroundOf(*form, "John 1:7"),
                 QColor(QString::fromStdString(form->PaneLayout->FoundTextColor())));

        // A typed reference after it: its verse, without the search's words;
        // and back through the history to the hit's place.
        TypeReference(*form, QStringLiteral("Jn 1:12"));
        QCOMPARE(MarkedVerses(*form), 1);
        QCOMPARE(BackgroundOf(*form, "John 1:12"), QColor("#CCFFCC"));
        QVERIFY(!ForegroundOf(*form, "John 1:12").isValid());
        emit form->Ui().BackButton->triggered();
        QCOMPARE(form->SelectedVerse, 7);
        QCOMPARE(BackgroundOf(*form, "John 1:7"), QColor("#CCFFCC"));
        QVERIFY(!ForegroundOf(*form, "John 1:7").isValid());

        // A link to a dictionary or the like after a search is no hit: the
        // next verse gone to has no words marked.
        form->SetFoundWords({{"John"}, false, true});
        form->ProcessCommand("showword 99 nothing");
        TypeReference(*form, QStringLiteral("Jn 2:5"));
        QCOMPARE(BackgroundOf(*form, "John 2:5"), QColor("#CCFFCC"));
        QVERIFY(!ForegroundOf(*form, "John 2:5").isValid());
    }
};

QTEST_MAIN(PlaceMarksTest)
#include "place_marks_test.moc"
