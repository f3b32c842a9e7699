// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzzone.h"

#include "choices.h"
#include "conversion.h"
#include "picturefile.h"

#include <QImage>
#include <QtGlobal>

#include <iterator>
#include <memory>

namespace FuzzOne {

namespace {

// Takes each result as it is made and checks what the conversion promises about it.
class CheckingSink : public ResultSink
{
public:
    explicit CheckingSink(Outcome &outcome) : outcome(outcome) {}

    // Each result stops at the budget of rows; the next starts afresh.
    Progress progress(Result) override
    {
        auto rows = std::make_shared<int>(0);
        Progress progress;
        progress.advanced = [rows](int rowsDone) { *rows = rowsDone; };
        progress.stopRequested = [rows] { return *rows >= rowBudget; };
        return progress;
    }

    void takePicture(PictureResult &&result) override
    {
        outcome.pictureError = result.error;
        // An empty grid still gives the picture of the bare border.
        const bool made =
            result.error == ConversionError::None || result.error == ConversionError::EmptyGrid;
        if (made == result.picture.isNull())
            outcome.broken << QStringLiteral("a picture comes exactly with no error or an empty "
                                             "grid");
    }

    void takeText(Result result, TextResult &&text) override
    {
        switch (result) {
        case Result::Page:
            outcome.pageError = text.error;
            // With an error the page is the error page.
            if (text.text.isEmpty())
                outcome.broken << QStringLiteral("the page is never empty");
            return;
        case Result::Text:
            outcome.textError = text.error;
            break;
        case Result::Picture:
        case Result::Svg:
        case Result::Ansi:
            break;
        }
        if (text.error != ConversionError::None && !text.text.isEmpty())
            outcome.broken << QStringLiteral("a text result is empty when it has an error");
    }

private:
    Outcome &outcome;
};

const QString characterSets[] = {
    QStringLiteral("01"),
    QStringLiteral("RUNE"),
    QStringLiteral("#"),
    // Characters outside the Basic Multilingual Plane take two UTF-16 units each.
    QStringLiteral("\u00e9\u2592\U0001D11E\U0001F600"),
};

} // namespace

Outcome run(const QByteArray &bytes)
{
    Outcome outcome;
    // Refused from the header as the window refuses it, before the pixels are decoded.
    outcome.problem = PictureFile::sizeProblem(PictureFile::claimedSize(bytes));
    if (!outcome.problem.isEmpty())
        return outcome;
    QImage picture = PictureFile::fromData(bytes, &outcome.problem);
    outcome.read = !picture.isNull();
    if (!outcome.read) {
        if (outcome.problem.isEmpty())
            outcome.broken << QStringLiteral("a picture that does not read has a reason");
        return outcome;
    }
    outcome.size = picture.size();
    picture = std::move(picture).convertToFormat(QImage::Format_RGB32);
    if (picture.isNull())
        return outcome;

    // The settings come from a checksum of all the bytes, so that the inputs stay plain
    // picture files and any change to them may try other settings.
    const quint16 mix = qChecksum(bytes);
    ConverterSettings settings = Choices::startSettings();
    settings.width = 1 + (mix & 63);
    settings.random = mix & 256;
    settings.characters = characterSets[(mix >> 9) % std::size(characterSets)];
    settings.fontsize = Choices::fontSizes[(mix >> 11) % std::size(Choices::fontSizes)].points;
    settings.background = QColor(Choices::backgrounds[(mix >> 14) % 4].rgb);
    outcome.width = settings.width;
    Choices::applyEffects(picture, {bool(mix & 64), bool(mix & 128)});

    constexpr quint32 seed = 41237;
    Conversion conversion(&picture, settings, seed);
    CheckingSink sink(outcome);
    conversion.run(Result::Picture | Result::Svg | Result::Page | Result::Ansi | Result::Text,
                   sink);
    // The picture and the ASCII art share their grid.
    if ((outcome.pictureError == ConversionError::EmptyGrid) !=
        (outcome.textError == ConversionError::EmptyGrid))
        outcome.broken << QStringLiteral("the picture and the ASCII art agree on an empty grid");
    return outcome;
}

} // namespace FuzzOne
