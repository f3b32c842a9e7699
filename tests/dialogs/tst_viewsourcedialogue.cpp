// SPDX-License-Identifier: GPL-3.0-or-later
#include "testpages.h"
#include "viewsourcedialogue.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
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
    void arrangement();
    void fieldIsReadOnlyAndMouseSelectable();
    void copyPutsAllOnClipboardAndSelectsAll();
    void closeButtonRejects();
    void languageChangeRetranslates();
};

// Finds the field by its object name, and a null result means the form has no such child.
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
    return TestPages::head(QStringLiteral("#000000"), 2) +
           QStringLiteral("<font color=</font><font color=#ff0000>&lt;</font>"
                          "<font color=#0000ff>&amp;</font>\n") +
           TestPages::tail();
}

// A page that could not be converted.
static QString errorPage()
{
    return TestPages::errorPage(QStringLiteral("#ffffff"), 1,
                                QStringLiteral("ERROR: IMAGE TOO SMALL"));
}

// Markers around "X", padded in front to `length` characters.
static QString markedText(int length)
{
    // The core is 53 characters long, so markedText(100) has 47 dots in front of it.
    const QString core = QStringLiteral("<!-- IMAGE BEGINS HERE -->\nX\n<!-- IMAGE ENDS HERE -->");
    return QString(length - core.size(), QLatin1Char('.')) + core;
}

// A text of up to 100 characters appears whole. A longer one appears from after the first begin
// marker to before the first end marker, without the line breaks next to the markers. It runs to
// the end when the end marker is missing, starts from the beginning when the begin marker is
// missing, and appears whole when neither marker is present.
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
    QTest::newRow("exactly 100 characters: whole, markers included")
        << markedText(100) << markedText(100);
    // 101 is the first length over the limit, so only the X between the markers remains.
    QTest::newRow("101 characters: between the markers") << markedText(101) << "X";
    QTest::newRow("long text without begin marker: whole")
        << QString(150, QLatin1Char('a')) << QString(150, QLatin1Char('a'));
    QTest::newRow("long text, end marker only: up to it")
        << QString(120, QLatin1Char('a')) + "\n<!-- IMAGE ENDS HERE -->\nrest"
        << QString(120, QLatin1Char('a'));
    // Lower-case markers do not count, so the long text is shown whole.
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

// Whether a widget's middle is within two pixels of the dialog's.
static bool centred(const QWidget *widget, const QDialog &dialogue)
{
    // mapTo turns the widget's centre into dialog coordinates before it is compared with the
    // dialog's own centre.
    const int middle = widget->mapTo(&dialogue, widget->rect().center()).x();
    return qAbs(middle - dialogue.rect().center().x()) <= 2;
}

// The copy button centred above the text, which fills the dialog's width, and one Close button
// centred below it; the text takes whatever room the dialog gains.
void TestViewSourceDialogue::arrangement()
{
    ViewSourceDialogue dialogue(nullptr);
    // These are the form's own title and size.
    QCOMPARE(dialogue.windowTitle(), QStringLiteral("Dialog"));
    QCOMPARE(dialogue.size(), QSize(400, 300));
    auto *copyButton = dialogue.findChild<QPushButton *>(QStringLiteral("copyButton"));
    auto *buttonBox = dialogue.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    QPlainTextEdit *field = textField(dialogue);
    QVERIFY(copyButton && buttonBox && field);
    QCOMPARE(copyButton->text(), QStringLiteral("Copy to clipboard"));
    QCOMPARE(buttonBox->buttons().size(), 1);
    QAbstractButton *close = buttonBox->button(QDialogButtonBox::Close);
    QVERIFY(close);

    dialogue.show();
    // Geometry is only laid out once the window has been shown and exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&dialogue));
    // The Close button sits inside the button box, so its corner is first mapped to dialog
    // coordinates.
    const QRect closeArea(close->mapTo(&dialogue, QPoint(0, 0)), close->size());
    QVERIFY(copyButton->geometry().bottom() < field->geometry().top());
    QVERIFY(field->geometry().bottom() < closeArea.top());
    QVERIFY(centred(copyButton, dialogue));
    QVERIFY(centred(close, dialogue));
    QVERIFY2(field->width() > dialogue.width() * 9 / 10,
             qPrintable(QString::number(field->width())));

    const QSize fieldBefore = field->size();
    const int copyHeight = copyButton->height();
    dialogue.resize(dialogue.size() + QSize(200, 100));
    // QTRY_COMPARE waits for the layout to catch up. The field takes all the extra room while the
    // copy button keeps its height.
    QTRY_COMPARE(field->size(), fieldBefore + QSize(200, 100));
    QCOMPARE(copyButton->height(), copyHeight);
    QVERIFY(centred(copyButton, dialogue));
    QVERIFY(centred(close, dialogue));
}

void TestViewSourceDialogue::fieldIsReadOnlyAndMouseSelectable()
{
    ViewSourceDialogue dialogue(QStringLiteral("fixed text"), nullptr);
    QPlainTextEdit *field = textField(dialogue);
    QVERIFY(field->isReadOnly());
    // Only mouse selection is allowed, with no keyboard selection or editing.
    QCOMPARE(field->textInteractionFlags(), Qt::TextInteractionFlags(Qt::TextSelectableByMouse));

    dialogue.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialogue));
    field->setFocus();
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
    // A partial five-character selection is made first, so the copy can be seen to replace it with
    // a selection of everything.
    cursor.setPosition(3);
    cursor.setPosition(8, QTextCursor::KeepAnchor);
    field->setTextCursor(cursor);
    QCOMPARE(field->textCursor().selectedText().size(), 5);
    // Something else is put on the clipboard first, so a copy that did nothing cannot pass.
    QApplication::clipboard()->setText(QStringLiteral("something else"));

    dialogue.findChild<QPushButton *>(QStringLiteral("copyButton"))->click();

    // The clipboard gets the shown text, not the whole page that was passed in.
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
    // Close carries the reject role, so the dialog ends as Rejected and hides.
    QCOMPARE(dialogue.result(), int(QDialog::Rejected));
    QVERIFY(!dialogue.isVisible());
}

// Translates the dialog's own two texts.
class GermanDialogue : public QTranslator
{
public:
    // isEmpty is overridden to report false because this translator loads no file.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        // An empty string means no translation, so other texts keep their source wording.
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
    // Installing a translator sends a LanguageChange event, and processing events delivers it so
    // the dialog retranslates before its texts are read.
    QCoreApplication::processEvents();
    const QString title = dialogue.windowTitle();
    const QString button = dialogue.findChild<QPushButton *>(QStringLiteral("copyButton"))->text();
    // The translator is removed before any comparison, since a failed QCOMPARE returns at once and
    // would leave the stack object installed.
    QCoreApplication::removeTranslator(&german);

    QCOMPARE(title, QStringLiteral("Quelltext"));
    QCOMPARE(button, QStringLiteral("In die Zwischenablage"));
}

// Widgets and the clipboard need a full QApplication, which QTEST_MAIN provides.
QTEST_MAIN(TestViewSourceDialogue)
#include "tst_viewsourcedialogue.moc"
