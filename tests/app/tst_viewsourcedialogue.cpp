/*
 * Tests the source-view dialog directly, without the main window: which part of a given text its
 * field shows, its form, its read-only field, its copy and Close buttons, and its retranslation.
 * The data rows set one rule. Texts of up to 100 characters are shown whole. Longer texts are cut
 * to the span between the first begin marker and the first end marker after it, leaving out the
 * markers and their newlines. Without a begin marker the whole text is shown. Without an end
 * marker the text runs to the end. Markers only count in their exact case. Helpers build sample
 * pages and find the field by its object name "textField".
 */
#include "viewsourcedialogue.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QTest>
#include <QTextCursor>
#include <QTranslator>

// The source-view dialog on its own: what it shows of a text, its form, and the copy button.
class TestViewSourceDialogue : public QObject
{
    Q_OBJECT

private slots:
    void shownText_data();
    void shownText();
    void formLayout();
    void fieldIsReadOnlyAndMouseSelectable();
    void copyPutsAllOnClipboardAndSelectsAll();
    void closeButtonRejects();
    void languageChangeRetranslates();
};

// Returns null when the dialog has no field by that name.
static QPlainTextEdit *textField(const ViewSourceDialogue &dialogue)
{
    return dialogue.findChild<QPlainTextEdit *>(QStringLiteral("textField"));
}

static QString lines(const QStringList &list)
{
    return list.join(QLatin1Char('\n'));
}

// A two-by-one runeprint page: a red "<" and a blue "&" on black, font size 2.
static QString workedExamplePage()
{
    // Lines are joined with '\n' and there is no trailing newline. The META and title pieces have
    // no comma between them and form a single line.
    return lines({
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\"><html>",
        "<head>",
        "<META http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">"
        "<title>Runeprint</title>",
        "</head>",
        "<body bgcolor=#000000 text=white><center><table align=\"center\" cellpadding=\"10\">",
        "<tr bgcolor=\"#000000\"><td>",
        "",
        "<!-- IMAGE BEGINS HERE -->",
        "<font size=2>",
        "<pre><font color=</font><font color=#ff0000>&lt;</font><font color=#0000ff>&amp;</font>",
        "</pre>",
        "</font>",
        "<!-- IMAGE ENDS HERE -->",
        "",
        "</td></tr></table></body></html>",
    });
}

// The head of a page that could not be converted, followed by its error text.
static QString errorPage()
{
    // This page has a begin marker but no end marker, and its font element is never closed.
    return lines({
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\"><html>",
        "<head>",
        "<META http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">"
        "<title>Runeprint</title>",
        "</head>",
        "<body bgcolor=#ffffff text=white><center><table align=\"center\" cellpadding=\"10\">",
        "<tr bgcolor=\"#ffffff\"><td>",
        "",
        "<!-- IMAGE BEGINS HERE -->",
        "<font size=1>",
        "<pre>ERROR: IMAGE TOO SMALL</pre>",
        "</td></tr></table></body></html>",
    });
}

// Markers around "X", padded in front to `length` characters.
static QString markedText(int length)
{
    // The core is 53 characters long, 26 for the begin marker, 3 for the newlines and X, and 24
    // for the end marker. markedText(100) is therefore 47 dots followed by the core. Callers pass
    // lengths of at least 53.
    const QString core = QStringLiteral("<!-- IMAGE BEGINS HERE -->\nX\n<!-- IMAGE ENDS HERE -->");
    return QString(length - core.size(), QLatin1Char('.')) + core;
}

void TestViewSourceDialogue::shownText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    QTest::newRow("short notice whole") << "No conversion made yet."
                                        << "No conversion made yet.";
    QTest::newRow("page: the markup between the markers")
        << workedExamplePage()
        << lines({"<font size=2>",
                  "<pre><font color=</font><font color=#ff0000>&lt;</font>"
                  "<font color=#0000ff>&amp;</font>",
                  "</pre>", "</font>"});
    QTest::newRow("error page: after the begin marker to the end")
        << errorPage()
        << lines({"<font size=1>", "<pre>ERROR: IMAGE TOO SMALL</pre>",
                  "</td></tr></table></body></html>"});
    // This is the boundary case: at 100 characters the text is still shown whole, markers
    // included.
    QTest::newRow("exactly 100 characters: whole, markers included")
        << markedText(100) << markedText(100);
    // One more dot pushes the text past 100, so only the X between the markers is shown.
    QTest::newRow("101 characters: between the markers") << markedText(101) << "X";
    QTest::newRow("long text without begin marker: whole")
        << QString(150, QLatin1Char('a')) << QString(150, QLatin1Char('a'));
    // The shown text stops before the newline that comes ahead of the end marker, and everything
    // after the marker is dropped.
    QTest::newRow("long text, end marker only: up to it")
        << QString(120, QLatin1Char('a')) + "\n<!-- IMAGE ENDS HERE -->\nrest"
        << QString(120, QLatin1Char('a'));
    // Lowercase markers do not count, so this 101-character text is shown whole.
    QTest::newRow("markers found case-sensitively")
        << markedText(101).toLower() << markedText(101).toLower();
    QTest::newRow("first markers win")
        << markedText(101) + "\n<!-- IMAGE BEGINS HERE -->\nY\n<!-- IMAGE ENDS HERE -->"
        << "X";
}

void TestViewSourceDialogue::shownText()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);

    ViewSourceDialogue dialogue(text, nullptr);
    QCOMPARE(textField(dialogue)->toPlainText(), shown);

    // A second text replaces the first.
    ViewSourceDialogue reused(nullptr);
    reused.setSource(QStringLiteral("earlier"));
    reused.setSource(text);
    QCOMPARE(textField(reused)->toPlainText(), shown);
}

static QList<int> cellOf(QGridLayout *grid, int index)
{
    int row = -1, column = -1, rowSpan = -1, columnSpan = -1;
    grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    return {row, column, rowSpan, columnSpan};
}

void TestViewSourceDialogue::formLayout()
{
    ViewSourceDialogue dialogue(nullptr);
    QCOMPARE(dialogue.objectName(), QStringLiteral("ViewSourceDialogue"));
    QCOMPARE(dialogue.windowTitle(), QStringLiteral("Dialog"));
    QCOMPARE(dialogue.size(), QSize(400, 300));

    auto *grid = dialogue.findChild<QGridLayout *>(QStringLiteral("gridLayout"));
    auto *copyButton = dialogue.findChild<QPushButton *>(QStringLiteral("copyButton"));
    auto *buttonBox = dialogue.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    QVERIFY(grid && copyButton && buttonBox && textField(dialogue));
    QCOMPARE(dialogue.layout(), grid);
    QCOMPARE(copyButton->text(), QStringLiteral("Copy to clipboard"));
    QVERIFY(!copyButton->autoDefault());
    QCOMPARE(buttonBox->standardButtons(), QDialogButtonBox::Close);
    QCOMPARE(buttonBox->orientation(), Qt::Horizontal);
    QVERIFY(buttonBox->centerButtons());

    // Cells are given as row, column, row span and column span. The text field alone spans all
    // three columns, on row 2.
    QCOMPARE(cellOf(grid, grid->indexOf(copyButton)), QList<int>({0, 1, 1, 1}));
    QCOMPARE(cellOf(grid, grid->indexOf(textField(dialogue))), QList<int>({2, 0, 1, 3}));
    QCOMPARE(cellOf(grid, grid->indexOf(buttonBox)), QList<int>({3, 1, 1, 1}));
    // The copy button sits between two stretching spacers; row 1 stays empty.
    for (int column : {0, 2}) {
        QLayoutItem *item = grid->itemAtPosition(0, column);
        QSpacerItem *spacer = item ? item->spacerItem() : nullptr;
        QVERIFY2(spacer, qPrintable(QStringLiteral("no spacer in column %1").arg(column)));
        QCOMPARE(spacer->sizeHint(), QSize(40, 20));
        QCOMPARE(spacer->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(spacer->sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
    }
    // No item in row 1 may occupy any of the three columns.
    for (int column = 0; column < 3; ++column)
        QVERIFY(!grid->itemAtPosition(1, column));
}

void TestViewSourceDialogue::fieldIsReadOnlyAndMouseSelectable()
{
    ViewSourceDialogue dialogue(QStringLiteral("fixed text"), nullptr);
    QPlainTextEdit *field = textField(dialogue);
    QVERIFY(field->isReadOnly());
    // Only mouse selection is allowed, so the field takes no keyboard editing.
    QCOMPARE(field->textInteractionFlags(), Qt::TextInteractionFlags(Qt::TextSelectableByMouse));

    dialogue.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialogue));
    field->setFocus();
    // Typing and Backspace must leave the text exactly as it was given.
    QTest::keyClicks(field->viewport(), QStringLiteral("typed"));
    QTest::keyClick(field->viewport(), Qt::Key_Backspace);
    QCOMPARE(field->toPlainText(), QStringLiteral("fixed text"));
}

void TestViewSourceDialogue::copyPutsAllOnClipboardAndSelectsAll()
{
    const QString page = workedExamplePage();
    ViewSourceDialogue dialogue(page, nullptr);
    QPlainTextEdit *field = textField(dialogue);
    const QString shown = field->toPlainText();

    QTextCursor cursor = field->textCursor();
    // A 5-character partial selection and some other clipboard text are set up first. The copy
    // button must then replace both, selecting all of the text and not copying only the current
    // selection.
    cursor.setPosition(3);
    cursor.setPosition(8, QTextCursor::KeepAnchor);
    field->setTextCursor(cursor);
    QCOMPARE(field->textCursor().selectedText().size(), 5);
    QApplication::clipboard()->setText(QStringLiteral("something else"));

    dialogue.findChild<QPushButton *>(QStringLiteral("copyButton"))->click();

    QCOMPARE(QApplication::clipboard()->text(QClipboard::Clipboard), shown);
    // selectedText() gives paragraph separators where the text has line breaks.
    QCOMPARE(field->textCursor().selectedText().replace(QChar::ParagraphSeparator, '\n'), shown);
}

void TestViewSourceDialogue::closeButtonRejects()
{
    ViewSourceDialogue dialogue(nullptr);
    dialogue.show();
    auto *buttonBox = dialogue.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    buttonBox->button(QDialogButtonBox::Close)->click();
    // Pressing Close must give the Rejected result and hide the dialog.
    QCOMPARE(dialogue.result(), int(QDialog::Rejected));
    QVERIFY(!dialogue.isVisible());
}

// Translates the dialog's own two texts.
class GermanDialogue : public QTranslator
{
public:
    // A QTranslator that has loaded no file counts as empty. This one answers in code, so it
    // reports that it is not empty.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        // An empty result leaves the text untranslated, which is what happens for every other
        // context and source text.
        if (qstrcmp(context, "ViewSourceDialogue") != 0)
            return QString();
        if (qstrcmp(sourceText, "Copy to clipboard") == 0)
            return QStringLiteral("In die Zwischenablage");
        if (qstrcmp(sourceText, "Dialog") == 0)
            return QStringLiteral("Quelltext");
        return QString();
    }
};

void TestViewSourceDialogue::languageChangeRetranslates()
{
    ViewSourceDialogue dialogue(nullptr);
    GermanDialogue german;
    QVERIFY(QCoreApplication::installTranslator(&german));
    // processEvents delivers the language-change event that installing a translator posts, and the
    // dialog retranslates while handling it.
    QCoreApplication::processEvents();
    const QString title = dialogue.windowTitle();
    const QString button = dialogue.findChild<QPushButton *>(QStringLiteral("copyButton"))->text();
    // The translator is removed before the checks. A failing QCOMPARE returns at once and would
    // otherwise leave this local translator installed after it is destroyed.
    QCoreApplication::removeTranslator(&german);

    QCOMPARE(title, QStringLiteral("Quelltext"));
    QCOMPARE(button, QStringLiteral("In die Zwischenablage"));
}

QTEST_MAIN(TestViewSourceDialogue)
#include "tst_viewsourcedialogue.moc"
