// SPDX-License-Identifier: GPL-3.0-or-later
#include "hostilecharacters.h"
#include "windowfixture.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

// The characters field leaves control and bidi characters out, whichever way they come in,
// so that no result holds them.
class TestCharacterField : public WindowFixture
{
    Q_OBJECT

private slots:
    void hostileCharactersAreDropped_data();
    void hostileCharactersAreDropped();
    void ordinaryTextUnchanged();

private:
    // The field holding "XY" with the cursor between the two, focused.
    QLineEdit *preparedField();
};

QLineEdit *TestCharacterField::preparedField()
{
    auto *field = widget<QLineEdit>("charactersLine");
    field->setText(QStringLiteral("XY"));
    field->setCursorPosition(1);
    field->setFocus();
    return field;
}

void TestCharacterField::hostileCharactersAreDropped_data()
{
    HostileCharacters::addRows();
}

void TestCharacterField::hostileCharactersAreDropped()
{
    QFETCH(QString, hostile);
    QFETCH(QString, kept);
    const QString expected = QStringLiteral("X") + kept + QStringLiteral("Y");
    const int cursor = 1 + int(kept.size());

    QLineEdit *field = preparedField();
    QSignalSpy edited(field, &QLineEdit::textEdited);
    QApplication::clipboard()->setText(hostile);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(field->text(), expected);
    QCOMPARE(field->cursorPosition(), cursor);
    QCOMPARE(edited.size(), 1);
    QCOMPARE(edited.first().first().toString(), expected);

    // Typed: a key whose text starts with a printable character is inserted whole.
    field = preparedField();
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, hostile);
    QApplication::sendEvent(field, &typed);
    QCOMPARE(field->text(), expected);
    QCOMPARE(field->cursorPosition(), cursor);

    // Committed by an input method, which inserts whatever it is given.
    field = preparedField();
    QInputMethodEvent committed;
    committed.setCommitString(hostile);
    QApplication::sendEvent(field, &committed);
    QCOMPARE(field->text(), expected);

    widget<QSpinBox>("imagewidthSpinBox")->setValue(24);
    convert();
    const State converted = state();
    QVERIFY(converted.html && converted.ascii);
    QVERIFY(converted.html->contains(QLatin1Char('A')));
    QVERIFY(!HostileCharacters::anyIn(*converted.html));
    QVERIFY(!HostileCharacters::anyIn(*converted.ascii));
}

// Anything else goes in as typed: spaces, an emoji, marks that join, right-to-left letters.
void TestCharacterField::ordinaryTextUnchanged()
{
    const QString text = QString::fromUtf8("a b\xF0\x9F\x98\x80"
                                           "e\xCC\x81\xE2\x80\x8D\xD7\x90\xE2\x80\x8F");
    QLineEdit *field = preparedField();
    QApplication::clipboard()->setText(text);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(field->text(), QStringLiteral("X") + text + QStringLiteral("Y"));
    QCOMPARE(field->cursorPosition(), 1 + text.size());
}

QTEST_MAIN(TestCharacterField)
#include "tst_characterfield.moc"
